#!/usr/bin/env bash
# Remakes the stored-program fixtures from programs of the shared corpus with the reference
# emulator (Debian's python3-pcbasic): NAME.TOK tokenised, NAME.PRO protected, NAME.TXT the text
# it lists for the tokenised form. The tests read only the committed files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
corpus="${1:-$here/../../corpus}"
names=(ALT29_DISTRIBUTIONS ALT37_FTBALL ALT52_KINEMA G58_LOVE)
command -v pcbasic >/dev/null || { echo "pcbasic is needed: apt-get install python3-pcbasic" >&2; exit 1; }
for name in "${names[@]}"; do
  pcbasic --convert=B "$corpus/$name.BAS" "$here/$name.TOK"
  pcbasic --convert=P "$corpus/$name.BAS" "$here/$name.PRO"
  pcbasic --convert=A "$here/$name.TOK" "$here/$name.TXT"
done
