# Installs the Debian packages that a script needs and the system lacks, as root or through sudo.
# What each script needs is declared in debian/control, busdesk's Debian source package, as what
# its build needs: Build-Depends, under build profiles that name what the script does
# (pkg.busdesk.NAME, and Debian's nocheck for a build without its tests); a script that builds
# the .deb with dpkg-buildpackage also needs Build-Depends-Arch, what the package's build needs
# beside (debhelper). dpkg-checkbuilddeps finds what is missing and apt-get build-dep installs
# it; what no tool does is done here: apt only when something is missing, so that a script run
# again needs no root, one script installing at a time, and dpkg-dev, which holds
# dpkg-checkbuilddeps, installed first where a fresh Debian lacks it.
# Usage: source it from the repository's root, then: ensure_packages [--deb] PROFILE...
ensure_packages() {
    local profiles unmet fields=(-A) apt_fields=(--indep-only)
    if [ "${1:-}" = --deb ]; then
        fields=() apt_fields=()
        shift
    fi
    profiles=$(IFS=,; echo "$*")
    if ! command -v dpkg-checkbuilddeps >/dev/null; then
        echo "Installing: dpkg-dev"
        apt_get install dpkg-dev
    fi
    # -I: build-essential, which dpkg and apt count in every build, is needed only where the
    # control file names its packages (the Windows builds and the emulated PC need no native g++).
    # dpkg-buildpackage, which a script with --deb runs, wants build-essential itself.
    if [ ${#fields[@]} -eq 0 ] && ! dpkg-query -W -f='${Status}' build-essential 2>/dev/null |
        grep -q 'ok installed'; then
        echo "Installing: build-essential"
        apt_get install build-essential
    fi
    unmet=$(dpkg-checkbuilddeps -I "${fields[@]}" -P "$profiles" debian/control 2>&1) && return 0
    echo "Installing: ${unmet#*Unmet build dependencies: }"
    apt_get build-dep "${apt_fields[@]}" -P "$profiles" ./
}

# Runs apt-get update, then apt-get ARGS... quietly, without recommends and without
# build-essential, which apt-get build-dep adds unless cleared (its configuration, read from
# stdin, clears it). Two scripts may install at once (a build beside a test, two checkouts): apt
# takes its locks without waiting, so ours are taken one at a time, and dpkg's lock is waited for.
# The lock file is opened for reading, which any user may do whoever made it.
apt_get() {
    local lock=${TMPDIR:-/tmp}/busdesk-packages.lock
    [ -e "$lock" ] || : >"$lock"
    (
        flock 9
        as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get -c /dev/stdin \
            -o DPkg::Lock::Timeout=600 -y -qq --no-install-recommends "$@" \
            <<<'#clear APT::Build-Essential;' >/dev/null
    ) 9<"$lock"
}

# Runs COMMAND... as root: as itself when root, else through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Makes the locale NAME (ru_RU.UTF-8) when the system lacks it, from the locales package's
# sources, which the profiles of the scripts that call this install; a fresh Debian has only
# C.UTF-8.
# Usage: ensure_locale ru_RU.UTF-8
ensure_locale() {
    local name=$1
    locale -a 2>/dev/null | grep -qx "${name/%.UTF-8/.utf8}" && return 0
    echo "Making the locale $name"
    as_root localedef -i "${name%%.*}" -c -f UTF-8 "$name"
}
