#include "system_function.h"

#include <stdexcept>
#include <string>

#include "commands/messages.h"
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
        throw std::runtime_error(message::systemDllMissing(narrow(dll)));
    }
    const FARPROC address = GetProcAddress(module, function);
    if (address == nullptr) {
        throw std::runtime_error(message::systemFunctionMissing(narrow(dll), function));
    }
    return address;
}

}  // namespace busdesk::win
