/*
 * Forwards file operations to the matching POSIX calls and leaves errno for the caller to read
 * when a result is -1.
 */
#include "records/file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace busdesk {

int FileCalls::open(const char* path, int flags, mode_t mode) {
    // O_CLOEXEC, added whatever the caller's flags, keeps the descriptor from passing to programs
    // started through exec.
    return ::open(path, flags | O_CLOEXEC, mode);
}

int FileCalls::close(int fd) {
    return ::close(fd);
}

ssize_t FileCalls::pread(int fd, void* buffer, size_t count, off_t offset) {
    return ::pread(fd, buffer, count, offset);
}

ssize_t FileCalls::pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    return ::pwrite(fd, buffer, count, offset);
}

off_t FileCalls::size(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return -1;
    }
    return info.st_size;
}

int FileCalls::fdatasync(int fd) {
    return ::fdatasync(fd);
}

FileCalls& FileCalls::system() {
    // Built on the first call and shared by later ones.
    static FileCalls calls;
    return calls;
}

}  // namespace busdesk
