/*
 * Starts a program as a child process, finds its form and waits for its end. Both constructors
 * finish in CreateProcessW, which fills process_; when the start fails its handle stays null, so
 * started() is to be checked before the other methods are used. The destructor ends a process that
 * is still running, so it does not outlive the object.
 */
#include "program_process.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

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
    // A form that is not yet visible is passed over, and a later poll by form() can still find it.
    if (process == search->first && IsWindowVisible(window) &&
        user_input::classOf(window) == busdesk::win::kFormWindowClass) {
        search->second = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

ProgramProcess::ProgramProcess(const std::filesystem::path& exe) {
    // The quotes keep a path with spaces as one argument. CreateProcessW may write into the
    // command line, so it needs a modifiable buffer.
    std::wstring line = L"\"" + exe.wstring() + L"\"";
    const std::wstring folder = exe.parent_path().wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder.c_str(), &startup, &process_)) {
        CloseHandle(process_.hThread);
    }
}

ProgramProcess::ProgramProcess(ThroughShortcut, const std::filesystem::path& shortcut) {
    // The shell's own reading of the shortcut, then the program started as it names it: its
    // target, with its arguments, in its working folder. (Wine's ShellExecuteEx on a shortcut
    // hands back no process to wait on.)
    std::wstring target(MAX_PATH, L'\0');
    std::wstring arguments(MAX_PATH, L'\0');
    std::wstring folder(MAX_PATH, L'\0');
    const bool read = [&] {
        if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
            return false;
        }
        IShellLinkW* link = nullptr;
        IPersistFile* file = nullptr;
        // Each step runs only if those before it succeeded, so link and file are used only once
        // set. GetPath is compared with S_OK because S_FALSE, which SUCCEEDED accepts, means that
        // there is no path.
        const bool ok =
            SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IShellLinkW, reinterpret_cast<void**>(&link))) &&
            SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
            SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ)) &&
            link->GetPath(target.data(), MAX_PATH, nullptr, 0) == S_OK &&
            SUCCEEDED(link->GetArguments(arguments.data(), MAX_PATH)) &&
            SUCCEEDED(link->GetWorkingDirectory(folder.data(), MAX_PATH));
        if (file != nullptr) {
            file->Release();
        }
        if (link != nullptr) {
            link->Release();
        }
        // Comes after both releases, since the interfaces must not be used once COM is closed.
        CoUninitialize();
        return ok;
    }();
    if (!read) {
        return;
    }
    // The buffers are MAX_PATH characters long; each is cut at its first null, or the padding
    // would end up inside the command line.
    target.resize(target.find(L'\0'));
    arguments.resize(arguments.find(L'\0'));
    folder.resize(folder.find(L'\0'));
    std::wstring line = L"\"" + target + L"\"";
    if (!arguments.empty()) {
        line += L" " + arguments;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // With no working folder in the shortcut, null makes the program start in this process's
    // current folder.
    if (CreateProcessW(target.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &process_)) {
        CloseHandle(process_.hThread);
    }
}

ProgramProcess::~ProgramProcess() {
    if (process_.hProcess != nullptr) {
        // A zero timeout only asks whether the process has ended. TerminateProcess returns before
        // the process is gone, hence the second wait.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, INFINITE);
        }
        CloseHandle(process_.hProcess);
    }
}

std::filesystem::path ProgramProcess::image() const {
    std::wstring name(MAX_PATH, L'\0');
    // Goes in as the buffer's capacity and comes back as the path's length without the null.
    auto size = static_cast<DWORD>(name.size());
    if (QueryFullProcessImageNameW(process_.hProcess, 0, name.data(), &size) == 0) {
        return {};
    }
    name.resize(size);
    return name;
}

HWND ProgramProcess::form() const {
    std::pair<DWORD, HWND> search{process_.dwProcessId, nullptr};
    user_input::waitUntil(
        [&] {
            // The windows are enumerated afresh at each poll, as the form may appear at any time.
            EnumWindows(findForm, reinterpret_cast<LPARAM>(&search));
            return search.second != nullptr;
        },
        600);
    return search.second;
}

DWORD ProgramProcess::exitCode() const {
    // The result needs no check: for a process still running after these milliseconds,
    // GetExitCodeProcess gives STILL_ACTIVE.
    WaitForSingleObject(process_.hProcess, 600'000);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}
