#pragma once

#include <string>
#include <string_view>

#include "records/utf16.h"

// The window speaks UTF-16 to Windows and UTF-8 to the commands. What it shows takes any text:
// a malformed part is shown as U+FFFD.
namespace busdesk::win {

inline std::wstring widen(std::string_view utf8) {
    return toUtf16(utf8, Malformed::Replace).value_or(std::wstring());
}

inline std::string narrow(std::wstring_view utf16) {
    return toUtf8(utf16, Malformed::Replace).value_or(std::string());
}

}  // namespace busdesk::win
