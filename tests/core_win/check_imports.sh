#!/usr/bin/env bash
# Every program the Windows build makes must start on a bare Windows 7: it may import only DLLs
# that come with Windows itself, never mingw-w64's runtime (libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll) nor the Universal CRT's api-ms-win-crt-*, which Windows 7 lacks.
# Usage: check_imports.sh OBJDUMP BUILD_DIR
set -euo pipefail
objdump=$1
build=$2

windows_own='^(advapi32|bcrypt|comctl32|comdlg32|crypt32|dwmapi|gdi32|imm32|kernel32|msvcrt|ntdll|ole32|oleaut32|secur32|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|ws2_32)\.dll$'

# Wine's own programs in the test prefix and CMake's compiler probes are not the build's.
mapfile -t programs < <(find "$build" \( -path "$build/wine-prefix" -o -name CMakeFiles \) -prune \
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
        if ! grep -qiE "$windows_own" <<<"$dll"; then
            echo "FAIL: ${program#"$build"/} imports $dll" >&2
            failed=1
        fi
    done <<<"$imports"
    echo "${program#"$build"/}: $(tr '\n' ' ' <<<"$imports")"
done
exit $failed
