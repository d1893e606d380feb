#!/bin/sh
# What reaches a desk: busdesk.exe carries its manifest (the system's current controls,
# per-monitor dpi), icon and version; the zip holds it with its licence, notices and the
# operator's guide alone; busdesk-setup.exe is a 32-bit program, which starts on every desk; and
# the installer the test runs (the shipped one on 32-bit Wine; on 64-bit Wine its script made
# into an x86-64 installer, as Wine here cannot run 32-bit programs) installs this build's
# program, its licence, notices and guide under Program Files with its Start menu shortcuts (the
# program's, which starts it in its install folder, never in a user's Documents, and the
# guide's, "Руководство оператора") and uninstaller; the program's shortcut starts the installed
# program, whose window comes up; and its uninstaller takes all of that away again.
# Arguments: the build folder, Wine, objdump, windres, cmake, the shipped installer, the installer
# to run, the zip's architecture, busdesk_shortcut_start.exe. Skipped (77) when the installer was
# not built.
set -eu
build=$1 wine=$2 objdump=$3 windres=$4 cmake=$5 setup=$6 setup_for_tests=$7 zip_arch=$8
shortcut_start=$9
shipped="$build/shipped/busdesk.exe"
fail() { echo "FAIL: $*"; exit 1; }

resources=$("$windres" -i "$build/busdesk.exe" -J coff -O rc)
has() { printf '%s\n' "$resources" | grep -q -- "$1" || fail "busdesk.exe lacks $2"; }
has 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' "common controls 6"
has 'PerMonitorV2' "per-monitor dpi awareness"
has 'true/pm' "dpi awareness on Windows 7 and 8"
has 'RT_GROUP_ICON' "its icon"
has 'VALUE "FileVersion", "' "its version"

[ -f "$setup" ] || { echo "SKIP: no $setup (the target busdesk_setup makes it)"; exit 77; }

"$objdump" -f "$setup" | grep -q 'file format pei-i386$' ||
    fail "busdesk-setup.exe is not a 32-bit program"

zip=$(ls "$build"/busdesk-*-windows-"$zip_arch".zip)
[ "$("$cmake" -E tar tf "$zip" | LC_ALL=C sort | tr '\n' ' ')" = "LICENSE.txt busdesk.exe guide.html mingw-w64-notices.txt " ] ||
    fail "$zip holds other than busdesk.exe, LICENSE.txt, mingw-w64-notices.txt and guide.html"

# shellcheck source=tests/window_win/installs.sh
. "$(dirname "$0")/installs.sh"
shortcut="$every_users_menu/Справочная автобусного парка.lnk"
guide_shortcut="$every_users_menu/Руководство оператора.lnk"
key="$uninstall_keys\\busdesk"
remove_busdesk
trap remove_busdesk EXIT

quiet "$wine" "$setup_for_tests" /S || fail "the installer failed"
for file in busdesk.exe LICENSE.txt mingw-w64-notices.txt guide.html; do
    cmp -s "$build/shipped/$file" "$program_files/busdesk/$file" || fail "$file is not installed"
done
[ -f "$program_files/busdesk/uninstall.exe" ] || fail "no uninstaller"
[ -f "$shortcut" ] || fail "no Start menu shortcut"
[ -f "$guide_shortcut" ] || fail "no Start menu shortcut to the guide"
tr -d '\000' <"$guide_shortcut" | grep -aq 'guide\.html' ||
    fail "the guide's shortcut does not open guide.html"
# The shortcut's paths are kept in it as UTF-16 text: its target and working folder, the install
# folder, and nothing of a user's.
! tr -d '\000' <"$shortcut" | grep -aq 'Documents\|users' ||
    fail "the shortcut starts busdesk in a folder of one user"
"$wine" reg query "$key" /v DisplayName >/dev/null 2>&1 || fail "not listed among installed programs"

# Started as the desk starts it, from its shortcut, the installed program brings up its window;
# closed as a user closes it, it ends. Both are watched in its own process, whatever other
# windows the screen shows.
"$wine" "$shortcut_start" \
    'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Справочная автобусного парка.lnk' \
    'C:\Program Files\busdesk\busdesk.exe' </dev/null || fail "the shortcut's program, above"

# The uninstaller hands over to a copy of itself and returns at once: wait for the copy's work.
quiet "$wine" "$program_files/busdesk/uninstall.exe" /S || fail "the uninstaller failed"
for _ in $(seq 600); do
    [ -e "$program_files/busdesk" ] || break
    sleep 0.5
done
[ ! -e "$program_files/busdesk" ] || fail "Program Files\\busdesk is still there"
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
[ ! -e "$guide_shortcut" ] || fail "the guide's shortcut is still there"
! "$wine" reg query "$key" >/dev/null 2>&1 || fail "still listed among installed programs"
echo "installed and uninstalled"
