#include "program_process.h"

#include <string>
#include <utility>

#include "form_window.h"
#include "user_input.h"

namespace {

// The shown form of the process whose id is the first of the pair, into the second.
BOOL CALLBACK findForm(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<std::pair<DWORD, HWND>*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->first && IsWindowVisible(window) &&
        user_input::classOf(window) == busdesk::win::kFormWindowClass) {
        search->second = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

ProgramProcess::ProgramProcess(const std::filesystem::path& exe) {
    std::wstring line = L"\"" + exe.wstring() + L"\"";
    const std::wstring folder = exe.parent_path().wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder.c_str(), &startup, &process_)) {
        CloseHandle(process_.hThread);
    }
}

ProgramProcess::~ProgramProcess() {
    if (process_.hProcess != nullptr) {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, INFINITE);
        }
        CloseHandle(process_.hProcess);
    }
}

HWND ProgramProcess::form() const {
    std::pair<DWORD, HWND> search{process_.dwProcessId, nullptr};
    user_input::waitUntil(
        [&] {
            EnumWindows(findForm, reinterpret_cast<LPARAM>(&search));
            return search.second != nullptr;
        },
        600);
    return search.second;
}

DWORD ProgramProcess::exitCode() const {
    WaitForSingleObject(process_.hProcess, 600'000);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}
