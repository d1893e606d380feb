/*
 * Runs a function in a forked child and carries what it says back to the parent through a pipe, as
 * pairs of key and value. In the child, a Reporter writes each pair; in the parent, readLine turns
 * the bytes back into pairs and appends them to the report. waitFor reads only as far as a given
 * key, while finish drains the pipe, reaps the child and hands the report over with its exit
 * status.
 */
#include "child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <utility>

namespace busdesk::support {

namespace {

void writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ::_exit(3);  // the parent is gone: nobody is listening
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The length goes first, in the machine's own byte order, which suits two copies of one process:
// "added" travels as 4 bytes holding 5, then 5 bytes. An empty value is just a length of 0.
void writeString(int fd, const std::string& text) {
    const auto size = static_cast<std::uint32_t>(text.size());
    writeAll(fd, &size, sizeof size);
    writeAll(fd, text.data(), text.size());
}

// Reads exactly `size` bytes; false at the end of the pipe (a killed child may stop mid-line).
bool readAll(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readString(int fd, std::string& text) {
    std::uint32_t size = 0;
    if (!readAll(fd, &size, sizeof size)) {
        return false;
    }
    text.resize(size);
    return readAll(fd, text.data(), size);
}

}  // namespace

void Reporter::say(const std::string& key, const std::string& value) {
    writeString(fd_, key);
    writeString(fd_, value);
}

std::string ChildReport::operator[](const std::string& key) const {
    std::string value;
    for (const auto& [k, v] : lines) {
        if (k == key) {
            value = v;
        }
    }
    return value;
}

std::vector<std::string> ChildReport::all(const std::string& key) const {
    std::vector<std::string> values;
    for (const auto& [k, v] : lines) {
        if (k == key) {
            values.push_back(v);
        }
    }
    return values;
}

// Exit codes 2 (an exception left the body) and 3 (a write to the pipe failed) both count as not
// normal.
bool ChildReport::exitedNormally() const {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ChildReport::killed() const {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

ChildProcess::ChildProcess(const std::function<void(Reporter&)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    // The child never leaves this block, so it does not return into the caller's code.
    if (pid_ == 0) {
        ::close(fds[0]);
        Reporter reporter(fds[1]);
        try {
            body(reporter);
        } catch (const std::exception& e) {
            reporter.say("exception", e.what());
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's copy of the write end must be closed by now, or reads here would never see the
    // end of the pipe.
    readFd_ = fds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill();
        finish();
    }
}

// The guard matters: a pid of -1 would send the signal to every process we may signal.
void ChildProcess::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
    }
}

// One line more into the report; false at the end of the pipe, or when no line began within
// `timeoutMs` (-1: no limit).
bool ChildProcess::readLine(int timeoutMs) {
    if (readFd_ < 0) {
        return false;
    }
    pollfd ready{.fd = readFd_, .events = POLLIN, .revents = 0};
    int polled = 0;
    // The timeout covers only the wait for a line to begin, and starts afresh after an
    // interrupting signal.
    while ((polled = ::poll(&ready, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    std::string key;
    std::string value;
    if (polled <= 0 || !readString(readFd_, key) || !readString(readFd_, value)) {
        return false;
    }
    report_.lines.emplace_back(std::move(key), std::move(value));
    return true;
}

// Lines read earlier are not searched again, so three calls for "added" wait for three separate
// adds.
std::optional<std::string> ChildProcess::waitFor(const std::string& key) {
    constexpr int kQuietestChildMs = 60'000;
    while (readLine(kQuietestChildMs)) {
        if (report_.lines.back().first == key) {
            return report_.lines.back().second;
        }
    }
    return std::nullopt;
}

ChildReport ChildProcess::finish() {
    // Drain before waiting: a child blocked on a full pipe would never exit.
    while (readLine(-1)) {
    }
    if (readFd_ >= 0) {
        ::close(readFd_);
        readFd_ = -1;
    }
    while (::waitpid(pid_, &report_.status, 0) < 0 && errno == EINTR) {
    }
    // Tells the destructor that there is nothing left to kill or reap.
    pid_ = -1;
    return std::exchange(report_, ChildReport{});
}

}  // namespace busdesk::support
