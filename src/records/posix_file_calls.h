#pragma once

#include <string>

#include "records/file_calls.h"

namespace busdesk {

// The file operations on Linux: descriptors, pread and pwrite, fdatasync, and open file
// description locks.
class PosixFileCalls : public FileCalls {
  public:
    int openForUpdate(const std::string& name, NativeFile& file) override;
    int createEmpty(const std::string& name, bool forReading, NativeFile& file) override;
    Transfer readAt(NativeFile file, void* buffer, std::size_t count, std::int64_t offset) override;
    Transfer writeAt(NativeFile file, const void* buffer, std::size_t count,
                     std::int64_t offset) override;
    int sync(NativeFile file) override;
    int size(NativeFile file, std::int64_t& bytes) override;
    int lock(NativeFile file, LockKind kind) override;
    int unlock(NativeFile file) override;
    int stillHasName(NativeFile file, bool& named) override;
    int close(NativeFile file) override;
};

// The code for errno `error` from opening `name`: ENOENT is "File not found" when the file's
// folder exists and "Invalid filename" when it does not.
int openFailureFromErrno(int error, const std::string& name);

// The code for errno `error` from any call on a file already open.
int fileCodeFromErrno(int error);

// The outcome of a failed lock call: kCannotLock for a file system that has no locks (ENOLCK,
// EOPNOTSUPP, EINVAL), the code of any other failure.
int lockFailureFromErrno(int error);

}  // namespace busdesk
