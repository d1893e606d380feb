#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "records/file_calls.h"

namespace busdesk {

// The permissions a file the program creates asks for, narrowed by the umask.
inline constexpr mode_t kNewFileMode = 0666;

// Whole reads and writes over the system's short ones, retried after signals. Failures come
// back as the code the user sees (see file_error.h) for the file `name`; 0 is success.

struct ReadOutcome {
    std::size_t got = 0;
    int failure = 0;  // "Read beyond end of file" when the file ended first
};
ReadOutcome readFully(FileCalls& calls, int fd, void* buffer, std::size_t count, off_t offset,
                      const std::string& name);

// "Disk full" when the system accepts no more bytes; the bytes written before stay.
int writeFully(FileCalls& calls, int fd, const void* buffer, std::size_t count, off_t offset,
               const std::string& name);

// Synchronises the file's data with the disk. A file of a kind that cannot be synchronised
// (EINVAL: a device such as /dev/full) has nothing to wait for.
int syncData(FileCalls& calls, int fd, const std::string& name);

}  // namespace busdesk
