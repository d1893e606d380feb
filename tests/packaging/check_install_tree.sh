#!/usr/bin/env bash
# Installs busdesk into a scratch prefix and checks that the pieces a desktop needs are where
# it looks for them and name one another.
# Usage: check_install_tree.sh BUILD_DIR PREFIX APP_ID EXPECT_PROGRAM(0|1)
set -euo pipefail
build_dir=$1 prefix=$2 app_id=$3 expect_program=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

share=$prefix/share
desktop=$share/applications/$app_id.desktop
icon=$share/icons/hicolor/scalable/apps/$app_id.svg
metainfo=$share/metainfo/$app_id.metainfo.xml

if [ "$expect_program" = 1 ]; then
    [ -x "$prefix/bin/busdesk" ] || fail "bin/busdesk is not installed"
fi
doc=$share/doc/busdesk
for file in "$desktop" "$icon" "$metainfo" "$doc/copyright" "$doc/changelog.gz" \
    "$doc/guide.html" "$share/man/man1/busdesk.1.gz" "$share/man/ru/man1/busdesk.1.gz"; do
    [ -f "$file" ] || fail "${file#"$prefix"/} is not installed"
done

value() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(value Icon)" = "$app_id" ] || fail "the desktop entry's Icon is not $app_id"
[ "$(value Exec)" = "busdesk" ] || fail "the desktop entry's Exec is not plain busdesk"
[ -z "$(value MimeType)" ] || fail "the desktop entry claims file types"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
grep -q '<svg' "$icon" || fail "the icon is not an SVG"
head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/' ||
    fail "the copyright file is not in Debian's machine-readable format"

# The guide is one page in Russian that carries its pictures, and both manual pages name it.
grep -q '<html[^>]* lang="ru"' "$doc/guide.html" || fail "the guide is not a page in Russian"
grep -q '<img src="data:image/png;base64,' "$doc/guide.html" || fail "the guide's pictures are not inside it"
! grep -q '<img src="[^d]' "$doc/guide.html" || fail "the guide names a picture outside it"
for page in man/man1 man/ru/man1; do
    zcat "$share/$page/busdesk.1.gz" | grep -q '/usr/share/doc/busdesk/guide\.html' ||
        fail "$page/busdesk.1 does not name the guide"
done

appstreamcli validate-tree --no-net "$prefix" >/dev/null || fail "appstreamcli validate-tree"
echo "install tree ok: $prefix"
