#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8, the text of the window and the commands, read and written a character at a time.
namespace busdesk {

// The character that starts at `pos`, with `pos` moved past it; nothing, with `pos` moved on by
// one byte, where the bytes there encode no character (overlong, a surrogate, cut short).
std::optional<char32_t> nextCodePoint(std::string_view utf8, std::size_t& pos);

void appendUtf8(std::string& out, char32_t code);

}  // namespace busdesk
