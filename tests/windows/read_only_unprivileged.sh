#!/usr/bin/env bash
# The read-only file's cases of the Windows tests, run by a user without root's rights. Wine
# keeps a file's read-only attribute as the Unix file's write permission, which root passes
# over, so run by root those cases can only skip; here they run as nobody, in a Wine prefix of
# nobody's own, made for the run and removed after it.
# Usage: read_only_unprivileged.sh WINE TEST_PROGRAM
set -euo pipefail
wine=$1
program=$2
if [ "$(id -u)" -ne 0 ]; then
    echo "Not run by root: the read-only cases ran with the other Windows tests."
    exit 77
fi

home=$(mktemp -d)
as_nobody() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$home" WINEPREFIX="$home/prefix" WINEDEBUG=-all \
        "WINEDLLOVERRIDES=mscoree,mshtml=" "$@"
}
finish() {
    as_nobody "$(dirname "$wine")/wineserver" -k 2>/dev/null || true
    rm -rf "$home"
}
trap finish EXIT
cp "$program" "$home/"
chown -R nobody:nogroup "$home"

status=0
output=$(as_nobody "$wine" "$home/$(basename "$program")" --gtest_filter='*ReadOnly*' 2>&1) ||
    status=$?
echo "$output"
if [ "$status" -ne 0 ] || grep -q '^\[  SKIPPED \]' <<<"$output" ||
    ! grep -q '^\[  PASSED  \]' <<<"$output"; then
    echo "FAIL: the read-only cases did not all pass as nobody" >&2
    exit 1
fi
