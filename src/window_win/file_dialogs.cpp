#include "file_dialogs.h"

#include <commdlg.h>

#include <vector>

#include "wide_text.h"

namespace busdesk::win {

namespace {

// Long enough for any path the system takes, the longest names included.
constexpr std::size_t kNameCapacity = 32768;

// "Файл данных\0*.dat\0Все файлы\0*.*\0\0"
std::wstring filterText(const form::FileDialog& dialog) {
    std::wstring filter;
    for (const form::FileFilter& each : dialog.filters) {
        filter += widen(each.name);
        filter += L'\0';
        filter += widen(each.pattern);
        filter += L'\0';
    }
    filter += L'\0';
    return filter;
}

// A name typed without an extension takes the default one, unless a file of that very name
// exists: then it is that file. The system's dialogs differ on this (Wine's open dialog never adds
// it), so the window decides, as the Linux window does.
std::wstring withDefaultExtension(const std::wstring& name, const std::wstring& extension) {
    const std::size_t folderEnd = name.find_last_of(L"\\/");
    const std::size_t fileStart = folderEnd == std::wstring::npos ? 0 : folderEnd + 1;
    const bool hasExtension = name.find(L'.', fileStart) != std::wstring::npos;
    if (hasExtension || extension.empty() ||
        GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return name;
    }
    return name + L'.' + extension;
}

}  // namespace

bool askFileName(HWND owner, FileDialogKind kind, const form::FileDialog& dialog,
                 const std::wstring& title, std::wstring& name) {
    const std::wstring filter = filterText(dialog);
    const std::wstring defaultExtension = widen(dialog.defaultExtension);
    std::vector<wchar_t> buffer(kNameCapacity, L'\0');
    name.copy(buffer.data(), std::min(name.size(), kNameCapacity - 1));

    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = buffer.data();
    request.nMaxFile = static_cast<DWORD>(buffer.size());
    request.lpstrTitle = title.empty() ? nullptr : title.c_str();
    request.lpstrDefExt = defaultExtension.c_str();
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;

    const BOOL confirmed =
        kind == FileDialogKind::Open ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request);
    if (!confirmed) {
        return false;
    }
    name = withDefaultExtension(buffer.data(), defaultExtension);
    return true;
}

}  // namespace busdesk::win
