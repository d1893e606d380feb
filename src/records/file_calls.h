#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace busdesk {

// An open file as the system names it: a descriptor on Linux, a handle on Windows.
using NativeFile = std::intptr_t;
inline constexpr NativeFile kNoFile = -1;

// What a file that createEmpty makes is open for: a results file is only written, a records
// file is read back as well.
enum class CreateFor { Writing, ReadingAndWriting };

enum class LockKind { Shared, Exclusive };

// What a transfer moved before it stopped, and why it stopped early (0: it did not).
struct Transfer {
    std::size_t done = 0;
    int failure = 0;
};

// One stretch of memory that a read fills.
struct ReadBuffer {
    void* bytes = nullptr;
    std::size_t count = 0;
};

// What a lock call came to. A file system that has no locks at all is not a failure: the desks
// go on without them, so it is an outcome of its own and never one of the failure codes.
struct LockOutcome {
    enum class Kind { Locked, NoLocks, Failed };

    Kind kind = Kind::Locked;
    int failure = 0;  // with Failed: the code the user sees

    static constexpr LockOutcome locked() { return {Kind::Locked, 0}; }
    static constexpr LockOutcome noLocks() { return {Kind::NoLocks, 0}; }
    static constexpr LockOutcome failedWith(int code) { return {Kind::Failed, code}; }

    bool operator==(const LockOutcome&) const = default;
};

// The byte range that every desk locks, in place of the records themselves: one byte far
// beyond the end of any records file. On Windows, and on the SMB shares that depots keep
// their files on, byte-range locks are mandatory: a lock over the records would make another
// program's reads and writes of them fail for as long as it is held. Nothing is ever stored
// at this offset, so the lock stops only other desks that ask for it.
inline constexpr std::int64_t kLockRangeStart = std::int64_t{1} << 62;
inline constexpr std::int64_t kLockRangeLength = 1;

// The file operations the core needs, in its own terms. Names are UTF-8. Every call that can
// fail returns the code the user sees (file_error.h), 0 on success. The program uses the
// system's; tests put a layer in its place that fails on purpose, for faults that luck cannot
// produce.
class FileCalls {
  public:
    virtual ~FileCalls() = default;

    // The existing file `name`, for reading and writing.
    virtual int openForUpdate(const std::string& name, NativeFile& file) = 0;
    // `name` created, or emptied when it exists, and `folder`: the folder whose entry names it,
    // for syncFolder. Through a symbolic link that is the folder of the file the link leads
    // to. The folder is found and opened before the file is touched, so nothing about it can
    // fail once the file is emptied. `folder` is kNoFile where it needs no sync of its own, or
    // may not be opened for one (a folder the user may write into but not list); both are
    // kNoFile on failure. Each is closed with close().
    virtual int createEmpty(const std::string& name, CreateFor use, NativeFile& file,
                            NativeFile& folder) = 0;

    // The bytes from `offset` on, into `buffers` one after another, in one read of the system
    // where it can: until every buffer is full or the file ends. The end of the file is not a
    // failure: `done` is then smaller than the buffers' sum, and counts the bytes the file held.
    // A failure keeps the bytes read before it counted. A device that fails part of the way may
    // give those bytes as a short count, and tell of the failure only at the next read.
    virtual Transfer readUpTo(NativeFile file, std::span<const ReadBuffer> buffers,
                              std::int64_t offset) = 0;
    // All `count` bytes at `offset`, or fewer with the failure: "Disk full" when the system
    // takes no more. The bytes written before a failure stay.
    virtual Transfer writeAt(NativeFile file, const void* buffer, std::size_t count,
                             std::int64_t offset) = 0;
    // Returns once the file's data is on the disk.
    virtual int sync(NativeFile file) = 0;
    // Returns once the entries of `folder`, from createEmpty, are on the disk: a file just
    // created is not found after a power cut until its folder has been synchronised too.
    // Nothing to do for kNoFile.
    virtual int syncFolder(NativeFile folder) = 0;

    // Locks the file's lock range (kLockRangeStart), waiting while another holder's lock
    // stands in the way.
    virtual LockOutcome lock(NativeFile file, LockKind kind) = 0;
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
