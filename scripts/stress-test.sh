#!/usr/bin/env bash
# Runs the built test suite several times in a row while a busy loop on every core
# keeps the machine loaded, then the tests with windows and web panes three times
# more each (ctest --repeat until-fail:3). Stops at the first failing run.
#
#   bash scripts/stress-test.sh [ci|asan] [runs]     # default: ci, 5 runs
#
# Build the preset first (scripts/test.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-ci}
runs=${2:-5}
cores=$(nproc)

busy=()
stop_busy() { ((${#busy[@]})) && kill "${busy[@]}" 2>/dev/null; wait 2>/dev/null || true; }
trap stop_busy EXIT
for ((i = 0; i < cores; i++)); do
    (while :; do :; done) &
    busy+=($!)
done
echo "Keeping $cores cores busy (pids ${busy[*]})."

for ((run = 1; run <= runs; run++)); do
    start=$SECONDS
    echo "=== run $run of $runs"
    ctest --preset "$preset" -j "$cores"
    echo "=== run $run passed in $((SECONDS - start)) s"
done
start=$SECONDS
echo "=== the window tests, until one fails, three times each"
ctest --preset "$preset" -j "$cores" -L gui --repeat until-fail:3
echo "=== passed in $((SECONDS - start)) s"
