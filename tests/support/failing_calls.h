#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "forwarding_calls.h"
#include "records/file_error.h"

namespace busdesk::support {

// The system's file operations, except those told to fail: a write that stops after a number
// of bytes, a read that ends early, an open, a sync or a lock that fails.
class FailingCalls : public ForwardingCalls {
  public:
    std::optional<int> openFailure;
    std::optional<std::size_t> writeLimit;  // bytes that reach the file before writes fail
    int writeFailure = file_code::kDiskFull;
    std::optional<std::size_t> readLimit;  // bytes reads return before the file "ends"
    std::optional<int> readFailure;        // with readLimit: fail with this instead of ending
    std::optional<int> syncFailure;
    std::optional<int> lockOutcome;  // kCannotLock, or a failure code
    std::vector<LockKind> locksTaken;
    int unlocks = 0;

    int openForUpdate(const std::string& name, NativeFile& file) override {
        return openFailure ? *openFailure : real.openForUpdate(name, file);
    }
    int createEmpty(const std::string& name, bool forReading, NativeFile& file) override {
        return openFailure ? *openFailure : real.createEmpty(name, forReading, file);
    }
    Transfer readAt(NativeFile file, void* buffer, std::size_t count,
                    std::int64_t offset) override {
        if (!readLimit || readDone_ + count <= *readLimit) {
            return account(readDone_, real.readAt(file, buffer, count, offset));
        }
        Transfer read =
            account(readDone_, real.readAt(file, buffer, room(*readLimit, readDone_), offset));
        if (read.failure == 0) {
            read.failure = readFailure.value_or(file_code::kReadBeyondEnd);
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
    int lock(NativeFile file, LockKind kind) override {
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
