#pragma once

#include <string>
#include <string_view>

namespace busdesk::form {

// The title the message and error boxes carry: the program file's name without its folder, cut
// at its first full stop, with every letter after the first in lower case ("PROGRAM.EXE" gives
// "Program", "busdesk" gives "busdesk"). UTF-8 in and out; Latin and Cyrillic letters are
// lowered.
std::string applicationTitle(std::string_view programPath);

}  // namespace busdesk::form
