#pragma once

#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace busdesk::support {

// Holds every child at the start until fire(): a pipe whose writing end only the parent
// keeps, so that closing it wakes every reader at once.
class StartingGun {
  public:
    StartingGun() {
        if (::pipe(fds_) != 0) {
            throw std::runtime_error("pipe failed");
        }
    }
    ~StartingGun() {
        closeEnd(fds_[0]);
        closeEnd(fds_[1]);
    }
    StartingGun(const StartingGun&) = delete;
    StartingGun& operator=(const StartingGun&) = delete;

    void waitInChild() {
        closeEnd(fds_[1]);
        char ignored = 0;
        while (::read(fds_[0], &ignored, 1) < 0 && errno == EINTR) {
        }
    }
    void fire() { closeEnd(fds_[1]); }

  private:
    static void closeEnd(int& fd) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    int fds_[2] = {-1, -1};
};

}  // namespace busdesk::support
