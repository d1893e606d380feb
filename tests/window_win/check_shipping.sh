#!/bin/sh
# What reaches a desk: busdesk.exe imports only Windows' own DLLs and carries its manifest (the
# system's current controls, per-monitor dpi), icon and version; the zip holds it alone; and
# busdesk-setup.exe, run silently under Wine, installs it under Program Files with its Start
# menu shortcut (which starts it in the Documents folder, not its install folder) and
# uninstaller, and its uninstaller takes all of that away again.
# Arguments: the build folder, Wine, objdump, windres, cmake, the list of Windows' own DLLs.
# Skipped (77) when the installer was not built.
set -eu
build=$1 wine=$2 objdump=$3 windres=$4 cmake=$5 windows_dlls=$6
setup="$build/busdesk-setup.exe"
shipped="$build/shipped/busdesk.exe"
fail() { echo "FAIL: $*"; exit 1; }

imports=$("$objdump" -p "$shipped" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort)
for dll in $imports; do
    grep -v '^#' "$windows_dlls" | grep -qxF -- "$dll" ||
        fail "busdesk.exe imports $dll, which is not Windows' own"
done
echo "imports: $(echo $imports)"

resources=$("$windres" -i "$build/busdesk.exe" -J coff -O rc)
has() { printf '%s\n' "$resources" | grep -q -- "$1" || fail "busdesk.exe lacks $2"; }
has 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' "common controls 6"
has 'PerMonitorV2' "per-monitor dpi awareness"
has 'true/pm' "dpi awareness on Windows 7 and 8"
has 'RT_GROUP_ICON' "its icon"
has 'VALUE "FileVersion", "' "its version"

[ -f "$setup" ] || { echo "SKIP: no $setup (the target busdesk_setup makes it)"; exit 77; }

zip=$(ls "$build"/busdesk-*-windows-x86_64.zip)
[ "$("$cmake" -E tar tf "$zip")" = "busdesk.exe" ] || fail "$zip holds more than busdesk.exe"

unix_path() { "$wine" winepath -u "$1" 2>/dev/null; }
program_files=$(unix_path 'C:\Program Files')
start_menu=$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
shortcut="$start_menu/Справочная автобусного парка.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\busdesk'

# Whatever Wine starts beside them must not hold the test's output open: nothing is shown.
quiet() { "$@" </dev/null >/dev/null 2>&1; }
quiet "$wine" "$setup" /S || fail "the installer failed"
cmp -s "$shipped" "$program_files/busdesk/busdesk.exe" || fail "busdesk.exe is not installed"
[ -f "$program_files/busdesk/uninstall.exe" ] || fail "no uninstaller"
[ -f "$shortcut" ] || fail "no Start menu shortcut"
# The shortcut's working folder is kept in it as UTF-16 text.
tr -d '\000' <"$shortcut" | grep -aq 'Documents' ||
    fail "the shortcut does not start busdesk in the Documents folder"
"$wine" reg query "$key" /v DisplayName >/dev/null 2>&1 || fail "not listed among installed programs"

# The uninstaller hands over to a copy of itself and returns at once: wait for the copy's work.
quiet "$wine" "$program_files/busdesk/uninstall.exe" /S || fail "the uninstaller failed"
for _ in $(seq 60); do
    [ -e "$program_files/busdesk" ] || break
    sleep 0.5
done
[ ! -e "$program_files/busdesk/busdesk.exe" ] || fail "busdesk.exe is still installed"
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
! "$wine" reg query "$key" >/dev/null 2>&1 || fail "still listed among installed programs"
echo "installed and uninstalled"
