#!/usr/bin/env bash
# busdesk.exe as a file, in the 32-bit build as in the 64-bit one: built for its machine;
# importing only Windows' own DLLs, and not the file dialogs', which it loads from System32 when
# a dialog first opens (src/window_win/system_function.h); relocatable, never executing data and
# aware of a terminal server; accepted by Windows 7; carrying no build time; and hardened: the
# unstripped program has the stack protector's guard and fortified calls.
# Usage: check_program_file.sh OBJDUMP MACHINE(i386|x86-64) WINDOWS_DLLS_LIST BUILD_DIR
set -euo pipefail
objdump=$1 machine=$2 windows_dlls=$3 build=$4
shipped="$build/shipped/busdesk.exe"
unstripped="$build/busdesk.exe"
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$shipped" ] || fail "no $shipped (the build stages it)"

format=$("$objdump" -f "$shipped" | sed -n 's/.*file format //p')
[ "$format" = "pei-$machine" ] || fail "busdesk.exe is $format, not pei-$machine"

headers=$("$objdump" -p "$shipped")
field() { awk -v name="$1" '$1 == name {print $2}' <<<"$headers"; }

while read -r dll; do
    grep -v '^#' "$windows_dlls" | grep -qixF -- "$dll" ||
        fail "busdesk.exe imports $dll, which is not Windows' own"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")

for dll in comdlg32.dll shell32.dll ole32.dll; do
    ! grep -qix -- "[[:space:]]*DLL Name: $dll" <<<"$headers" ||
        fail "busdesk.exe imports $dll, which it should load only for the file dialogs"
done

characteristics=$((16#$(field DllCharacteristics)))
for flag in DYNAMIC_BASE:0x40 NX_COMPAT:0x100 TERMINAL_SERVER_AWARE:0x8000; do
    (((characteristics & ${flag#*:}) != 0)) || fail "busdesk.exe is not ${flag%:*}"
done

major=$(field MajorSubsystemVersion) minor=$(field MinorSubsystemVersion)
((major < 6 || (major == 6 && minor <= 1))) ||
    fail "busdesk.exe asks for Windows $major.$minor, newer than Windows 7 (6.1)"

# The COFF header's time stamp, 8 bytes into the PE header, whose offset is at 0x3c.
pe_header=$(od -An -tu4 -j60 -N4 "$shipped" | tr -d ' ')
stamp=$(od -An -tu4 -j$((pe_header + 8)) -N4 "$shipped" | tr -d ' ')
[ "$stamp" = 0 ] || fail "busdesk.exe's header carries a build time ($stamp)"

symbols=$("$objdump" -t "$unstripped")
grep -q '__stack_chk_fail$' <<<"$symbols" || fail "busdesk.exe has no stack protector"
fortified=$(grep -oE '__[a-z]+_chk$' <<<"$symbols" | grep -v '^__stack_chk' | sort -u | tr '\n' ' ')
[ -n "$fortified" ] || fail "busdesk.exe has no fortified calls"

printf 'busdesk.exe: %s, DllCharacteristics 0x%x, subsystem %s.%s, fortified: %s\n' \
    "$format" "$characteristics" "$major" "$minor" "$fortified"
