# The package tested as Debian tests its packages: piuparts installs, removes and purges it in a
# clean Debian 12 chroot, then installs the older version, upgrades it to this one and purges
# it, and fails if anything is left behind. What piuparts does not do is done here: building the
# older version, and keeping the chroot between runs.
# Usage: source it (after shipping-build.sh), then:
#   OLDER_DEB=$(build_older_package DIR)
#   check_with_piuparts DEB OLDER_DEB LOG

# The version just below VERSION (X.Y.Z): its last non-zero number lowered by one.
lowered_version() {
    local major minor patch
    IFS=. read -r major minor patch <<<"$1"
    if [ "$patch" -gt 0 ]; then
        echo "$major.$minor.$((patch - 1))"
    elif [ "$minor" -gt 0 ]; then
        echo "$major.$((minor - 1)).$patch"
    else
        echo "$((major - 1)).$minor.$patch"
    fi
}

# Builds, in DIR, the last commit as the version before this one and prints its package's
# path: the changelog's previous entry, or, while the changelog has one entry, the version
# just below it with an entry of its own.
build_older_package() {
    local dir=$1
    local changelog=packaging/debian/changelog
    local version older
    version=$(dpkg-parsechangelog -l "$changelog" -S Version)
    older=$(dpkg-parsechangelog -l "$changelog" --offset 1 --count 1 -S Version)
    mkdir -p "$dir/source"
    git archive HEAD | tar -x -C "$dir/source"
    if [ -n "$older" ]; then
        # The changelog without its newest entry, which ends at its first trailer line.
        sed '1,/^ -- /d' "$changelog" | sed '/./,$!d' >"$dir/source/$changelog"
    else
        older=$(lowered_version "$version")
        {
            printf 'busdesk (%s) bookworm; urgency=medium\n\n' "$older"
            printf '  * The version that ./scripts/package-check upgrades from.\n\n'
            printf ' -- %s  %s\n' "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" \
                "$(dpkg-parsechangelog -l "$changelog" -S Date)"
        } >"$dir/source/$changelog"
    fi
    sed -i "s/^project(busdesk VERSION $version /project(busdesk VERSION $older /" \
        "$dir/source/CMakeLists.txt"
    if ! dpkg --compare-versions "$older" lt "$version" ||
        ! grep -q "^project(busdesk VERSION $older " "$dir/source/CMakeLists.txt"; then
        echo "FAIL: no older version than $version to build" >&2
        return 1
    fi
    if ! (cd "$dir/source" && build_linux_package build "$dir/build.log"); then
        tail -n 40 "$dir/build.log" >&2
        echo "FAIL: the build of the older version $older failed (its last lines above)" >&2
        return 1
    fi
    local debs=("$dir"/source/build/busdesk_"$older"_*.deb)
    echo "${debs[0]}"
}

# The Debian mirror this machine's apt uses for Debian 12, which the chroot is made from.
debian_mirror() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' |
        awk '$2 == "bookworm" { print $1; exit }'
}

# piuparts' chroot is made once with debootstrap and kept as a tarball outside the clone,
# named by what went into it: the tools' versions, the mirror and the state of its archive
# (the date in its Release file, which changes whenever the archive does). A tarball is written
# under another name and renamed once whole, so a run stopped half-way leaves none.
PIUPARTS_CACHE=/var/cache/busdesk/piuparts

check_with_piuparts() {
    local deb=$1 older=$2 log=$3
    local mirror
    mirror=$(debian_mirror)
    if [ -z "$mirror" ]; then
        echo "FAIL: apt has no Debian 12 (bookworm) mirror to make piuparts' chroot from" >&2
        return 1
    fi
    local release
    release=/var/lib/apt/lists/$(sed -e 's|^[a-z]*://||' -e 's|/$||' -e 's|/|_|g' \
        <<<"$mirror")_dists_bookworm_InRelease
    local key
    key=$({
        dpkg-query -W piuparts debootstrap
        dpkg --print-architecture
        echo "$mirror"
        grep -m1 '^Date:' "$release" 2>/dev/null || date -u +%F
    } | sha256sum | cut -c1-16)
    local tarball=$PIUPARTS_CACHE/bookworm-$key.tar.gz

    # The older version, in a repository of its own that the chroot's apt reads.
    local repo
    repo=$(mktemp -d "${TMPDIR:-/tmp}/busdesk-older.XXXXXX")
    cp "$older" "$repo/"
    (cd "$repo" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)

    mkdir -p "$PIUPARTS_CACHE"
    local base=() saving=0
    exec 8>"$PIUPARTS_CACHE/lock"
    flock 8
    if [ -f "$tarball" ]; then
        base=(--basetgz "$tarball")
        flock -u 8
    else
        echo "Making piuparts' Debian 12 chroot from $mirror (kept as $tarball)"
        base=(--save "$tarball.part")
        saving=1
    fi
    echo "piuparts: $(basename "$deb") installed, removed and purged, then upgraded from" \
        "$(basename "$older") and purged, in a clean Debian 12 chroot"
    local status=0
    piuparts --distribution bookworm --mirror "$mirror main" "${base[@]}" \
        --bindmount "$repo" --extra-repo "deb [trusted=yes] file://$repo ./" \
        "$deb" >"$log" 2>&1 || status=$?
    rm -rf "$repo"
    if [ "$saving" -eq 1 ]; then
        if [ "$status" -eq 0 ]; then
            find "$PIUPARTS_CACHE" -name 'bookworm-*.tar.gz' -delete
            mv "$tarball.part" "$tarball"
        fi
        rm -f "$tarball.part"
        flock -u 8
    fi
    exec 8>&-
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log" >&2
        echo "FAIL: piuparts fails $(basename "$deb") (the end of its log above)" >&2
        return 1
    fi
    grep -E 'PASS:' "$log" | sed 's/^[0-9m.s]* //'
}
