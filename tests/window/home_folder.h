#pragma once

#include <QtGlobal>

#include <filesystem>

// Makes `folder` the user's home for the rest of the test program. With no Documents folder in
// it, the home stands for it: the file dialogs first start there.
inline void makeHome(const std::filesystem::path& folder) {
    qputenv("HOME", folder.string().c_str());
    qunsetenv("XDG_CONFIG_HOME");  // so that no user-dirs.dirs of the real user names a folder
}
