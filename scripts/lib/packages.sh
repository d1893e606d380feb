# Installs the Debian packages that are missing, as root or through sudo.
# Usage: source it, then: ensure_packages NAME...
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    # Two scripts may install at once (a build beside a test, two checkouts): apt takes its
    # locks without waiting, so ours are taken one at a time, and dpkg's lock is waited for.
    (
        flock 9
        "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 \
            install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    ) 9>"${TMPDIR:-/tmp}/busdesk-packages.lock"
}

# Makes the locale NAME (ru_RU.UTF-8) when the system lacks it, from the locales package's
# sources; a fresh Debian has only C.UTF-8.
# Usage: ensure_locale ru_RU.UTF-8
ensure_locale() {
    local name=$1
    local normal
    normal=$(sed 's/\.UTF-8$/.utf8/' <<<"$name")
    locale -a 2>/dev/null | grep -qx "$normal" && return 0
    ensure_packages locales
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Making the locale $name"
    "${sudo[@]}" localedef -i "${name%%.*}" -c -f UTF-8 "$name"
}

# What building and running the program alone needs (./scripts/run): the window's fallback for
# MS Sans Serif, narrow enough for every caption to fit its box, and rsvg-convert, which draws
# the window's icon from the menu entry's SVG at build time; pandoc, which makes the operator's
# guide; git and dpkg-parsechangelog (dpkg-dev), from which the build takes the date of what it
# makes (cmake/SourceDate.cmake).
RUN_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-translations-l10n qt6-qpa-plugins
    fonts-crosextra-carlito librsvg2-bin pandoc
    git dpkg-dev
)

# What every build of busdesk with its tests needs.
BUILD_PACKAGES=(
    "${RUN_PACKAGES[@]}"
    libgtest-dev libgmock-dev
    clang-format
)

# What the window's tests on a real X server need: Xvfb, and xprop to read the window's class.
BUILD_PACKAGES+=(xvfb xauth x11-utils)

# What the power-cut tests need: libfuse3 to build their file system, fusermount3 to mount it.
BUILD_PACKAGES+=(libfuse3-dev fuse3)

# What the checks of the desktop entry and the metainfo need.
BUILD_PACKAGES+=(desktop-file-utils appstream)

# What ./scripts/package-check needs to build the Debian package (dpkg-shlibdeps, file), to
# check it (lintian), to make its older version's changelog and repository (dpkg-parsechangelog,
# dpkg-scanpackages), to check its hardening (devscripts' hardening-check, which reads the
# program with binutils' readelf and objdump, and blhc), and to test it in a chroot (piuparts,
# which makes the chroot with debootstrap).
PACKAGE_CHECK_PACKAGES=(dpkg-dev file lintian binutils devscripts blhc piuparts debootstrap)

# What ./scripts/check-reproducible needs: reprotest, with faketime, disorderfs (and fuse3's
# fusermount) and locales, which it only recommends, to vary the time, the order of files in
# folders and the locale; diffoscope, with the readers it only recommends: binutils-multiarch's
# objdump, zipinfo, xz, xxd, and msiinfo (with the Windows builds).
REPRODUCIBLE_PACKAGES=(git reprotest faketime disorderfs fuse3 locales diffoscope-minimal
    binutils-multiarch unzip xz-utils xxd)

# What ./scripts/bench needs: Google Benchmark, and Xvfb for start-up timed on a real X server.
BENCH_PACKAGES=(libbenchmark-dev xvfb xauth)

# What the sanitizer build and the fuzz targets need: clang with its sanitizer and libFuzzer
# runtimes, and llvm's symbolizer for readable reports.
SANITIZER_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)

# What the Windows builds and their tests under Wine need: git and dpkg-dev for the date of what
# they make (cmake/SourceDate.cmake); mingw-w64 with posix threads for 64-bit and 32-bit Windows
# and their objdump (the checks of the programs as files), GoogleTest's sources to build with it,
# Wine, Xvfb for the Windows window's tests and xwininfo to see the installed program's window,
# nsis for the installer, wixl, msibuild and msiinfo for the MSI, Info-ZIP's zip for the zips
# (packaging/windows/pack_zip.cmake), pandoc for the operator's guide
# every package carries; for the Russian desk the window's tests also run on, Windows' own fonts
# and the locales to make ru_RU.UTF-8 from.
WINDOWS_PACKAGES=(
    cmake make git dpkg-dev pandoc
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686
    googletest
    wine64 xvfb xauth x11-utils
    nsis wixl msitools zip
    fonts-wine locales
)

# What the check of the programs' manifests needs: wrestool, which takes a resource out of a
# Windows program, and xmllint.
WINDOWS_PACKAGES+=(icoutils libxml2-utils)

# Wine's X11 driver loads these when it finds them; Wine only recommends them, so they are named
# here for the window's tests to run on the same driver as on a desktop.
WINDOWS_PACKAGES+=(libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxinerama1
    libxfixes3 libxxf86vm1)

# What ./scripts/test-windows32 needs to make its emulated PC (mmdebstrap, mkfs.ext4 of
# e2fsprogs) and to run it (qemu).
EMULATED_PC_PACKAGES=(mmdebstrap e2fsprogs qemu-system-x86)

# What ./scripts/lint needs: clang's formatter and clang-tidy, and the headers of both builds.
LINT_PACKAGES=("${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" clang-format clang-tidy)
