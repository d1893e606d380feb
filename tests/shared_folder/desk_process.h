#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace busdesk::support {

// A desk as a process of its own (busdesk_shared_desk, or it under Wine), told what to do one
// line at a time on its input, answering on its output. It is killed when the object goes.
class DeskProcess {
  public:
    explicit DeskProcess(const std::vector<std::string>& command);
    ~DeskProcess();
    DeskProcess(const DeskProcess&) = delete;
    DeskProcess& operator=(const DeskProcess&) = delete;

    void tell(const std::string& line);
    // The desk's next line; nothing when it ended, or said nothing within `seconds`.
    std::optional<std::string> next(int seconds = 120);
    // Tells `line` and gives the answer.
    std::optional<std::string> ask(const std::string& line, int seconds = 120);

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

}  // namespace busdesk::support
