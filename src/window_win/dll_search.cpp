#include "dll_search.h"

#include <windows.h>

#include "system_function.h"

namespace busdesk::win {

void loadDllsFromSystem32Only() {
    // Asked of kernel32 by name, so that the program still starts where it is missing.
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const auto setDefaultDllDirectories = loadedFunction<SetDefaultDllDirectoriesFunction>(
        L"kernel32.dll", "SetDefaultDllDirectories");
    if (setDefaultDllDirectories != nullptr) {
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
}

}  // namespace busdesk::win
