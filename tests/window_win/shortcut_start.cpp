// Starts what a Start menu shortcut names, as a desk's user does, and checks it by its own
// process alone, never by a caption that another program's window may carry: the process runs
// the expected program file, its form comes up, and closed as a user closes it (WM_CLOSE, the
// window's close box) the process ends with code 0.
// Arguments: the shortcut, the program file it must start. Prints what failed; exit code 1.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <filesystem>

#include "program_process.h"

namespace {

int fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    return 1;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 3) {
        return fail("usage: busdesk_shortcut_start SHORTCUT PROGRAM");
    }
    const std::filesystem::path shortcut = arguments[1];
    const std::filesystem::path program = arguments[2];
    LocalFree(arguments);

    const ProgramProcess started(ProgramProcess::ThroughShortcut{}, shortcut);
    if (!started.started()) {
        return fail("the shortcut started no program");
    }
    if (!sameFile(started.image(), program)) {
        return fail("the shortcut started another program than the installed one");
    }
    const HWND form = started.form();
    if (form == nullptr) {
        return fail("the program started from the shortcut showed no window");
    }
    PostMessageW(form, WM_CLOSE, 0, 0);
    const DWORD code = started.exitCode();
    if (code == STILL_ACTIVE) {
        return fail("the program went on when its window was closed");
    }
    if (code != 0) {
        return fail("the program ended with a code other than 0 when its window was closed");
    }
    std::puts("started from its shortcut, its window shown, closed and ended");
    return 0;
}
