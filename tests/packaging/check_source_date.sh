#!/usr/bin/env bash
# What ships carries one date whatever the packager's time zone and umask, and a rebuild after a
# new version carries the new one, in a throwaway copy of the sources:
# deb: the Debian package that dpkg-buildpackage builds carries the date of the changelog's
#   newest entry, in its members (control and data) and its files' modes are 644 and 755; the
#   copy is given an entry, then another, after which an incremental build dates it anew.
# windows: the files of the zip and of shipped/, and the MSI's summary dates, carry the date of
#   the commit they are built from, decided when the build and CPack run
#   (cmake/SourceDate.cmake), with nothing exported; the copy has commits of its own.
# Usage: check_source_date.sh SOURCE_DIR WORK_DIR deb|windows [TOOLCHAIN_FILE]
# Skipped (77) when SOURCE_DIR is not a git checkout, whose files it copies.
set -euo pipefail
source_dir=$1 work=$2 kind=$3 toolchain=${4:-}
unset SOURCE_DATE_EPOCH
export TZ=UTC LC_ALL=C.UTF-8

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 || {
    echo "SKIP: $source_dir is not a git checkout"
    exit 77
}

rm -rf "$work"
copy=$work/source build=$work/build unpacked=$work/unpacked
mkdir -p "$copy"
git -C "$source_dir" ls-files -z | (cd "$source_dir" && xargs -0 cp --parents -t "$copy")
commit() {
    GIT_AUTHOR_DATE="@$1" GIT_COMMITTER_DATE="@$1" git -C "$copy" -c user.name=test \
        -c user.email=test@example.com commit -q --allow-empty -m "$1"
}
git -C "$copy" init -q
git -C "$copy" add -A

# Every time in a list of "seconds name" lines is the expected one.
expect_times() {
    local what=$1 expected=$2 listing
    listing=$(cat)
    [ -n "$listing" ] || fail "$what: nothing to check"
    if awk -v t="$expected" '$1 != t' <<<"$listing" | grep .; then
        fail "$what: the files above are not dated $expected"
    fi
}

if [ "$kind" = deb ]; then
    # A new newest entry of the copy's changelog, VERSION dated SECONDS.
    new_entry() {
        local changelog=$copy/debian/changelog
        { printf 'busdesk (%s) bookworm; urgency=medium\n\n  * A version.\n\n' "$1"
          printf ' -- A <a@example.com>  %s\n\n' "$(date -u -R -d "@$2")"
          cat "$changelog"; } >"$changelog.new"
        mv "$changelog.new" "$changelog"
    }
    # dpkg-buildpackage in a time zone far from UTC, under a umask that leaves folders
    # group-writable: no date it writes may depend on the one, no mode in the package on the
    # other. OPTIONS... are dpkg-buildpackage's. The build's dependencies are package-check's to
    # check (-d): ./scripts/test installs the packages it builds with, not build-essential.
    check_deb() {
        local date=$1 deb
        shift
        rm -f "$work"/*.deb
        (cd "$copy" && umask 002 && TZ=Pacific/Kiritimati dpkg-buildpackage -us -uc -b -d -j2 "$@" \
            >"$work/build.log" 2>&1) || { tail -n 40 "$work/build.log"; fail "the build failed"; }
        deb=$(ls "$work"/busdesk_*.deb)
        if dpkg-deb --fsys-tarfile "$deb" | tar -t -v |
            grep -v -E '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) '; then
            fail "the package's files above have modes other than 755 and 644"
        fi
        for part in --ctrl-tarfile --fsys-tarfile; do
            dpkg-deb "$part" "$deb" | tar -t -v --full-time |
                awk '{print $4 " " $5 " " $6}' |
                while read -r day time name; do
                    echo "$(date -d "$day $time" +%s) $name"
                done | expect_times "the package's $part" "$date"
        done
        echo "dated $date: $(basename "$deb")"
    }
    # Both dates past: dpkg-deb brings a newer time down to the date and leaves an older one,
    # and the copy's files and all that the build makes are newer.
    new_entry 9.0.0 1700000000
    check_deb 1700000000
    new_entry 9.0.1 1750000000
    (cd "$copy" && dh_clean)
    check_deb 1750000000 -nc
    rm -rf "$work"
    exit 0
fi

configure=(-DBUILD_TESTING=OFF)
targets=(all busdesk_msi)
configure+=(--toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release)

check() {
    local date=$1 zip msi
    cmake --build "$build" --parallel 2 --target "${targets[@]}" >/dev/null
    rm -rf "$build"/*.zip "$unpacked"
    # CPack in a time zone far from UTC: no date it writes may depend on it.
    (cd "$build" && umask 002 && TZ=Pacific/Kiritimati cpack >/dev/null)
    zip=$(ls "$build"/*.zip)
    mkdir -p "$unpacked"
    (cd "$unpacked" && cmake -E tar xf "$zip")
    # Its files in the byte order of their names, whatever order their folder lists them in.
    cmake -E tar tf "$zip" | LC_ALL=C sort -c || fail "the zip's files are not in order"
    find "$unpacked" -type f -printf '%T@ %P\n' | sed 's/\.0* / /' |
        expect_times "the zip" "$date"
    find "$build/shipped" -printf '%T@ %P\n' | sed 's/\.0* / /' |
        expect_times "shipped/" "$date"
    msi=$(ls "$build"/*.msi)
    msiinfo suminfo "$msi" | sed -n 's/^\(Created\|Last saved\): //p' |
        while read -r when; do
            echo "$(date -d "$when" +%s) $when"
        done | expect_times "the MSI's summary" "$date"
    echo "dated $date: $kind"
}

# Even seconds: a zip keeps times to two seconds.
commit 1700000000
cmake -S "$copy" -B "$build" "${configure[@]}" >/dev/null
check 1700000000
commit 1800000000
check 1800000000
rm -rf "$work"
