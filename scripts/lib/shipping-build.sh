# How the builds of what ships are invoked, in one place: the checks of the package and of
# reproducibility build through these, without the tests. Each runs from the source tree's root.
# Both build under the umask 022 that dpkg-buildpackage sets: the packages' tools take their
# files' modes from the disk (the .deb's folders and its ar members), so a packager's umask
# 002 would otherwise make them group-writable.
# Usage: source it, then: build_linux_package DIR LOG   or   build_windows_packages

# The Debian package in DIR, built with the default preset's settings in DIR, writing every
# compile and link command to LOG (blhc reads the flags there).
build_linux_package() (
    local dir=$1 log=$2
    umask 022
    # Chained, since a caller's `if` turns off set -e here.
    cmake --preset default -B "$dir" -DBUILD_TESTING=OFF >"$log" 2>&1 &&
        cmake --build "$dir" -j"$(nproc)" --verbose >>"$log" 2>&1 &&
        cpack --config "$dir/CPackConfig.cmake" -B "$dir" >>"$log" 2>&1
)

# Both Windows builds' programs, zips and MSIs, and the installer (./scripts/build-windows). It
# configures the presets again; the caches made here keep the tests out of the builds.
build_windows_packages() (
    umask 022
    local preset
    for preset in windows32 windows; do
        cmake --preset "$preset" -DBUILD_TESTING=OFF >/dev/null || return
    done
    ./scripts/build-windows >/dev/null
)
