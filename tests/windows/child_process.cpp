/*
 * Starts another copy of the running program and holds its process handle for as long as the
 * owning object lives. The arguments travel as one quoted command line with the program's own path
 * in front, and the child splits that line back into separate strings. The parent can poll the
 * exit code at any time, and destroying the object ends a child that is still running.
 */
#include "child_process.h"

#include <shellapi.h>

namespace busdesk::windows_tests {

namespace {

std::wstring thisProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A path that does not fit is cut and the returned length equals the buffer size, so only
        // a smaller length means a whole path. The buffer then doubles, 260 to 520, and the call
        // is repeated.
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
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
    // CreateProcessW may write into the command line it is given, so it gets this local,
    // modifiable string.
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
    // Termination only begins with TerminateProcess; the wait lets the child really end before the
    // handle is closed.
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
    // The strings are copied, program path first, before the block that holds them is freed.
    std::vector<std::wstring> arguments(split, split + count);
    ::LocalFree(split);
    return arguments;
}

std::string toUtf8(const std::wstring& wide) {
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                             nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                          length, nullptr, nullptr);
    return utf8;
}

std::wstring toWide(const std::string& utf8) {
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          length);
    return wide;
}

}  // namespace busdesk::windows_tests
