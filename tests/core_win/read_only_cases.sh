#!/usr/bin/env bash
# The read-only file's cases of the Windows tests, apart from the others: Wine keeps a file's
# read-only attribute as the Unix file's write permission, which root passes over. Run by root,
# they run as nobody, in a Wine prefix of nobody's own made for the run and removed after it;
# run by anyone else, in the build's prefix.
# Usage: read_only_cases.sh WINE PREFIX TEST_PROGRAM
set -euo pipefail
wine=$1
prefix=$2
program=$3
filter=--gtest_filter='*ReadOnly*'
# Wine's environment as every other Windows program of the build has it (WINEDEBUG...).
source "$(dirname "$0")/../../scripts/lib/wine.sh"

run() {
    local status=0 output
    output=$("$@" 2>&1) || status=$?
    echo "$output"
    if [ "$status" -ne 0 ] || grep -q '^\[  SKIPPED \]' <<<"$output" ||
        ! grep -q '^\[  PASSED  \]' <<<"$output"; then
        echo "FAIL: the read-only cases did not all pass" >&2
        return 1
    fi
}

if [ "$(id -u)" -ne 0 ]; then
    run env WINEPREFIX="$prefix" "$wine" "$program" "$filter"
    exit
fi

home=$(mktemp -d)
as_nobody() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$home" WINEPREFIX="$home/prefix" LANG="$LANG" \
        LC_ALL="$LC_ALL" WINEDEBUG="$WINEDEBUG" WINEDLLOVERRIDES="$WINEDLLOVERRIDES" "$@"
}
finish() {
    as_nobody "$(dirname "$wine")/wineserver" -k 2>/dev/null || true
    rm -rf "$home"
}
trap finish EXIT
cp "$program" "$home/"
chown -R nobody:nogroup "$home"
run as_nobody "$wine" "$home/$(basename "$program")" "$filter"
