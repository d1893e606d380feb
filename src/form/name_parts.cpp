#include "form/name_parts.h"

#include <algorithm>

namespace busdesk::form {

namespace {

#ifdef _WIN32
constexpr std::string_view kSeparators = "\\/";
#else
constexpr std::string_view kSeparators = "/";
#endif

bool isSeparator(char c) {
    return kSeparators.find(c) != std::string_view::npos;
}

// The drive or the server a name starts with, before any folder: "C:", "\\server".
std::size_t rootNameLength(std::string_view name) {
#ifdef _WIN32
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.size() >= 2 && isLetter(name[0]) && name[1] == ':') {
        return 2;
    }
    if (name.size() > 2 && isSeparator(name[0]) && isSeparator(name[1]) && !isSeparator(name[2])) {
        return std::min(name.find_first_of(kSeparators, 2), name.size());
    }
#endif
    static_cast<void>(name);
    return 0;
}

// Where the own name starts: after the last slash, or after the drive or server.
std::size_t ownNameStart(std::string_view name) {
    const std::size_t root = rootNameLength(name);
    const std::size_t last = name.find_last_of(kSeparators);
    return last == std::string_view::npos || last < root ? root : last + 1;
}

}  // namespace

std::string_view ownName(std::string_view name) {
    return name.substr(ownNameStart(name));
}

std::string_view folderOf(std::string_view name) {
    // The root: the drive or server and the slashes right after it.
    std::size_t root = rootNameLength(name);
    while (root < name.size() && isSeparator(name[root])) {
        ++root;
    }
    std::size_t end = ownNameStart(name);
    while (end > root && isSeparator(name[end - 1])) {
        --end;
    }
    return name.substr(0, end);
}

}  // namespace busdesk::form
