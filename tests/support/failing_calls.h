#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "forwarding_calls.h"
#include "records/file_error.h"

namespace busdesk::support {

// The system's file operations, except those told to fail: a write that stops after a number
// of bytes, a read that ends early, an open, a sync, a folder's sync or a lock that fails.
class FailingCalls : public ForwardingCalls {
  public:
    std::optional<int> openFailure;
    std::optional<std::size_t> writeLimit;  // bytes that reach the file before writes fail
    int writeFailure = file_code::kDiskFull;
    std::optional<std::size_t> readLimit;  // bytes reads return before the file "ends"
    std::optional<int> readFailure;        // with readLimit: fail with this instead of ending
    bool readFailsLater = false;  // the read that meets readLimit ends short, the next one fails
    std::optional<int> syncFailure;
    std::optional<int> folderSyncFailure;
    int foldersSynced = 0;                   // the folder syncs asked for
    std::optional<LockOutcome> lockOutcome;  // in place of every lock call's own
    std::vector<LockKind> locksTaken;
    int unlocks = 0;

    int openForUpdate(const std::string& name, NativeFile& file) override {
        return openFailure ? *openFailure : real.openForUpdate(name, file);
    }
    int createEmpty(const std::string& name, CreateFor use, NativeFile& file,
                    NativeFile& folder) override {
        return openFailure ? *openFailure : real.createEmpty(name, use, file, folder);
    }
    Transfer readUpTo(NativeFile file, std::span<const ReadBuffer> buffers,
                      std::int64_t offset) override {
        if (!readLimit) {
            return account(readDone_, real.readUpTo(file, buffers, offset));
        }
        // The buffers cut to the bytes left before the limit.
        const std::size_t allowed = room(*readLimit, readDone_);
        if (allowed == 0 && readFailure && readFailsLater) {
            return {0, *readFailure};
        }
        std::vector<ReadBuffer> cut;
        std::size_t left = allowed;
        bool cutShort = false;
        for (const ReadBuffer& buffer : buffers) {
            cut.push_back({buffer.bytes, std::min(buffer.count, left)});
            cutShort = cutShort || cut.back().count < buffer.count;
            left -= cut.back().count;
        }
        Transfer read = account(readDone_, real.readUpTo(file, cut, offset));
        if (cutShort && read.failure == 0 && read.done == allowed && readFailure &&
            !readFailsLater) {
            read.failure = *readFailure;
        }
        return read;
    }
    Transfer writeAt(NativeFile file, const void* buffer, std::size_t count,
                     std::int64_t offset) override {
        if (!writeLimit || written_ + count <= *writeLimit) {
            return account(written_, real.writeAt(file, buffer, count, offset));
        }
        Transfer written =
            account(written_, real.writeAt(file, buffer, room(*writeLimit, written_), offset));
        if (written.failure == 0) {
            written.failure = writeFailure;
        }
        return written;
    }
    int sync(NativeFile file) override { return syncFailure ? *syncFailure : real.sync(file); }
    int syncFolder(NativeFile folder) override {
        ++foldersSynced;
        return folderSyncFailure ? *folderSyncFailure : real.syncFolder(folder);
    }
    LockOutcome lock(NativeFile file, LockKind kind) override {
        if (lockOutcome) {
            return *lockOutcome;
        }
        locksTaken.push_back(kind);
        return real.lock(file, kind);
    }
    int unlock(NativeFile file) override {
        ++unlocks;
        return real.unlock(file);
    }

  private:
    static std::size_t room(std::size_t limit, std::size_t done) {
        return limit > done ? limit - done : 0;
    }
    static Transfer account(std::size_t& total, Transfer transfer) {
        total += transfer.done;
        return transfer;
    }

    std::size_t readDone_ = 0;
    std::size_t written_ = 0;
};

}  // namespace busdesk::support
