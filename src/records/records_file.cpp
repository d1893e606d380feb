#include "records/records_file.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "records/file_error.h"

namespace busdesk {

namespace {

constexpr std::int64_t kRecordBytes = kRecordSize;

// Holds the file's lock range for one operation. A file system without locks lets the
// operation go ahead unlocked.
class RangeLock {
  public:
    RangeLock(FileCalls& calls, NativeFile file, LockKind kind) : calls_(calls), file_(file) {
        const LockOutcome outcome = calls_.lock(file_, kind);
        if (outcome.kind == LockOutcome::Kind::Failed) {
            throw FileError(outcome.failure);
        }
        held_ = outcome.kind == LockOutcome::Kind::Locked;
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
    throwIfFailed(create ? calls_.createEmpty(name, CreateFor::ReadingAndWriting, opened)
                         : calls_.openForUpdate(name, opened));
    FileHandle file(calls_, opened);
    if (create) {
        // A new file, or one just emptied, is on the disk under its name before Create
        // reports success: a power cut must not bring back the old records, or lose the file
        // with every trip added to it later, each synchronised on its own.
        throwIfFailed(calls_.sync(file.native()));
        throwIfFailed(calls_.syncFolderOf(name));
    }
    file_ = std::move(file);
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
    const std::size_t room = static_cast<std::size_t>(kTripSlots - tripCount) * kRecordSize;
    // The slots are the records' own image, side by side, and one read fills them all. It asks
    // for one record more than the slots hold, which lands in `beyond` when the file has it:
    // that is how the load knows the file holds more whole records than the table took, with
    // no size asked for. The read's count says where the file ends; a partial record there is
    // left out.
    TRecordImage beyond;
    const ReadBuffer buffers[] = {
        {tripCount < kTripSlots ? table.slotBytes(tripCount + 1) : nullptr, room},
        {beyond.data(), beyond.size()}};
    const std::int64_t offset = position_ * kRecordBytes;
    Transfer read;
    {
        const RangeLock lock(calls_, file_.native(), LockKind::Shared);
        read = calls_.readUpTo(file_.native(), buffers, offset);
        // A count that ends inside a record is a torn tail at the file's end, or a device that
        // gave up part of the way and tells why only at the next read: reading the rest of that
        // record tells which. A device stops at the end of a page of 4,096 bytes, and no page
        // ends where a record does before byte 798,720, past any load's reach: a count of whole
        // records is the file's end.
        const std::size_t torn = read.done % kRecordSize;
        if (read.failure == 0 && torn != 0 && read.done < room + kRecordSize) {
            const ReadBuffer rest[] = {{beyond.data(), kRecordSize - torn}};
            read.failure =
                calls_.readUpTo(file_.native(), rest, offset + static_cast<std::int64_t>(read.done))
                    .failure;
        }
    }
    // A failing read keeps the records that arrived whole before it.
    const auto arrived = static_cast<std::int32_t>(std::min(read.done, room) / kRecordSize);
    tripCount += arrived;
    position_ += arrived;
    throwIfFailed(read.failure);
    return read.done >= room + kRecordSize;
}

}  // namespace busdesk
