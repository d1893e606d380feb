# Checks that a Linux program is hardened as dpkg-buildflags hardens Debian's own: every symbol
# bound at start-up under a read-only relocation table, the stack protector, and glibc's
# checked calls.
# Usage: source it, then: check_linux_hardening PROGRAM COMPILE_COMMANDS_JSON
check_linux_hardening() {
    local program=$1 compile_commands=$2
    local dynamic
    dynamic=$(readelf --dynamic --wide "$program")
    if ! grep -q 'BIND_NOW' <<<"$dynamic" || ! readelf --program-headers --wide "$program" |
        grep -q GNU_RELRO; then
        echo "FAIL: $program is not linked with -z relro -z now (no BIND_NOW or no GNU_RELRO)" >&2
        return 1
    fi
    local imports
    imports=$(objdump --dynamic-syms "$program" | awk '/\*UND\*/ {print $NF}')
    if ! grep -qx '__stack_chk_fail' <<<"$imports"; then
        echo "FAIL: $program has no stack protector (__stack_chk_fail is not called)" >&2
        return 1
    fi
    # A checked call (__memcpy_chk ...) is only emitted where the compiler knows the buffer's
    # size but not the length; where it can prove a copy fits, the plain call stays. A program
    # whose every copy is proved may so have none, so the build's compile commands are checked
    # too: every file compiled optimised with -D_FORTIFY_SOURCE=2.
    local checked
    checked=$(grep -E '^__.*_chk$' <<<"$imports" | grep -vx '__stack_chk_fail' || true)
    local commands unfortified
    commands=$(grep '"command":' "$compile_commands")
    unfortified=$(grep -v -e '-D_FORTIFY_SOURCE=2' <<<"$commands" || true)
    unfortified+=$(grep -v -E -e ' -O[123s] ' <<<"$commands" || true)
    if [ -n "$unfortified" ]; then
        echo "FAIL: not every file of the build is compiled optimised with -D_FORTIFY_SOURCE=2:" >&2
        echo "$unfortified" >&2
        return 1
    fi
    checked=${checked//$'\n'/ }
    echo "hardening of $program: BIND_NOW and RELRO, stack protector (__stack_chk_fail)," \
        "_FORTIFY_SOURCE=2 on all $(wc -l <<<"$commands") compiles;" \
        "checked calls: ${checked:-none emitted}"
}
