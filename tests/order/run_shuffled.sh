#!/usr/bin/env bash
# make shuffle-check: every test binary once as a whole, its tests in a shuffled order, so that a
# test that leaves something behind in its process for another one shows. ctest runs each test in
# a process of its own and cannot see that. SEED=n repeats the order of an earlier run.
# Usage: tests/order/run_shuffled.sh [BUILD_DIRECTORY]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
# Google Test takes seeds from 1 to 99999.
seed=${SEED:-$(((RANDOM * 32768 + RANDOM) % 99999 + 1))}
echo "test order shuffled with seed $seed; SEED=$seed make shuffle-check repeats it"
status=0
while read -r binary; do
  (cd "$build" && "$binary" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1) ||
    { status=$?; echo "shuffled run of $binary failed with seed $seed" >&2; }
done <"$build/test_binaries.txt"
exit $status
