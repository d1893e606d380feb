#include "records/records_file.h"

#include <algorithm>

#include "records/file_error.h"

namespace busdesk {

namespace {

constexpr std::int64_t kRecordBytes = kRecordSize;

// Holds the file's lock range for one operation. A file system without locks lets the
// operation go ahead unlocked.
class RangeLock {
  public:
    RangeLock(FileCalls& calls, NativeFile file, LockKind kind) : calls_(calls), file_(file) {
        const int outcome = calls_.lock(file_, kind);
        if (outcome != kCannotLock) {
            throwIfFailed(outcome);
            held_ = true;
        }
    }
    // Letting go of a lock this file holds fails only when the file itself has failed; the
    // system drops the lock when the file is closed, and a destructor has no one to tell.
    ~RangeLock() {
        if (held_) {
            calls_.unlock(file_);
        }
    }
    RangeLock(const RangeLock&) = delete;
    RangeLock& operator=(const RangeLock&) = delete;

  private:
    FileCalls& calls_;
    NativeFile file_;
    bool held_ = false;
};

}  // namespace

void RecordsFile::openWith(const std::string& name, bool create) {
    file_.reset();
    position_ = 0;
    NativeFile opened = kNoFile;
    throwIfFailed(create ? calls_.createEmpty(name, true, opened)
                         : calls_.openForUpdate(name, opened));
    file_ = FileHandle(calls_, opened);
}

void RecordsFile::create(const std::string& name) {
    openWith(name, true);
}

void RecordsFile::open(const std::string& name) {
    openWith(name, false);
}

std::int64_t RecordsFile::wholeRecords() {
    std::int64_t bytes = 0;
    throwIfFailed(calls_.size(file_.native(), bytes));
    return bytes / kRecordBytes;
}

void RecordsFile::append(const TTripRecord& trip) {
    if (!isOpen()) {
        throw FileError(file_code::kAccessDenied);
    }
    const RangeLock lock(calls_, file_.native(), LockKind::Exclusive);
    // A file deleted, or replaced by another renamed over it, would take the trip with it.
    bool named = false;
    throwIfFailed(calls_.stillHasName(file_.native(), named));
    if (!named) {
        throw FileError(file_code::kFileNotFound);
    }
    const std::int64_t slot = wholeRecords();
    const Transfer written =
        calls_.writeAt(file_.native(), &trip, sizeof trip, slot * kRecordBytes);
    throwIfFailed(written.failure);
    throwIfFailed(calls_.sync(file_.native()));
    position_ = slot + 1;
}

bool RecordsFile::load(TTripTable& table, std::int32_t& tripCount) {
    if (!isOpen()) {
        throw FileError(file_code::kFileNotOpen);
    }
    const RangeLock lock(calls_, file_.native(), LockKind::Shared);
    const std::int64_t available = std::max<std::int64_t>(wholeRecords() - position_, 0);
    const std::int64_t wanted = std::min<std::int64_t>(available, kTripSlots - tripCount);
    if (wanted == 0) {
        return available > 0;
    }

    // The slots are the records' own image, side by side: one read fills them all. A short
    // read means the file shrank or the device failed while loading; the records that arrived
    // whole are kept all the same.
    const Transfer read =
        calls_.readAt(file_.native(), table.slotBytes(tripCount + 1),
                      static_cast<std::size_t>(wanted) * kRecordSize, position_ * kRecordBytes);
    const auto arrived = static_cast<std::int32_t>(read.done / kRecordSize);
    tripCount += arrived;
    position_ += arrived;
    throwIfFailed(read.failure);
    return available > wanted;
}

}  // namespace busdesk
