#!/bin/sh
# The MSI going back, under Wine: with the next version installed (the build's script of it,
# made into an MSI here), `msiexec /i` of this version's MSI is refused with Windows Installer's
# fatal error, 1603, and leaves the newer one installed and listed alone; `msiexec /x` of the
# newer by its product code, as a rollout tool removes it, takes it away. Each msiexec is waited
# for, as a rollout tool waits for it, by its code.
# Arguments: the build folder, Wine, the program's version, the MSI's architecture (x64, x86).
# Skipped (77) when the MSI was not built.
set -eu
build=$1 wine=$2 version=$3 arch=$4
msi="$build/busdesk-$version-$arch.msi"
fail() { printf 'FAIL: %s\n' "$*"; exit 1; }

[ -f "$msi" ] || { echo "SKIP: no $msi (the target busdesk_msi makes it)"; exit 77; }

scratch=$(mktemp -d)
newer_msi="$scratch/busdesk-newer.msi"
newer_code=$(sed -n 's/.*<Product Id="\([^"]*\)".*/\1/p' "$build/packaging/busdesk-next.wxs")
newer=$(sed -n 's/.*<Product .*Version="\([^"]*\)".*/\1/p' "$build/packaging/busdesk-next.wxs")
[ -n "$newer_code" ] && [ -n "$newer" ] && [ "$newer" != "$version" ] ||
    fail "the build made no script of a newer version"

# shellcheck source=tests/window_win/installs.sh
. "$(dirname "$0")/installs.sh"
remove_busdesk
# Whatever happened, neither version stays in the prefix for the next test.
clean_up() {
    remove_busdesk
    rm -rf "$scratch"
}
trap clean_up EXIT
# msiexec's code, whole: a program's exit code reaches the shell cut to its low byte (1603 would
# read 67), so a batch file writes it down.
msiexec_code() {
    printf '@msiexec %s\r\n@echo %%errorlevel%%>"%s"\r\n' "$*" \
        "$(windows_path "$scratch/code")" >"$scratch/msiexec.cmd"
    quiet "$wine" cmd /c "$(windows_path "$scratch/msiexec.cmd")" || true
    tr -d '\r ' <"$scratch/code"
}

"$build/packaging/make-msi.sh" "$build/packaging/busdesk-next.wxs" "$newer_msi" ||
    fail "could not make a newer MSI"
code=$(msiexec_code /i "\"$(windows_path "$newer_msi")\"" /qn)
[ "$code" = 0 ] || fail "msiexec /i of the newer MSI ended with $code"
[ "$(listed_versions)" = "$newer" ] || fail "the newer MSI is listed as '$(listed_versions)'"

code=$(msiexec_code /i "\"$(windows_path "$msi")\"" /qn)
[ "$code" = 1603 ] || fail "msiexec /i of the older MSI over the newer ended with $code, not 1603"
[ "$(listed_versions)" = "$newer" ] ||
    fail "after the older MSI, listed as '$(listed_versions)', not $newer alone"
[ -e "$("$wine" winepath -u 'C:\Program Files' 2>/dev/null)/busdesk/busdesk.exe" ] ||
    fail "the refused older MSI took busdesk.exe away"

code=$(msiexec_code /x "{$newer_code}" /qn)
[ "$code" = 0 ] || fail "msiexec /x by the product code ended with $code"
[ -z "$(listed_versions)" ] || fail "still listed among installed programs"
echo "$version refused over $newer (1603), and $newer removed by its product code"
