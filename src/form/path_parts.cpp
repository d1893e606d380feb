/*
 * Splits a path by its characters alone, without touching the disk: folderOf cuts at the index
 * that fileNameStart finds.
 */
#include "form/path_parts.h"

namespace busdesk::form {

namespace {

#ifdef _WIN32
constexpr std::string_view kFolderSeparators = "\\/";
#else
constexpr std::string_view kFolderSeparators = "/";
#endif

}  // namespace

std::size_t fileNameStart(std::string_view path) {
    const std::size_t folderEnd = path.find_last_of(kFolderSeparators);
    return folderEnd == std::string_view::npos ? 0 : folderEnd + 1;
}

std::string folderOf(std::string_view path) {
    const std::size_t start = fileNameStart(path);
    if (start == 0) {
        return {};
    }
    const std::string_view withSeparator = path.substr(0, start);
    const std::string_view without = withSeparator.substr(0, start - 1);
    // For "/desk/depot.dat" start is 6, which gives "/desk"; for "/depot.dat" it is 1 and nothing
    // would remain, so the slash stays.
    const bool isRoot = without.empty() || without.back() == ':';
    return std::string(isRoot ? withSeparator : without);
}

}  // namespace busdesk::form
