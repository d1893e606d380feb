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
    name = buffer.data();
    return true;
}

}  // namespace busdesk::win
