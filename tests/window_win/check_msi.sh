#!/bin/sh
# The MSI as IT deploys it, under Wine: `msiexec /i ... /qn` installs busdesk.exe, its licence,
# notices and the operator's guide under Program Files\busdesk with its Start menu shortcuts
# (the program, "Справочная автобусного парка", and the guide, "Руководство оператора") and
# lists it among the
# installed programs; the same version's MSI built again is the same product, and installing it
# leaves one entry; a newer MSI of the same upgrade code replaces it in place, again one entry;
# `msiexec /x ... /qn` takes all of it away again.
# Arguments: the build folder, Wine, the program's version, the MSI's architecture (x64, x86).
# Skipped (77) when the MSI was not built.
set -eu
build=$1 wine=$2 version=$3 arch=$4
msi="$build/busdesk-$version-$arch.msi"
shipped="$build/shipped/busdesk.exe"
fail() { echo "FAIL: $*"; exit 1; }

[ -f "$msi" ] || { echo "SKIP: no $msi (the target busdesk_msi makes it)"; exit 77; }

# shellcheck source=tests/window_win/installs.sh
. "$(dirname "$0")/installs.sh"
# Windows puts a per-machine shortcut in the Start menu of every user; Wine's msiexec puts it in
# the user's own.
# find_shortcut [NAME]: the shortcut of that name (the program's by default), wherever it is.
find_shortcut() {
    for menu in "$every_users_menu" "$users_menu"; do
        [ ! -e "$menu/${1:-Справочная автобусного парка}.lnk" ] ||
            echo "$menu/${1:-Справочная автобусного парка}.lnk"
    done
}
guide_shortcut="Руководство оператора"

remove_busdesk
rebuilt_msi="$build/packaging/busdesk-$version-rebuilt.msi"
newer_msi="$build/packaging/busdesk-newer.msi"
trap 'remove_busdesk; rm -f "$rebuilt_msi" "$newer_msi"' EXIT
quiet "$wine" msiexec /i "$msi" /qn || fail "msiexec /i failed"
for file in busdesk.exe LICENSE.txt mingw-w64-notices.txt guide.html; do
    cmp -s "$build/shipped/$file" "$program_files/busdesk/$file" || fail "$file is not installed"
done
shortcut=$(find_shortcut)
[ -n "$shortcut" ] || fail "no Start menu shortcut"
guide=$(find_shortcut "$guide_shortcut")
[ -n "$guide" ] || fail "no Start menu shortcut to the guide"
tr -d '\000' <"$guide" | grep -aq 'guide\.html' || fail "the guide's shortcut does not open guide.html"
[ "$(listed_versions)" = "$version" ] ||
    fail "listed among installed programs as '$(listed_versions)', not $version"

# The same version built again, at another time: the same product, so one entry stays.
SOURCE_DATE_EPOCH=$(date +%s) "$build/packaging/make-msi.sh" "$build/packaging/busdesk.wxs" \
    "$rebuilt_msi" || fail "could not build the MSI again"
quiet "$wine" msiexec /i "$rebuilt_msi" /qn || fail "msiexec /i of the rebuilt MSI failed"
[ "$(listed_versions)" = "$version" ] ||
    fail "after the rebuilt MSI, listed as '$(listed_versions)', not $version once"

# The next version, made by the build with its own product code, replaces the older in place.
newer=$(sed -n 's/.*<Product .*Version="\([^"]*\)".*/\1/p' "$build/packaging/busdesk-next.wxs")
[ -n "$newer" ] && [ "$newer" != "$version" ] || fail "the build made no script of a newer version"
"$build/packaging/make-msi.sh" "$build/packaging/busdesk-next.wxs" "$newer_msi" ||
    fail "could not make a newer MSI"
quiet "$wine" msiexec /i "$newer_msi" /qn || fail "msiexec /i of a newer MSI failed"
[ "$(listed_versions)" = "$newer" ] ||
    fail "after the newer MSI, listed as '$(listed_versions)', not $newer alone"
cmp -s "$shipped" "$program_files/busdesk/busdesk.exe" || fail "busdesk.exe went with the upgrade"

quiet "$wine" msiexec /x "$newer_msi" /qn || fail "msiexec /x failed"
[ ! -e "$program_files/busdesk/busdesk.exe" ] || fail "busdesk.exe is still installed"
[ ! -e "$program_files/busdesk" ] || fail "Program Files\\busdesk is still there"
[ -z "$(find_shortcut)" ] || fail "the shortcut is still there"
[ -z "$(find_shortcut "$guide_shortcut")" ] || fail "the guide's shortcut is still there"
[ -z "$(listed_versions)" ] || fail "still listed among installed programs"
echo "installed, installed again as rebuilt, upgraded and uninstalled"
