#pragma once

#include <string>
#include <string_view>

namespace busdesk {

// Windows-1251, the one-byte code page of the records and results files.
// The window speaks UTF-8; everything stored or compared is one byte per character.

// Each character of `utf8` becomes one byte. A character the code page has no byte for, and
// each byte of a malformed UTF-8 sequence, becomes '?'.
std::string toCp1251(std::string_view utf8);

// Each byte becomes one character, so that toCp1251(fromCp1251(b)) == b for every byte string.
// 0x98, which the code page leaves undefined, becomes U+0098 as on Windows.
std::string fromCp1251(std::string_view bytes);

}  // namespace busdesk
