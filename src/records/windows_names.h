#pragma once

#include <string>

namespace busdesk {

// The UTF-8 file name `name` as CreateFileW takes it; false when it is not valid UTF-8. A path
// of MAX_PATH (260) characters or more works only in the form that skips Windows' own rewriting
// of names: the whole path after \\?\ (after \\?\UNC\ for a share). That form is taken as it
// is, so the rewriting is done first: the path made whole from the current folder, '/' turned
// into '\', "." and ".." resolved. A shorter name goes as the user gave it.
bool systemFileName(const std::string& name, std::wstring& wide);

}  // namespace busdesk
