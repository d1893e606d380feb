# Wine for the Windows build's tests: a prefix of the build's own, build-windows/wine-prefix,
# the same one that the build's test commands use (cmake/mingw-w64-x86_64.cmake).
# Usage: source it from the repository's root, then: boot_wine_prefix; keep_wineserver; ...
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX="$PWD/build-windows/wine-prefix"
export WINEDEBUG=-all
# Without Mono and Gecko: Wine would otherwise offer to install them and wait for an answer.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Makes the prefix, or brings it up to date, and waits until Wine has finished with it. A prefix
# left half-made (a run stopped during its first boot) is made again from nothing.
boot_wine_prefix() {
    "$WINESERVER" -k 2>/dev/null || true
    local log
    if ! log=$("$WINE" wineboot -i 2>&1) || ! "$WINESERVER" -w ||
        [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "$log" >&2
        echo "Wine prefix did not boot; making it again" >&2
        "$WINESERVER" -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
        "$WINE" wineboot -i >/dev/null 2>&1
        "$WINESERVER" -w
    fi
}

# Keeps one wineserver running until stop_wineserver, so each test program starts in a fraction
# of a second rather than starting a server of its own. Neither the server nor Wine's services
# may hold the caller's output open: whatever reads it (a pipe, ctest) would wait for its end as
# long as they run. The services start with the first program, and inherit every descriptor it
# has, so a first program with nothing open starts them here.
keep_wineserver() {
    "$WINESERVER" -p </dev/null >/dev/null 2>&1
    "$WINE" wineboot </dev/null >/dev/null 2>&1
}

stop_wineserver() {
    "$WINESERVER" -k 2>/dev/null || true
}
