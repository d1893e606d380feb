#pragma once

#include <algorithm>
#include <cerrno>
#include <optional>

#include "records/file_calls.h"

namespace busdesk::testing {

// The system's calls, except those told to fail: a write that stops after a number of bytes
// with an errno, a read that ends early, an open or sync that fails.
class FailingCalls : public FileCalls {
  public:
    std::optional<int> openError;
    std::optional<size_t> writeLimit;  // bytes that reach the file before writes fail
    int writeError = ENOSPC;
    std::optional<size_t> readLimit;  // bytes a read returns before the file "ends"
    std::optional<int> readError;     // with readLimit: fail with this errno instead of ending
    std::optional<int> syncError;

    int open(const char* path, int flags, mode_t mode) override {
        if (openError) {
            errno = *openError;
            return -1;
        }
        return FileCalls::open(path, flags, mode);
    }
    ssize_t pread(int fd, void* buffer, size_t count, off_t offset) override {
        if (readLimit) {
            if (readDone >= *readLimit) {
                if (readError) {
                    errno = *readError;
                    return -1;
                }
                return 0;
            }
            count = std::min(count, *readLimit - readDone);
        }
        const ssize_t n = FileCalls::pread(fd, buffer, count, offset);
        if (n > 0) {
            readDone += n;
        }
        return n;
    }
    ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override {
        if (!allowWrite(count)) {
            return -1;
        }
        return account(FileCalls::pwrite(fd, buffer, count, offset));
    }
    int fdatasync(int fd) override {
        if (syncError) {
            errno = *syncError;
            return -1;
        }
        return FileCalls::fdatasync(fd);
    }

  private:
    bool allowWrite(size_t& count) {
        if (!writeLimit) {
            return true;
        }
        if (written >= *writeLimit) {
            errno = writeError;
            return false;
        }
        count = std::min(count, *writeLimit - written);
        return true;
    }
    ssize_t account(ssize_t n) {
        if (n > 0) {
            written += n;
        }
        return n;
    }
    size_t readDone = 0;
    size_t written = 0;
};

}  // namespace busdesk::testing
