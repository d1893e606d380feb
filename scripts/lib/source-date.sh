# Exports SOURCE_DATE_EPOCH, the one time every build writes into what it makes (rcc's resource
# dates, the packages' file times), so that one commit builds to the same bytes at any hour. It
# is the last commit's date; in a source tree without git (an unpacked tarball), the date of
# the changelog's newest entry, as Debian's own builds take it. A value already set is kept.
# Usage: source it from the repository's root.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if [ -e .git ] && SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) &&
        [ -n "$SOURCE_DATE_EPOCH" ]; then
        :
    else
        SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' packaging/debian/changelog |
            head -n 1)" +%s)
    fi
    export SOURCE_DATE_EPOCH
fi
