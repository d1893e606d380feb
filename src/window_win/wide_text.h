#pragma once

#include <string>
#include <string_view>

// The window speaks UTF-16 to Windows and UTF-8 to the commands.
namespace busdesk::win {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace busdesk::win
