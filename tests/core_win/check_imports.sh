#!/usr/bin/env bash
# Every program the Windows build makes must start on a bare Windows 7: it may import only DLLs
# that come with Windows itself (the list in packaging/windows/windows-dlls.txt), whether Windows
# loads them before the program starts or the program loads them later (delay_imports.sh). A DLL
# both imported and delay-loaded is loaded at the start all the same: that fails too.
# Usage: check_imports.sh NM OBJDUMP BUILD_DIR WINDOWS_DLLS_LIST
set -euo pipefail
nm=$1
objdump=$2
build=$3
windows_dlls=$4
here=$(dirname "$0")

# Wine's own programs in the prefixes (the tests', the screenshots'), CMake's compiler probes and
# CPack's copies are not the build's own.
mapfile -t programs < <(find "$build" \( -path "$build/*wine-prefix*" -o -name CMakeFiles \
    -o -name _CPack_Packages \) -prune \
    -o -iname '*.exe' -type f -print | sort)
if [ ${#programs[@]} -eq 0 ]; then
    echo "FAIL: no .exe under $build" >&2
    exit 1
fi

failed=0
for program in "${programs[@]}"; do
    imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
    if [ -z "$imports" ]; then
        echo "FAIL: ${program#"$build"/} imports nothing: not a Windows program?" >&2
        failed=1
    fi
    delayed=$(bash "$here/delay_imports.sh" "$nm" "$objdump" "$program")
    while read -r dll; do
        [ -n "$dll" ] || continue
        if ! grep -v '^#' "$windows_dlls" | grep -qixF -- "$dll"; then
            echo "FAIL: ${program#"$build"/} imports $dll" >&2
            failed=1
        fi
    done <<<"$imports"$'\n'"$delayed"
    while read -r dll; do
        if [ -n "$dll" ] && grep -qixF -- "$dll" <<<"$imports"; then
            echo "FAIL: ${program#"$build"/} both imports and delay-loads $dll" >&2
            failed=1
        fi
    done <<<"$delayed"
    echo "${program#"$build"/}: $(paste -sd' ' <<<"$imports")${delayed:+; delay-loaded: $(paste -sd' ' <<<"$delayed")}"
done
exit $failed
