#!/bin/sh
# busdesk-setup.exe as a rollout tool runs it, under Wine: an older version installed silently
# into a folder of its own (/D), then this version's installer over it, without /D, which goes
# into the same folder, replaces the program and leaves one entry among the installed programs,
# of this version; the MSI over that installation is refused (1603) and changes nothing; then
# the removal that the entry's QuietUninstallString starts, which is over when it returns: by
# then nothing of busdesk is left but the uninstaller itself, and it ends with code 0. Last,
# with the MSI installed, the installer is refused (1638). Each program is waited for by its
# process, as a rollout tool waits, and judged by its code.
# The older version is this build's installer script made again with an older version.
# Arguments: the build folder, Wine, makensis, the 32-bit build's shipped/, the icon, the MSI.
# Skipped (77) when the installer or the MSI was not built.
set -eu
build=$1 wine=$2 makensis=$3 shipped32=$4 icon=$5 msi=$6
script="$build/packaging/busdesk.nsi"
setup="$build/packaging/busdesk-setup-x86_64.exe"
fail() { printf 'FAIL: %s\n' "$*"; exit 1; }

[ -f "$setup" ] || { echo "SKIP: no $setup (the target busdesk_setup makes it)"; exit 77; }
[ -f "$msi" ] || { echo "SKIP: no $msi (the target busdesk_msi makes it)"; exit 77; }

# shellcheck source=tests/window_win/installs.sh
. "$(dirname "$0")/installs.sh"
remove_busdesk
folder='C:\Program Files\busdesk desk'  # a space in it, as _?= must take the rest of the line
installed=$(unix_path "$folder")
start_menu=$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\busdesk'
scratch=$(mktemp -d)
# Whatever happened, nothing of busdesk stays in the prefix for the next test.
clean_up() {
    remove_busdesk
    rm -rf "$installed" "$scratch"
}
trap clean_up EXIT
# The code of one command line as a rollout tool gives it, run from a batch file, which waits
# for the program it starts: an argument with a space reaches the program as typed, where Wine
# would quote it (NSIS takes /D= and _?= unquoted, to the line's end), and the code comes whole,
# where the shell would see its low byte alone.
code_of() {
    rm -f "$scratch/code"
    printf '@%s\r\n@echo %%errorlevel%%>"%s"\r\n' "$1" "$(windows_path "$scratch/code")" \
        >"$scratch/line.cmd"
    quiet "$wine" cmd /c "$(windows_path "$scratch/line.cmd")" || true
    { tr -d '\r ' <"$scratch/code"; } 2>/dev/null || true
}
reg_value() {
    "$wine" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 *REG_SZ *//p"
}

version=$(sed -n 's/^!define VERSION "\(.*\)"$/\1/p' "$script")
older=0.9.0
[ -n "$version" ] && [ "$version" != "$older" ] || fail "no version in $script"
sed "s/^!define VERSION \".*\"$/!define VERSION \"$older\"/" "$script" >"$scratch/older.nsi"
quiet "$makensis" -V2 -INPUTCHARSET UTF8 -DSHIPPED64="$build/shipped" -DSHIPPED32="$shipped32" \
    -DBUSDESK_ICON="$icon" -DTARGET=amd64-unicode -DOUTFILE="$scratch/older-setup.exe" \
    "$scratch/older.nsi" || fail "could not make the older installer"

code=$(code_of "\"$(windows_path "$scratch/older-setup.exe")\" /S /D=$folder")
[ "$code" = 0 ] || fail "the older installer ended with $code"
[ "$(reg_value DisplayVersion)" = "$older" ] || fail "the older version is not listed"
# A program file that is not this build's, so that the upgrade must replace it.
echo "the older busdesk.exe" >"$installed/busdesk.exe"

quiet "$wine" "$setup" /S || fail "the installer over the older one failed"
cmp -s "$build/shipped/busdesk.exe" "$installed/busdesk.exe" ||
    fail "the installer over the older one did not replace busdesk.exe in its folder"
[ "$(reg_value DisplayVersion)" = "$version" ] ||
    fail "listed as $(reg_value DisplayVersion), not $version"
[ "$("$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null |
    tr -d '\r' | grep -ci 'uninstall\\busdesk$')" = 1 ] || fail "not listed once"

# The MSI would make a second entry for the same files.
code=$(code_of "msiexec /i \"$(windows_path "$msi")\" /qn")
[ "$code" = 1603 ] || fail "the MSI over the installer's installation ended with $code, not 1603"
cmp -s "$build/shipped/busdesk.exe" "$installed/busdesk.exe" && [ -f "$installed/uninstall.exe" ] ||
    fail "the refused MSI changed the installer's installation"
[ "$(reg_value DisplayVersion)" = "$version" ] || fail "the refused MSI changed the entry"

# The removal, as a rollout tool starts it: the entry's QuietUninstallString.
quiet_uninstall=$(reg_value QuietUninstallString)
case $quiet_uninstall in
    *" _?=$folder") ;;
    *) fail "the QuietUninstallString, $quiet_uninstall, does not end in _?=$folder" ;;
esac
code=$(code_of "$quiet_uninstall")
[ "$code" = 0 ] || fail "the quiet removal ended with $code"
# No waiting here: the removal is over when it returns. The uninstaller that ran stays, alone:
# Windows deletes no program running.
[ "$(ls -A "$installed")" = uninstall.exe ] ||
    fail "$folder holds $(ls -A "$installed" | tr '\n' ' ')when the removal returned"
[ ! -e "$start_menu/Справочная автобусного парка.lnk" ] || fail "the shortcut is still there"
[ ! -e "$start_menu/Руководство оператора.lnk" ] || fail "the guide's shortcut is still there"
! "$wine" reg query "$key" >/dev/null 2>&1 || fail "still listed among installed programs"
# And the other way round.
code=$(code_of "msiexec /i \"$(windows_path "$msi")\" /qn")
[ "$code" = 0 ] || fail "the MSI ended with $code"
code=$(code_of "\"$(windows_path "$setup")\" /S")
[ "$code" = 1638 ] || fail "the installer over the MSI's installation ended with $code, not 1638"
! "$wine" reg query "$key" >/dev/null 2>&1 || fail "the refused installer made its entry"
echo "installed $older, $version over it, refused the MSI over it, removed it waiting;" \
    "refused the installer over the MSI"
