/*
 * Finds the Documents folder and runs the system's open or save dialog through functions looked up
 * at first use. An offer is turned into wide strings and a request structure, and the dialog
 * writes the confirmed name into the same buffer that carried the offered one.
 */
#include "file_dialogs.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "system_function.h"
#include "wide_text.h"

namespace busdesk::win {

namespace {

// Long enough for any path the system takes, the longest names included.
constexpr std::size_t kNameCapacity = 32768;

// "Файл данных\0*.dat\0Все файлы\0*.*\0\0"
std::wstring filterText(const form::FileDialog& dialog) {
    // Built by appending, since the embedded nulls separate the entries and a further null ends
    // the list.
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

std::wstring documentsFolder() {
    static auto* const getKnownFolderPath =
        systemFunction<decltype(SHGetKnownFolderPath)>(L"shell32.dll", "SHGetKnownFolderPath");
    static auto* const freeTaskMemory =
        systemFunction<decltype(CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree");
    PWSTR path = nullptr;
    std::wstring folder;
    // On failure the path stays null and the folder empty. The path's memory is released either
    // way, as the system requires; CoTaskMemFree ignores null.
    if (SUCCEEDED(getKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) {
        folder = path;
    }
    freeTaskMemory(path);
    return folder;
}

std::optional<std::wstring> showFileDialog(HWND owner, const form::FileDialogOffer& offer) {
    const std::wstring filter = filterText(offer.dialog);
    const std::wstring title = widen(offer.title);
    std::vector<wchar_t> buffer(kNameCapacity, L'\0');
    const std::wstring offered = widen(offer.name);
    // Copies at most 32767 units into the zero-filled buffer, so a terminator remains even after a
    // name that was cut short.
    offered.copy(buffer.data(), std::min(offered.size(), kNameCapacity - 1));

    // The request holds bare pointers, so the filter, title, folder and buffer must stay alive and
    // unchanged until the dialog returns.
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = buffer.data();
    request.nMaxFile = static_cast<DWORD>(buffer.size());
    request.lpstrTitle = title.empty() ? nullptr : title.c_str();
    const std::wstring folder = widen(offer.folder);
    request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    // No default extension: the form decides what a name typed without one stands for, since
    // the systems' dialogs differ on it (Wine's open dialog never adds it).
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;

    static auto* const getSaveFileName =
        systemFunction<decltype(GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    static auto* const getOpenFileName =
        systemFunction<decltype(GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    const BOOL confirmed = offer.saves ? getSaveFileName(&request) : getOpenFileName(&request);
    // The dialog also returns zero when it fails, so an error is reported to the caller just like
    // a cancel.
    if (!confirmed) {
        return std::nullopt;
    }
    // Taken up to the first null, leaving the unused rest of the buffer behind.
    return std::wstring(buffer.data());
}

}  // namespace busdesk::win
