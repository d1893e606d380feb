#pragma once

#include <sys/types.h>

namespace busdesk {

// The system calls the files go through. The program uses the system's; tests put a layer in
// their place that fails on purpose, for faults that luck cannot produce.
class FileCalls {
  public:
    virtual ~FileCalls() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual int close(int fd);
    virtual ssize_t pread(int fd, void* buffer, size_t count, off_t offset);
    virtual ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset);
    virtual off_t size(int fd);  // -1 with errno on failure
    virtual int fdatasync(int fd);

    static FileCalls& system();
};

}  // namespace busdesk
