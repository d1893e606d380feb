#!/usr/bin/env bash
# The manifest that Windows reads before a program starts (its RT_MANIFEST resource 1), for each
# program named. Windows refuses to start a program whose manifest is not well-formed XML or
# whose own identity names another machine than the program's ("side-by-side configuration is
# incorrect"), and passes over values it does not know as if they were not there. Wine forgives
# all of it, so the manifest is checked here as a file:
# - well-formed XML, an asm.v1 assembly of manifest version 1.0;
# - its own assemblyIdentity of type win32, named, with a version of four numbers up to 65535,
#   for the program's machine as its PE header says (i386: x86, x86-64: amd64; "*": any);
# - every dependency for the same machine, or for any;
# - every supportedOS Id one of Windows Vista, 7, 8, 8.1 and 10 (11 has 10's);
# - dpiAware, dpiAwareness, longPathAware and requestedExecutionLevel of values Windows knows,
#   each setting in the namespace that Windows reads it from.
# Usage: check_manifest.sh [--skip-unbuilt] WRESTOOL XMLLINT OBJDUMP PROGRAM...
# With --skip-unbuilt, programs not made yet (the installer, which a target of its own makes)
# skip the check (77) rather than fail it.
set -euo pipefail
skip_unbuilt=0
if [ "$1" = --skip-unbuilt ]; then
    skip_unbuilt=1
    shift
fi
wrestool=$1 xmllint=$2 objdump=$3
shift 3

supported_os='{e2011457-1546-43c5-a5fe-008deee3d3f0} Vista
{35138b9a-5d96-4fbd-8e2d-a2440225f93a} 7
{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38} 8
{1f676c76-80e1-4239-95bb-83d0f6d0da78} 8.1
{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a} 10'
settings_2005=http://schemas.microsoft.com/SMI/2005/WindowsSettings
settings_2016=http://schemas.microsoft.com/SMI/2016/WindowsSettings

failed=0
program=
manifest=
fail() {
    echo "FAIL: $(basename "$program"): $*"
    failed=1
}

# How many nodes the XPath selects in the manifest, and the string value of each, one a line.
count() { "$xmllint" --xpath "count($1)" - <<<"$manifest"; }
values() {
    local i n
    n=$(count "$1")
    for ((i = 1; i <= n; i++)); do
        "$xmllint" --xpath "string(($1)[$i])" - <<<"$manifest"
    done
}
element() { echo "//*[local-name()='$1']"; }
one_of() { grep -qixF -- "$1" <<<"$2"; }

# Each NAME element is in NAMESPACE, and its text is one of ALLOWED (case aside); with "list",
# each of its comma-separated items is.
check_setting() {
    local name=$1 namespace=$2 allowed=$3 list=${4:-}
    [ "$(count "$(element "$name")[namespace-uri() != '$namespace']")" = 0 ] ||
        fail "its $name is outside $namespace, where Windows never reads it"
    local text item
    while IFS= read -r text; do
        [ -z "$list" ] || text=$(tr ',' '\n' <<<"$text")
        while IFS= read -r item; do
            item=$(sed 's/^[[:space:]]*//; s/[[:space:]]*$//' <<<"$item")
            one_of "$item" "$allowed" || fail "its $name \"$item\" is none of Windows' values"
        done <<<"$text"
    done < <(values "$(element "$name")")
}

check_program() {
    local format machine
    format=$("$objdump" -f "$program" | sed -n 's/.*file format //p')
    case $format in
        pei-i386) machine=x86 ;;
        pei-x86-64) machine=amd64 ;;
        *)
            fail "not a Windows program for x86 or x86-64 ($format)"
            return
            ;;
    esac
    if ! "$wrestool" -l -t 24 -n 1 "$program" | grep -q .; then
        fail "carries no manifest"
        return
    fi
    manifest=$("$wrestool" -x --raw -t 24 -n 1 "$program")
    if ! "$xmllint" --noout - <<<"$manifest"; then
        fail "its manifest is not well-formed XML"
        return
    fi

    local root="/*[local-name()='assembly' and namespace-uri()='urn:schemas-microsoft-com:asm.v1']"
    [ "$(values "$root/@manifestVersion")" = 1.0 ] ||
        fail "its manifest is not an asm.v1 assembly of manifest version 1.0"
    local own="$root/*[local-name()='assemblyIdentity']"
    [ "$(count "$own")" = 1 ] ||
        fail "its manifest has not one identity of its own"
    [ "$(values "$own/@type")" = win32 ] || fail "its identity is not of type win32"
    [ -n "$(values "$own/@name")" ] || fail "its identity has no name"
    local version
    version=$(values "$own/@version")
    { grep -qxE '([0-9]{1,5}\.){3}[0-9]{1,5}' <<<"$version" &&
        tr '.' '\n' <<<"$version" | awk '$1 > 65535 {exit 1}'; } ||
        fail "its identity's version \"$version\" is not four numbers up to 65535"

    local architecture
    architecture=$(values "$own/@processorArchitecture")
    one_of "$architecture" "$machine"$'\n*' ||
        fail "its manifest is for \"$architecture\", the program for $machine"
    local dependency
    while IFS= read -r dependency; do
        one_of "$dependency" "$machine"$'\n*' ||
            fail "it depends on an assembly for \"$dependency\", the program is for $machine"
    done < <(values "$(element dependentAssembly)/*[local-name()='assemblyIdentity']/@processorArchitecture")

    local id systems=()
    while IFS= read -r id; do
        if one_of "$id" "$(cut -d' ' -f1 <<<"$supported_os")"; then
            systems+=("$(grep -iF -- "$id" <<<"$supported_os" | cut -d' ' -f2)")
        else
            fail "its supportedOS $id is no Windows"
        fi
    done < <(values "$(element supportedOS)/@Id")

    check_setting dpiAware "$settings_2005" $'true\nfalse\ntrue/pm\nper monitor'
    check_setting dpiAwareness "$settings_2016" $'unaware\nsystem\npermonitor\npermonitorv2' list
    check_setting longPathAware "$settings_2016" $'true\nfalse'
    local level access
    while IFS= read -r level; do
        grep -qxF -- "$level" <<<$'asInvoker\nhighestAvailable\nrequireAdministrator' ||
            fail "its requestedExecutionLevel \"$level\" is none of Windows'"
    done < <(values "$(element requestedExecutionLevel)/@level")
    while IFS= read -r access; do
        grep -qxF -- "$access" <<<$'true\nfalse' || fail "its uiAccess \"$access\" is neither true nor false"
    done < <(values "$(element requestedExecutionLevel)/@uiAccess")

    echo "$(basename "$program"): $format, manifest for $architecture, Windows ${systems[*]:-unnamed}"
}

for program in "$@"; do
    if [ ! -f "$program" ] && ((skip_unbuilt)); then
        echo "SKIP: no $program"
        exit 77
    elif [ ! -f "$program" ]; then
        fail "not built"
        continue
    fi
    check_program
done
exit $failed
