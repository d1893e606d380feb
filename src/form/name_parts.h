#pragma once

#include <string_view>

// The parts of a file name as the system takes them: Windows takes either slash between
// folders and a drive ("C:") or a server ("\\server") before them; elsewhere only "/" parts a
// name, and a backslash is part of one. Names are UTF-8, whose many-byte characters never hold a
// slash's byte, so they are parted byte by byte. Parted here rather than by std::filesystem,
// whose code brings the C++ library's whole locale into the Windows program, which Wine then
// reads in before the program starts.
namespace busdesk::form {

// The name after its folder: "depot.dat" of "/desk/depot.dat"; empty after a closing slash.
std::string_view ownName(std::string_view name);

// The folder the name is in, without the slashes before the own name unless they are the root:
// "/desk" of "/desk/depot.dat", "/" of "/depot.dat", "C:\" of "C:\depot.dat", "" of "depot".
std::string_view folderOf(std::string_view name);

}  // namespace busdesk::form
