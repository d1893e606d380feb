#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace busdesk::form {

// Where the file's own name starts in `path`: just after its last folder separator, or at 0
// when it names no folder. Windows takes either slash; elsewhere only '/' separates.
std::size_t fileNameStart(std::string_view path);

// The folder `path` names its file in, without a separator at its end unless it is the root
// ("/", "C:\"); empty when it names no folder.
std::string folderOf(std::string_view path);

}  // namespace busdesk::form
