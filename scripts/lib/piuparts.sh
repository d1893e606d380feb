# The package tested as Debian tests its packages: piuparts installs, removes and purges it in a
# clean Debian 12 chroot, then in the same chroot installs the older version, upgrades it to this
# one and purges it, and fails if anything is left behind. What piuparts does not do is done
# here: giving the sources the older version, and keeping its chroot between runs.
# Usage: source it, then: make_older_version SOURCE_DIR   (prints the older version)
#                         check_with_piuparts DEB OLDER_DEB LOG

# Gives the sources in SOURCE_DIR the changelog of the previous version, and prints it: the
# changelog without its newest entry, written back by dpkg's own parser; while the changelog has
# one entry, one of version 0.0.0 made by dch. The version and the date of everything built
# come from the changelog (cmake/Changelog.cmake, dpkg-buildpackage), so nothing else changes.
make_older_version() {
    local changelog=$1/debian/changelog version older
    version=$(dpkg-parsechangelog -l "$changelog" -S Version)
    older=$(dpkg-parsechangelog -l "$changelog" --offset 1 --count 1 -S Version)
    if [ -n "$older" ]; then
        perl -MDpkg::Changelog::Debian -e '
            my $changelog = Dpkg::Changelog::Debian->new(verbose => 0);
            $changelog->load($ARGV[0]) or die "cannot read $ARGV[0]\n";
            my @entries = @$changelog;
            shift @entries;
            print map { $_->output } @entries;' "$changelog" >"$changelog.older"
        mv "$changelog.older" "$changelog"
    else
        older=0.0.0
        local maintainer name email
        maintainer=$(dpkg-parsechangelog -l "$changelog" -S Maintainer)
        name=${maintainer% <*} email=${maintainer##*<}
        rm "$changelog"
        DEBFULLNAME=$name DEBEMAIL=${email%>} dch --create --changelog "$changelog" \
            --package busdesk --newversion "$older" --distribution bookworm \
            'The version that ./scripts/package-check upgrades from.' \
            >/dev/null # what it says on its output is that it knows no release names
    fi
    [ "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$older" ] &&
        dpkg --compare-versions "$older" lt "$version" && echo "$older"
}

# The chroot is made by debootstrap, from piuparts' own mirror, in the run that finds none, and
# kept as a tarball outside the clone, named by the tools' versions and Debian 12's point
# release (12.15 ...), which changes every two months or so; in between, piuparts brings the
# unpacked chroot up to date itself (apt-get update, dist-upgrade). Saved under another name,
# renamed once whole.
PIUPARTS_CACHE=${BUSDESK_PIUPARTS_CACHE:-/var/cache/busdesk/piuparts}

check_with_piuparts() {
    local deb=$1 older=$2 log=$3 point key
    point=$(apt-cache policy | sed -n 's/.* v=\([0-9.]*\),o=Debian,a=[^,]*,n=bookworm,.*/\1/p' |
        head -n 1)
    if [ -z "$point" ]; then
        echo "FAIL: apt knows no Debian 12 (bookworm) archive to make piuparts' chroot from" >&2
        return 1
    fi
    key=$({ dpkg-query -W piuparts debootstrap && dpkg --print-architecture; } | sha256sum)
    local tarball=$PIUPARTS_CACHE/bookworm-$point-${key:0:12}.tar.gz

    # The older version, in a repository of its own that the chroot's apt reads.
    local repo=$log.older
    mkdir -p "$repo" "$PIUPARTS_CACHE"
    cp "$older" "$repo/"
    (cd "$repo" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)

    local base=(--basetgz "$tarball") status=0
    exec 8>"$PIUPARTS_CACHE/lock" # held while the chroot is made, for another run to wait
    flock 8
    if [ -f "$tarball" ]; then
        flock -u 8
    else
        echo "Making piuparts' chroot of Debian $point (kept as $tarball)"
        base=(--save "$tarball.part")
    fi
    echo "piuparts: $(basename "$deb") installed, removed and purged, then upgraded from" \
        "$(basename "$older") and purged, in one clean Debian 12 chroot"
    piuparts --distribution bookworm "${base[@]}" \
        --bindmount "$repo" --extra-repo "deb [trusted=yes] file://$repo ./" \
        "$deb" >"$log" 2>&1 || status=$?
    # Saved before the package is tested, so kept whole even when the package fails.
    if [ -f "$tarball.part" ] && gzip -t "$tarball.part" 2>/dev/null; then
        find "$PIUPARTS_CACHE" -name 'bookworm-*.tar.gz' -delete
        mv "$tarball.part" "$tarball"
    fi
    rm -f "$tarball.part"
    exec 8>&-
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log" >&2
        echo "FAIL: piuparts fails $(basename "$deb") (the end of its log above)" >&2
        return 1
    fi
    grep -E 'PASS:' "$log" | sed 's/^[0-9m.s]* //'
}
