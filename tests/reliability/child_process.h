#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace busdesk::support {

// What a child tells its parent: lines of a key and a value, in the order said.
class Reporter {
  public:
    explicit Reporter(int fd) : fd_(fd) {}
    void say(const std::string& key, const std::string& value);
    // The child could not arrange the fault; the parent skips the test with this reason.
    void skip(const std::string& reason) { say("skip", reason); }

  private:
    int fd_;
};

struct ChildReport {
    std::vector<std::pair<std::string, std::string>> lines;
    int status = 0;  // as waitpid gives it

    // The last value said under `key`, or "" when none was.
    std::string operator[](const std::string& key) const;
    std::vector<std::string> all(const std::string& key) const;
    bool exitedNormally() const;
    bool killed() const;
};

// A forked copy of the test that runs `body` and reports back through a pipe. The child leaves
// with _exit, so neither the test framework's nor the sanitizers' exit work runs in it twice.
// Faults that need other rights, limits or mounts are arranged there, away from the test.
class ChildProcess {
  public:
    explicit ChildProcess(const std::function<void(Reporter&)>& body);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void kill();  // SIGKILL, at once
    pid_t pid() const { return pid_; }
    // Reads what the child says until it says `key`, and gives that value: the child is known
    // to have come that far. Nothing when it ended first, or said nothing for a minute. What
    // was read stays in the report that finish() gives.
    std::optional<std::string> waitFor(const std::string& key);
    // Reads everything the child said until it ends, then reaps it.
    ChildReport finish();

  private:
    bool readLine(int timeoutMs);

    pid_t pid_ = -1;
    int readFd_ = -1;
    ChildReport report_;
};

inline ChildReport runInChild(const std::function<void(Reporter&)>& body) {
    return ChildProcess(body).finish();
}

}  // namespace busdesk::support
