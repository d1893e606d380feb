#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace busdesk::core_win_tests {

// This test program started again as a child with `arguments` (the child's part chosen by the
// first of them), sharing the parent's console, so its output lands in the test's log. A child
// still running when its object goes is ended.
class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::wstring>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return process_ != nullptr; }
    HANDLE handle() const { return process_; }
    // The exit code once the child has ended; STILL_ACTIVE while it runs.
    DWORD exitCode() const;

  private:
    HANDLE process_ = nullptr;
};

// The arguments this program was started with, as Windows passed them (UTF-16).
std::vector<std::wstring> programArguments();

}  // namespace busdesk::core_win_tests
