#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The form's names are UTF-8 on every system; std::filesystem::path takes a plain string in the
// system's own encoding, which on Windows is its ANSI code page, so they cross as char8_t.
namespace busdesk::form {

inline std::filesystem::path utf8Path(std::string_view name) {
    return std::u8string(name.begin(), name.end());
}

inline std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace busdesk::form
