#include "dll_search.h"

#include <windows.h>

namespace busdesk::win {

void loadDllsFromSystem32Only() {
    // Asked of kernel32 by name, so that the program still starts where it is missing.
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const FARPROC address =
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    // Through void (*)() so that the compiler accepts the change of type; the name fixes it.
    const auto setDefaultDllDirectories =
        reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void (*)()>(address));
    if (setDefaultDllDirectories != nullptr) {
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
}

}  // namespace busdesk::win
