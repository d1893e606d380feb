# Checks that the packaged program is hardened as Debian 12 hardens its own packages (the flags
# dpkg-buildflags gives debian/rules, hardening=+all), with Debian's own tools: hardening-check
# reads the program, blhc dpkg-buildpackage's log of the build that made it. The Windows
# programs' hardening, which neither tool reads, is checked by
# tests/window_win/check_program_file.sh.
# Usage: source it, then: check_linux_hardening PROGRAM BUILD_LOG
check_linux_hardening() {
    local program=$1
    # PIE, the stack protector, RELRO and BIND_NOW, as the program has them. Two of its lines
    # are left to the build log:
    # - Fortify: hardening-check looks for glibc's checked calls (__memcpy_chk ...), which the
    #   compiler emits only where it knows a buffer's size but cannot prove that a copy fits.
    #   Every copy in busdesk is proved to fit, so it has none and the line reads "no, only
    #   unprotected functions found!". blhc sees -D_FORTIFY_SOURCE=2 and -O2 in every compile.
    # - Control flow integrity: busdesk is compiled with -fcf-protection, but Debian 12's glibc
    #   start files (Scrt1.o) carry no IBT/SHSTK note, so the linker leaves it off any program
    #   linked there, Debian's own included (Debian 12's dpkg-buildflags does not ask for it).
    if ! hardening-check --nofortify --nocfprotection "$program"; then
        echo "FAIL: hardening-check finds $program less hardened than Debian's own programs" >&2
        return 1
    fi
    # --debian: Debian's gcc makes PIE without a flag (hardening-check read it above);
    # --bindnow: every link has -z now.
    local log=$2
    if ! blhc --debian --bindnow "$log" >&2; then
        echo "FAIL: blhc finds compiles or links above without Debian's hardening flags" >&2
        return 1
    fi
    echo "blhc: every compile and link of the build has Debian's hardening flags" \
        "($(grep -c -e ' -c ' "$log") compiles)"
}
