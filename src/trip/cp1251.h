#pragma once

#include <cstddef>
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

// fromCp1251 without a string of its own: writes the UTF-8 of `bytes` at `out`, which has
// utf8Room(bytes.size()) bytes of room, and returns the end of what it wrote.
constexpr std::size_t utf8Room(std::size_t bytes) {
    return bytes * 3 + 1;  // at most three bytes each, and one written past the last
}
char* writeUtf8(std::string_view bytes, char* out);

}  // namespace busdesk
