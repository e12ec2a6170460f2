#!/usr/bin/env bash
# make bench: a Release build of its own, the generated inputs, and the figures.
# Usage: bench/run.sh [BUILD_DIRECTORY]   (RUNS=n sets the number of timed pairs, at least 21)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
corpus=${CORPUS:-tests/corpus}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target tolvane >/dev/null
"${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -Wpedantic -o "$build/run_child" bench/run_child.cc
# Linked as tolvane's Release binary is, so that both start alike.
"${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -Wpedantic -static-pie -o "$build/io_floor" \
  bench/io_floor.cc

python3 bench/generate.py "$build/bench" "$corpus"
python3 bench/measure.py --run-child "$build/run_child" --binary "$build/tolvane" --io-floor "$build/io_floor" --dir "$build/bench" --runs "${RUNS:-21}"
