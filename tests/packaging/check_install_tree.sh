#!/usr/bin/env bash
# Checks that the pieces a desktop needs are where it looks for them and name one another: in
# what `cmake --install` lays out into a scratch prefix, or in the Debian package, which adds
# what debhelper adds (the copyright file, the changelog, the manual pages compressed).
# Usage: check_install_tree.sh BUILD_DIR PREFIX APP_ID EXPECT_PROGRAM(0|1)
#        check_install_tree.sh --deb DEB WORK_DIR APP_ID
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [ "$1" = --deb ]; then
    deb=$2 prefix=$3/usr app_id=$4 expect_program=1 man=.gz
    rm -rf "$3"
    dpkg-deb -x "$deb" "$3"
else
    build_dir=$1 prefix=$2 app_id=$3 expect_program=$4 deb='' man=''
    rm -rf "$prefix"
    cmake --install "$build_dir" --prefix "$prefix" >/dev/null
fi

share=$prefix/share
desktop=$share/applications/$app_id.desktop
icon=$share/icons/hicolor/scalable/apps/$app_id.svg
metainfo=$share/metainfo/$app_id.metainfo.xml

if [ "$expect_program" = 1 ]; then
    [ -x "$prefix/bin/busdesk" ] || fail "bin/busdesk is not installed"
fi
doc=$share/doc/busdesk
files=("$desktop" "$icon" "$metainfo" "$doc/guide.html" "$share/man/man1/busdesk.1$man"
    "$share/man/ru/man1/busdesk.1$man")
[ -z "$deb" ] || files+=("$doc/copyright" "$doc/changelog.gz")
for file in "${files[@]}"; do
    [ -f "$file" ] || fail "${file#"$prefix"/} is not installed"
done

value() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(value Icon)" = "$app_id" ] || fail "the desktop entry's Icon is not $app_id"
[ "$(value Exec)" = "busdesk" ] || fail "the desktop entry's Exec is not plain busdesk"
[ -z "$(value MimeType)" ] || fail "the desktop entry claims file types"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
grep -q '<svg' "$icon" || fail "the icon is not an SVG"
if [ -n "$deb" ]; then
    head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/' ||
        fail "the copyright file is not in Debian's machine-readable format"
    # The metainfo's release is the changelog's newest entry, which the package's version is.
    version=$(dpkg-deb -f "$deb" Version)
    zcat "$doc/changelog.gz" >"$3/changelog"
    [ "$(dpkg-parsechangelog -l "$3/changelog" -S Version)" = "$version" ] ||
        fail "the changelog's newest entry is not the package's version $version"
    day=$(date -d "$(dpkg-parsechangelog -l "$3/changelog" -S Date | cut -d ' ' -f 2-4)" +%F)
    grep -q "<release version=\"$version\" date=\"$day\"/>" "$metainfo" ||
        fail "the metainfo's release is not $version of $day, the changelog's newest entry"
fi

# The guide is one page in Russian that carries its pictures, and both manual pages name it.
grep -q '<html[^>]* lang="ru"' "$doc/guide.html" || fail "the guide is not a page in Russian"
grep -q '<img src="data:image/png;base64,' "$doc/guide.html" || fail "the guide's pictures are not inside it"
! grep -q '<img src="[^d]' "$doc/guide.html" || fail "the guide names a picture outside it"
for page in man/man1 man/ru/man1; do
    zcat -f "$share/$page/busdesk.1$man" | grep -q '/usr/share/doc/busdesk/guide\.html' ||
        fail "$page/busdesk.1 does not name the guide"
done

appstreamcli validate-tree --no-net "$prefix" >/dev/null || fail "appstreamcli validate-tree"
echo "install tree ok: $prefix"
