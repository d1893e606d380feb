#pragma once

#include <string>

#include "records/file_calls.h"

namespace busdesk {

// The file operations on Windows: handles that share reading, writing and deleting with other
// programs, ReadFile and WriteFile at an offset, FlushFileBuffers, and LockFileEx on the same
// lock range as on Linux.
class WindowsFileCalls : public FileCalls {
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

// The code for Windows error `error`: the system's own, except that an invalid name counts as
// "Invalid filename" and both kinds of a full disk as "Disk full".
int fileCodeFromWindowsError(unsigned long error);

// The outcome of a failed LockFileEx: kCannotLock where the file system has no locks, the code
// of any other failure.
int lockFailureFromWindowsError(unsigned long error);

// `utf8` as the UTF-16 that Windows takes; false when it is not valid UTF-8.
bool toUtf16(const std::string& utf8, std::wstring& utf16);

}  // namespace busdesk
