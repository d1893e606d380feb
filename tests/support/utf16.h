#pragma once

// UTF-8 and the UTF-16 of the Windows API, for the tests of the Windows build: the program's
// own conversion, taking any text.

#include <string>
#include <string_view>

#include "records/utf16.h"

namespace busdesk::support {

inline std::string toUtf8(std::wstring_view wide) {
    return busdesk::toUtf8(wide, Malformed::Replace).value_or(std::string());
}

inline std::wstring toWide(std::string_view utf8) {
    return toUtf16(utf8, Malformed::Replace).value_or(std::wstring());
}

}  // namespace busdesk::support
