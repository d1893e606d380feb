# The one Wine environment of busdesk's Windows build: the scripts source it, and the build's
# own runner of test programs (cmake/wine-run.in, CMAKE_CROSSCOMPILING_EMULATOR) sources it too,
# so every Windows program of the build runs the same way.
#
# Two prefixes in the build folder: wine-prefix, a bare Wine in the C.UTF-8 locale with Wine's
# own fonts, where every test runs; and wine-prefix-ru, a Russian desk (ru_RU.UTF-8) with
# Windows' own fonts from fonts-wine (MS Sans Serif, Marlett, Tahoma...), where the Windows
# window's tests run once more.
# Usage: source it (BUSDESK_WINDOWS_BUILD may name the build folder, build-windows/ of the
# current folder by default, and BUSDESK_WINE the Wine loader, the 64-bit one by default; the
# 32-bit build's is /usr/lib/wine/wine), then: use_wine_prefix [ru]; boot_wine_prefix; ...
WINE=${BUSDESK_WINE:-/usr/lib/wine/wine64}
WINESERVER=/usr/lib/wine/wineserver
BUSDESK_WINDOWS_BUILD=${BUSDESK_WINDOWS_BUILD:-$PWD/build-windows}
# Quiet, and without Mono and Gecko: Wine would otherwise offer to install them and wait for an
# answer.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# The locale of the Russian desk; scripts/lib/packages.sh's ensure_locale makes it.
BUSDESK_RUSSIAN_LOCALE=ru_RU.UTF-8
# The X display of each prefix: the bare one's is the display this was first sourced on; the
# Russian desk's is BUSDESK_RUSSIAN_DISPLAY where start_russian_display has made it one of its
# own, so that the two prefixes' windows never meet on one screen.
if [ -n "${DISPLAY:-}" ] && [ -z "${BUSDESK_BARE_DISPLAY:-}" ]; then
    export BUSDESK_BARE_DISPLAY=$DISPLAY
fi

# Chooses the prefix, and the locale that Wine takes its code pages and formats from: the bare
# one (no argument) or the Russian desk (ru).
use_wine_prefix() {
    if [ "${1:-}" = ru ]; then
        export WINEPREFIX="$BUSDESK_WINDOWS_BUILD/wine-prefix-ru"
        export LANG=$BUSDESK_RUSSIAN_LOCALE LC_ALL=$BUSDESK_RUSSIAN_LOCALE
        export DISPLAY=${BUSDESK_RUSSIAN_DISPLAY:-${BUSDESK_BARE_DISPLAY:-${DISPLAY:-}}}
        BUSDESK_WINDOWS_FONTS=1
    else
        export WINEPREFIX="$BUSDESK_WINDOWS_BUILD/wine-prefix"
        export LANG=C.UTF-8 LC_ALL=C.UTF-8
        export DISPLAY=${BUSDESK_BARE_DISPLAY:-${DISPLAY:-}}
        BUSDESK_WINDOWS_FONTS=0
    fi
}
use_wine_prefix

# Starts an X display of the Russian desk's own (Xvfb, as xvfb-run starts it, on the first free
# display, which Xvfb itself finds and names once it listens) and sets BUSDESK_RUSSIAN_DISPLAY;
# stop_russian_display ends it.
start_russian_display() {
    local ready number
    ready=$(mktemp -u)
    mkfifo "$ready"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" </dev/null >/dev/null 2>&1 &
    BUSDESK_RUSSIAN_XVFB=$!
    read -r number <"$ready"
    rm -f "$ready"
    export BUSDESK_RUSSIAN_DISPLAY=:$number
}

stop_russian_display() {
    [ -z "${BUSDESK_RUSSIAN_XVFB:-}" ] || kill "$BUSDESK_RUSSIAN_XVFB" 2>/dev/null || true
}

# Makes the prefix, or brings it up to date, and waits until Wine has finished with it. A prefix
# left half-made (a run stopped during its first boot) is made again from nothing. A Russian
# desk's prefix (chosen by use_wine_prefix ru, or any WINEPREFIX set after it) gets Windows' own
# fonts: Debian's Wine looks for them beside its data, not where fonts-wine puts them, so they
# are linked into the prefix's Windows\Fonts.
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
    if [ "$BUSDESK_WINDOWS_FONTS" = 1 ]; then
        ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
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

# In the emulated PC: the prefix made once with the PC lies on the PC's own disk, whose writes
# the run throws away; it is mounted where the build's runner of programs looks for it, with one
# wineserver kept, and both go when the script ends.
use_pc_wine_prefix() {
    mkdir -p "$WINEPREFIX"
    mount --bind /root/wine-prefix "$WINEPREFIX"
    trap leave_pc_wine_prefix EXIT
    keep_wineserver
}

leave_pc_wine_prefix() {
    stop_wineserver
    umount "$WINEPREFIX"
    rmdir "$WINEPREFIX"
}
