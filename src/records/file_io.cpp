/*
 * Repeats positioned reads and writes until the whole count is moved or a call fails, since the
 * system may move fewer bytes than asked. A count of 0 succeeds without a call.
 */
#include "records/file_io.h"

#include <cerrno>

#include "records/file_error.h"

namespace busdesk {

ReadOutcome readFully(FileCalls& calls, int fd, void* buffer, std::size_t count, off_t offset,
                      const std::string& name) {
    auto* bytes = static_cast<char*>(buffer);
    ReadOutcome outcome;
    while (outcome.got < count) {
        // If 100 bytes are wanted and 60 arrive, the next call asks for 40 at offset + 60.
        const ssize_t n = calls.pread(fd, bytes + outcome.got, count - outcome.got,
                                      offset + static_cast<off_t>(outcome.got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Zero means the end of the file and sets no errno, so errno is read only for a
            // negative result; bytes already counted in got stay.
            outcome.failure = n == 0 ? file_code::kReadBeyondEnd : fileCodeFromErrno(errno, name);
            break;
        }
        outcome.got += static_cast<std::size_t>(n);
    }
    return outcome;
}

int writeFully(FileCalls& calls, int fd, const void* buffer, std::size_t count, off_t offset,
               const std::string& name) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t written = 0;
    while (written < count) {
        const ssize_t n = calls.pwrite(fd, bytes + written, count - written,
                                       offset + static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return fileCodeFromErrno(errno, name);
        }
        // Without this exit a write that makes no progress would repeat forever.
        if (n == 0) {
            return file_code::kDiskFull;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

int syncData(FileCalls& calls, int fd, const std::string& name) {
    if (calls.fdatasync(fd) != 0 && errno != EINVAL) {
        return fileCodeFromErrno(errno, name);
    }
    return 0;
}

}  // namespace busdesk
