#!/usr/bin/env bash
# make check, after the unit tests: `make install PREFIX=<fresh directory>` puts the binary and the
# manual page in place, and the installed binary converts the example as the built one does.
# Usage: tests/install/check_install.sh [BUILD_DIRECTORY]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}

prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT

make --no-print-directory install BUILD="$build" PREFIX="$prefix" >/dev/null

fail() { echo "install check: $*" >&2; exit 1; }
[[ -x $prefix/bin/tolvane ]] || fail "no executable $prefix/bin/tolvane"
[[ -f $prefix/share/man/man1/tolvane.1 ]] || fail "no manual page $prefix/share/man/man1/tolvane.1"
cmp -s doc/tolvane.1 "$prefix/share/man/man1/tolvane.1" || fail "the installed manual page differs"

# The names are relative and the binary runs in their directory (a "/D" in a path would switch on
# the display mode).
mkdir "$work/installed" "$work/built"
for copy in installed built; do cp examples/DEMO.BAS "$work/$copy/DEMO.BAS"; done
status=0
(cd "$work/installed" && "$prefix/bin/tolvane" DEMO NEW >transcript.txt) || status=$?
[[ $status -eq 0 ]] || fail "the installed binary ended with status $status"
[[ -s $work/installed/NEW.BAS ]] || fail "the installed binary wrote no NEW.BAS"
grep -q "Processing finished OK!" "$work/installed/transcript.txt" || fail "no closing message"
built=$(cd "$build" && pwd)/tolvane
(cd "$work/built" && "$built" DEMO NEW >/dev/null)
cmp -s "$work/installed/NEW.BAS" "$work/built/NEW.BAS" ||
  fail "the installed binary converts the example differently from the built one"
echo "install check: bin/tolvane and share/man/man1/tolvane.1 installed; the example converts"
