#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace busdesk {

// An open file as the system names it: a descriptor on Linux, a handle on Windows.
using NativeFile = std::intptr_t;
inline constexpr NativeFile kNoFile = -1;

enum class LockKind { Shared, Exclusive };

// What a transfer moved before it stopped, and why it stopped early (0: it did not).
struct Transfer {
    std::size_t done = 0;
    int failure = 0;
};

// The byte range that every desk locks, in place of the records themselves: one byte far
// beyond the end of any records file. On Windows, and on the SMB shares that depots keep
// their files on, byte-range locks are mandatory: a lock over the records would make another
// program's reads and writes of them fail for as long as it is held. Nothing is ever stored
// at this offset, so the lock stops only other desks that ask for it.
inline constexpr std::int64_t kLockRangeStart = std::int64_t{1} << 62;
inline constexpr std::int64_t kLockRangeLength = 1;

// What a lock call returns when the file system cannot lock at all; never a failure code.
inline constexpr int kCannotLock = -1;

// The file operations the core needs, in its own terms. Names are UTF-8. Every call that can
// fail returns the code the user sees (file_error.h), 0 on success. The program uses the
// system's; tests put a layer in its place that fails on purpose, for faults that luck cannot
// produce.
class FileCalls {
  public:
    virtual ~FileCalls() = default;

    // The existing file `name`, for reading and writing.
    virtual int openForUpdate(const std::string& name, NativeFile& file) = 0;
    // `name` created, or emptied when it exists; for reading too when `forReading`.
    virtual int createEmpty(const std::string& name, bool forReading, NativeFile& file) = 0;

    // All `count` bytes at `offset`, or fewer with the failure: "Read beyond end of file" when
    // the file ended first.
    virtual Transfer readAt(NativeFile file, void* buffer, std::size_t count,
                            std::int64_t offset) = 0;
    // All `count` bytes at `offset`, or fewer with the failure: "Disk full" when the system
    // takes no more. The bytes written before a failure stay.
    virtual Transfer writeAt(NativeFile file, const void* buffer, std::size_t count,
                             std::int64_t offset) = 0;
    // Returns once the file's data is on the disk.
    virtual int sync(NativeFile file) = 0;
    virtual int size(NativeFile file, std::int64_t& bytes) = 0;

    // Locks the file's lock range (kLockRangeStart), waiting while another holder's lock
    // stands in the way; kCannotLock when the file system has no locks.
    virtual int lock(NativeFile file, LockKind kind) = 0;
    virtual int unlock(NativeFile file) = 0;

    // Whether the open file can still be reached by a name: it is not when it was deleted,
    // or another file was renamed over it, since it was opened.
    virtual int stillHasName(NativeFile file, bool& named) = 0;

    // Closes the file, reporting what the system says (a network file system may only tell
    // of a failed write then).
    virtual int close(NativeFile file) = 0;

    // The implementation for this system.
    static FileCalls& system();
};

}  // namespace busdesk
