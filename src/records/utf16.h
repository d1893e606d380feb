#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8, the program's text, and UTF-16, the Windows API's. Built for Windows only.
namespace busdesk {

// What a conversion does with bytes, or UTF-16 units, that encode no character.
enum class Malformed {
    Refuse,   // nothing comes out: a file name must name exactly what was given
    Replace,  // each becomes U+FFFD: text shown to the operator
};

// Nothing when `utf8` is malformed and `malformed` is Refuse.
std::optional<std::wstring> toUtf16(std::string_view utf8, Malformed malformed);
std::optional<std::string> toUtf8(std::wstring_view utf16, Malformed malformed);

}  // namespace busdesk
