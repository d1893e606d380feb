#!/bin/sh
# The MSI's Start menu shortcuts start in its install folder or in no folder at all: never in a
# folder of one user (Documents, AppData, the desktop...), which is SYSTEM's own when IT deploys
# the MSI, and which no operator can then reach. One of them, the guide's ("Руководство
# оператора", whose name check_msi.sh sees installed), opens the operator's guide. Read from the
# MSI's Shortcut table.
# Arguments: msiinfo, the MSI. Skipped (77) when the MSI was not built.
set -eu
msiinfo=$1 msi=$2
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$msi" ] || { echo "SKIP: no $msi (the target busdesk_msi makes it)"; exit 77; }

table=$("$msiinfo" export "$msi" Shortcut | tr -d '\r')
# The table's first line names its columns; its rows follow the three header lines.
column=$(printf '%s\n' "$table" | head -1 | tr '\t' '\n' | grep -nx WkDir | cut -d: -f1)
[ -n "$column" ] || fail "the Shortcut table has no WkDir column"
rows=$(printf '%s\n' "$table" | tail -n +4)
[ -n "$rows" ] || fail "the MSI has no shortcut"
printf '%s\n' "$rows" | grep -q '^GuideMenuShortcut	.*	\[INSTALLDIR\]guide\.html	' ||
    fail "no shortcut to the guide, [INSTALLDIR]guide.html"
printf '%s\n' "$rows" | cut -f"$column" | while read -r folder; do
    case $folder in
    "" | INSTALLDIR) echo "a shortcut starts in '${folder:-no folder}'" ;;
    *) fail "a shortcut starts in $folder, not in the install folder" ;;
    esac
done
