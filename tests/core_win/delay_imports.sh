#!/usr/bin/env bash
# Prints the DLLs that a Windows program of the build delay-loads, one a line, as its delay import
# descriptors name them. GNU ld leaves the PE header's delay import directory empty, so the
# descriptors are found by the symbols that dlltool's delay import libraries give them
# (cmake/DelayLoad.cmake): a stripped program (shipped/busdesk.exe) shows none; its unstripped
# twin is read instead.
# Usage: delay_imports.sh NM OBJDUMP PROGRAM
set -euo pipefail
nm=$1 objdump=$2 program=$3

# The bytes at an address of the program as hex pairs, from objdump's dump of its sections
# (each line: the address, up to four groups of hex, two spaces, the same as text).
bytes_at() {
    "$objdump" -s --start-address="$1" --stop-address="$(printf '0x%x' $(($1 + $2)))" "$program" |
        awk '/^ [0-9a-f]+ / {sub(/  .*/, ""); $1 = ""; print}' | tr -d ' \n' | sed 's/../& /g'
}

base=$(("0x$("$objdump" -p "$program" | awk '$1 == "ImageBase" {print $2}')"))
"$nm" "$program" 2>/dev/null | awk '$3 ~ /^__DELAY_IMPORT_DESCRIPTOR_/ {print $1}' |
    while read -r descriptor; do
        # The descriptor's second field is the relative address of the DLL's name.
        read -r -a name_field <<<"$(bytes_at "0x$descriptor" 8)"
        rva=$((16#${name_field[7]}${name_field[6]}${name_field[5]}${name_field[4]}))
        name=""
        for byte in $(bytes_at $((base + rva)) 64); do
            [ "$byte" != 00 ] || break
            name+=$(printf '%b' "\\x$byte")
        done
        echo "$name"
    done
