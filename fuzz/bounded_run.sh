#!/bin/sh
# One bounded fuzz run of the tests: from the committed seeds alone, each time the same, with
# what it finds written into a fresh folder of this run's own (libFuzzer writes new inputs into
# the first folder it is given and only reads the others), removed after a clean run and kept,
# with the input that failed, after a failing one.
# Usage: bounded_run.sh FUZZER SEEDS RUNS
set -u
fuzzer=$1
seeds=$2
runs=$3
found=$(mktemp -d "${TMPDIR:-/tmp}/busdesk-fuzz-XXXXXX") || exit 1
status=0
"$fuzzer" -runs="$runs" -max_total_time=120 -seed=1 -artifact_prefix="$found/" \
    "$found" "$seeds" || status=$?
if [ "$status" -eq 0 ]; then
    rm -rf "$found"
else
    echo "the inputs of this run and the one that failed are in $found" >&2
fi
exit "$status"
