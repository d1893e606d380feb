#!/usr/bin/env bash
# Outside a git checkout (an unpacked tarball) and with nothing exported, the date that the
# Windows packages record is that of the changelog's newest entry (cmake/SourceDate.cmake); a date that does
# not parse is an error, never today's.
# Usage: check_changelog_date.sh SOURCE_DATE_SCRIPT WORK_DIR
set -euo pipefail
script=$1 work=$2
unset SOURCE_DATE_EPOCH

# The newest entry's date line, and the seconds it must give ("error" where it must fail).
cases=(
    "Tue, 15 Dec 2026 12:00:00 +0000|1797336000"
    "Tue, 15 Dec 2026 15:00:00 +0300|1797336000"
    "Tue, 45 Foo 2026 12:00:00 +0000|error"
    "|error"
)
failed=0
for case in "${cases[@]}"; do
    date_line=${case%|*} expected=${case#*|}
    rm -rf "$work"
    mkdir -p "$work/debian"
    printf 'busdesk (1.0.0) bookworm; urgency=medium\n\n  * An entry.\n\n -- A <a@example.com>  %s\n' \
        "$date_line" >"$work/debian/changelog"
    if cmake -DSOURCE_DIR="$work" -DOUTPUT="$work/date" -P "$script" >/dev/null 2>&1; then
        got=$(cat "$work/date")
    else
        got=error
    fi
    if [ "$got" != "$expected" ]; then
        echo "FAIL: a changelog dated '$date_line' gave $got, not $expected" >&2
        failed=1
    fi
done
rm -rf "$work"
exit "$failed"
