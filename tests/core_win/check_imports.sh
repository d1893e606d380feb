#!/usr/bin/env bash
# Every program the Windows build makes must start on a bare Windows 7: it may import only DLLs
# that come with Windows itself (the list in packaging/windows/windows-dlls.txt).
# Usage: check_imports.sh OBJDUMP BUILD_DIR WINDOWS_DLLS_LIST
set -euo pipefail
objdump=$1
build=$2
windows_dlls=$3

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
    while read -r dll; do
        [ -n "$dll" ] || continue
        if ! grep -v '^#' "$windows_dlls" | grep -qixF -- "$dll"; then
            echo "FAIL: ${program#"$build"/} imports $dll" >&2
            failed=1
        fi
    done <<<"$imports"
    echo "${program#"$build"/}: $(paste -sd' ' <<<"$imports")"
done
exit $failed
