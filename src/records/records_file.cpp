#include "records/records_file.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "records/file_error.h"

namespace busdesk {

namespace {

constexpr std::int64_t kRecordBytes = kRecordSize;

// The most whole records of zeros at the end of a file that are taken for what interrupted
// adds left: each leaves one at most, which the next add writes over. A longer run of zeros,
// such as a file that only claims a size, is the file's own, and is not read through.
constexpr std::int64_t kMostZeroRecordsAtTheEnd = kTripSlots;

bool allZeros(const void* record) {
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    return std::all_of(bytes, bytes + kRecordSize, [](std::uint8_t byte) { return byte == 0; });
}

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
    NativeFile openedFolder = kNoFile;
    throwIfFailed(create
                      ? calls_.createEmpty(name, CreateFor::ReadingAndWriting, opened, openedFolder)
                      : calls_.openForUpdate(name, opened));
    FileHandle file(calls_, opened);
    const FileHandle folder(calls_, openedFolder);
    if (create) {
        // A new file, or one just emptied, is on the disk under its name before Create
        // reports success: a power cut must not bring back the old records, or lose the file
        // with every trip added to it later, each synchronised on its own.
        throwIfFailed(calls_.sync(file.native()));
        throwIfFailed(calls_.syncFolder(folder.native()));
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

std::int64_t RecordsFile::withoutZeroTail(std::int64_t whole) {
    const std::int64_t first = std::max<std::int64_t>(whole - kMostZeroRecordsAtTheEnd, 0);
    TRecordImage record;
    for (std::int64_t at = whole; at > first; --at) {
        const ReadBuffer buffer[] = {{record.data(), record.size()}};
        const Transfer read = calls_.readUpTo(file_.native(), buffer, (at - 1) * kRecordBytes);
        throwIfFailed(read.failure);
        if (read.done == kRecordSize && !allZeros(record.data())) {
            return at;
        }
    }
    return first == 0 ? 0 : whole;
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
    const std::int64_t slot = withoutZeroTail(wholeRecords());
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
    const auto fits = static_cast<std::int64_t>(room / kRecordSize);
    Transfer read;
    std::int64_t records = 0;  // whole records from the position on, as far as the read saw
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
        records = static_cast<std::int64_t>(read.done / kRecordSize);
        // Whole records of zeros at the end of the file are what an add left that the power
        // went in the middle of, where the file system kept the file's new size but not its
        // bytes (NTFS, XFS): no trip is all zeros, here or in the depots' existing program,
        // whose add, like this one, refuses empty fields. They are left out as a torn record
        // is, and the next add writes over them. Records of zeros with trips after them are
        // not this load's to judge: they load as they are.
        if (read.failure == 0 && records > 0 &&
            allZeros(records > fits ? beyond.data()
                                    : table.slotBytes(tripCount + static_cast<int>(records)))) {
            records = std::max<std::int64_t>(withoutZeroTail(wholeRecords()) - position_, 0);
        }
    }
    // A failing read keeps the records that arrived whole before it.
    const auto arrived = static_cast<std::int32_t>(std::min(records, fits));
    tripCount += arrived;
    position_ += arrived;
    throwIfFailed(read.failure);
    return records > fits;
}

}  // namespace busdesk
