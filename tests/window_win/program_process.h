#pragma once

#include <windows.h>

#include <filesystem>

// busdesk.exe started as a desk starts it, in its own folder, as a process of its own; ended
// when the test is done with it, if it has not ended of itself.
class ProgramProcess {
  public:
    explicit ProgramProcess(const std::filesystem::path& exe);
    // Started through a shortcut, as the Start menu starts it: the shell reads the shortcut's
    // target, arguments and working folder, and the program starts as they say.
    struct ThroughShortcut {};
    ProgramProcess(ThroughShortcut, const std::filesystem::path& shortcut);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool started() const { return process_.hProcess != nullptr; }
    DWORD id() const { return process_.dwProcessId; }
    // The program file the process runs.
    std::filesystem::path image() const;

    // Its window, found by the form's class among the windows of this process once shown; null
    // if none comes up within ten minutes (the emulated PC's software CPU, loaded, is slow).
    HWND form() const;

    // The exit code once the program has ended, or STILL_ACTIVE if it has not within ten minutes.
    DWORD exitCode() const;

  private:
    PROCESS_INFORMATION process_{};
};
