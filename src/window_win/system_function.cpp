#include "system_function.h"

#include <stdexcept>
#include <string>

#include "wide_text.h"

namespace busdesk::win {

namespace {

// System32 as the system names it; for a 32-bit program on 64-bit Windows, Windows reads it as
// SysWOW64.
std::wstring systemFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (length >= folder.size()) {
        folder.resize(length);
        length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    }
    folder.resize(length);
    return folder;
}

}  // namespace

FARPROC systemFunctionAddress(const wchar_t* dll, const char* function) {
    const std::wstring path = systemFolder() + L"\\" + dll;
    HMODULE module = LoadLibraryW(path.c_str());
    if (module == nullptr) {
        throw std::runtime_error("Windows' " + narrow(dll) + " cannot be loaded");
    }
    const FARPROC address = GetProcAddress(module, function);
    if (address == nullptr) {
        throw std::runtime_error("Windows' " + narrow(dll) + " has no " + function);
    }
    return address;
}

}  // namespace busdesk::win
