#!/usr/bin/env bash
# What ships carries the date of the commit it is built from, decided when the build and CPack
# run (cmake/SourceDate.cmake), with nothing exported: in a throwaway copy of the sources with
# commits of its own, a first build dates everything by its commit, and an incremental build
# after a new commit dates everything by the new one. deb: the Debian package's members (control
# and data), and its files' modes, whatever the packager's umask. windows: the files of the zip
# and of shipped/, and the MSI's summary dates.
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

configure=(-DBUILD_TESTING=OFF)
targets=(all)
if [ "$kind" = windows ]; then
    configure+=(--toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release)
    targets+=(busdesk_msi)
else
    # The package's dates are what is checked, not its program: the core alone is built.
    configure+=(-DBUSDESK_WINDOW=OFF)
fi

# Every time in a list of "seconds name" lines is the expected one.
expect_times() {
    local what=$1 expected=$2 listing
    listing=$(cat)
    [ -n "$listing" ] || fail "$what: nothing to check"
    if awk -v t="$expected" '$1 != t' <<<"$listing" | grep .; then
        fail "$what: the files above are not dated $expected (the commit's date)"
    fi
}

check() {
    local date=$1 deb zip msi
    cmake --build "$build" --parallel 2 --target "${targets[@]}" >/dev/null
    rm -rf "$build"/*.deb "$build"/*.zip "$unpacked"
    # CPack in a time zone far from UTC, under a umask that leaves folders group-writable: no
    # date it writes may depend on the one, no mode in the package on the other.
    (cd "$build" && umask 002 && TZ=Pacific/Kiritimati cpack >/dev/null)
    if [ "$kind" = deb ]; then
        deb=$(ls "$build"/*.deb)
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
    else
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
    fi
    echo "dated $date: $kind"
}

# Even seconds: a zip keeps times to two seconds.
commit 1700000000
cmake -S "$copy" -B "$build" "${configure[@]}" >/dev/null
check 1700000000
commit 1800000000
check 1800000000
rm -rf "$work"
