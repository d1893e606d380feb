#!/bin/sh
# IT's page (docs/windows-it.md) names the MSI's own product code and upgrade code, which a
# rollout tool's detection rule and its removal command use: a new version's product code
# fails here until the page follows.
# Arguments: msiinfo, the MSI, the page. Skipped (77) when the MSI was not built.
set -eu
msiinfo=$1 msi=$2 page=$3
fail() { printf 'FAIL: %s\n' "$*"; exit 1; }

[ -f "$msi" ] || { echo "SKIP: no $msi (the target busdesk_msi makes it)"; exit 77; }
properties=$("$msiinfo" export "$msi" Property | tr -d '\r')
for name in ProductCode UpgradeCode; do
    code=$(printf '%s\n' "$properties" | sed -n "s/^$name\t//p")
    [ -n "$code" ] || fail "$msi has no $name"
    grep -qF "$code" "$page" || fail "$page does not name the $name $code of $(basename "$msi")"
done
echo "the page names $(basename "$msi")'s product and upgrade codes"
