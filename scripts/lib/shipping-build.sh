# The builds of what ships, without the tests, in one place: ./scripts/package-check and
# ./scripts/check-reproducible build through these. Each runs from the source tree's root, on
# every core (scripts/lib/cores.sh), under the umask 022 that dpkg-buildpackage sets: the
# packages' tools take their files' modes from the disk (the .deb's folders and its ar members),
# so a packager's umask 002 would otherwise make them group-writable. What no preset says: a
# preset's build folder with its tests turned off.
# Usage: source it, then: build_linux_package DIR LOG   or   build_windows_packages

# The Debian package in DIR, with the default preset's settings, writing every compile and link
# command to LOG (blhc reads the flags there).
build_linux_package() (
    local dir=$1 log=$2
    umask 022
    source scripts/lib/cores.sh
    # Chained, since a caller's `if` turns off set -e here.
    cmake --preset default -B "$dir" -DBUILD_TESTING=OFF >"$log" 2>&1 &&
        cmake --build "$dir" --verbose >>"$log" 2>&1 &&
        cpack --config "$dir/CPackConfig.cmake" -B "$dir" >>"$log" 2>&1
)

# Both Windows builds' programs, MSIs and zips, and the installer: the workflow presets of
# ./scripts/build-windows, whose configure steps keep the caches made here, tests off.
build_windows_packages() (
    umask 022
    source scripts/lib/cores.sh
    local preset
    for preset in windows32 windows; do
        cmake --preset "$preset" -DBUILD_TESTING=OFF >/dev/null || return
    done
    cmake --workflow --preset windows32 >/dev/null && cmake --workflow --preset windows >/dev/null
)
