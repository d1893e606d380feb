/*
 * Starts this same executable again with other arguments and looks after the process handle until
 * the object goes. The constructor builds a quoted command line from the program's own path, and
 * the child gets its arguments back as UTF-16 through programArguments.
 */
#include "child_process.h"

#include <shellapi.h>

namespace busdesk::core_win_tests {

namespace {

std::wstring thisProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer's size means the path was cut, so the buffer is doubled and
        // the call repeated.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// Quoted as the C runtime splits a command line; the arguments used here hold no quotes.
std::wstring commandLine(const std::vector<std::wstring>& arguments) {
    std::wstring line = L"\"" + thisProgram() + L"\"";
    for (const std::wstring& argument : arguments) {
        line += L" \"" + argument + L"\"";
    }
    return line;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::wstring>& arguments) {
    // CreateProcessW may write into the command line, so it needs a buffer of its own. On failure
    // process_ stays null, which started() reports.
    std::wstring line = commandLine(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &process)) {
        ::CloseHandle(process.hThread);
        process_ = process.hProcess;
    }
}

ChildProcess::~ChildProcess() {
    if (process_ == nullptr) {
        return;
    }
    // Waits after ending the child, because termination is only requested and the child may still
    // hold files open.
    if (exitCode() == STILL_ACTIVE) {
        ::TerminateProcess(process_, 1);
        ::WaitForSingleObject(process_, INFINITE);
    }
    ::CloseHandle(process_);
}

DWORD ChildProcess::exitCode() const {
    DWORD code = 0;
    if (!::GetExitCodeProcess(process_, &code)) {
        return STILL_ACTIVE;
    }
    return code;
}

std::vector<std::wstring> programArguments() {
    int count = 0;
    LPWSTR* split = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // Copied before the block holding all the strings is freed. The first element is the program
    // itself.
    std::vector<std::wstring> arguments(split, split + count);
    ::LocalFree(split);
    return arguments;
}

}  // namespace busdesk::core_win_tests
