#include "records/records_file.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "records/file_error.h"

namespace busdesk {

namespace {

constexpr std::int64_t kRecordBytes = kRecordSize;

// How far a read goes past the records the table has room for: zeros that interrupted adds
// left there (each leaves one at most) are told from zeros with a trip after them, and
// whether the file holds more trips than fit is known.
constexpr std::int64_t kRecordsReadPastTheRoom = kTripSlots + 1;

bool allZeros(std::span<const std::uint8_t> record) {
    return std::all_of(record.begin(), record.end(), [](std::uint8_t byte) { return byte == 0; });
}

std::span<const std::uint8_t, kRecordSize> recordAt(const std::uint8_t* bytes, std::int64_t index) {
    return std::span<const std::uint8_t, kRecordSize>(
        bytes + static_cast<std::size_t>(index) * kRecordSize, kRecordSize);
}

}  // namespace

// The records after the position, as one read found them.
struct RecordsFile::Rest {
    const std::uint8_t* bytes = nullptr;  // what the read gave, the last known record first
    std::int64_t first = 0;               // the index in `bytes` of the first record after it
    std::int64_t records = 0;             // whole records after the position to take in
    bool changed = false;                 // not the file the position belongs to
    int failure = 0;                      // what stopped the read, after `records`
};

// Holds the file's lock range for one operation. A file system without locks lets the
// operation go ahead unlocked. A lock that cannot be let go would stop every other desk for as
// long as this one runs: the file is closed then, which makes the system (or a shared folder's
// server) drop it, and opened again.
class RecordsFile::RangeLock {
  public:
    RangeLock(RecordsFile& records, LockKind kind) : records_(records) {
        const LockOutcome outcome = records_.calls_.lock(records_.file_.native(), kind);
        if (outcome.kind == LockOutcome::Kind::Failed) {
            throw FileError(outcome.failure);
        }
        held_ = outcome.kind == LockOutcome::Kind::Locked;
    }
    // Reached only when a failure is already on its way out: that one is told, not this.
    ~RangeLock() { release(); }
    RangeLock(const RangeLock&) = delete;
    RangeLock& operator=(const RangeLock&) = delete;

    // The unlock's failure, after the file was closed and opened again; 0 when all went well.
    int release() {
        if (!held_) {
            return 0;
        }
        held_ = false;
        const int failure = records_.calls_.unlock(records_.file_.native());
        if (failure != 0) {
            records_.reopen();
        }
        return failure;
    }

  private:
    RecordsFile& records_;
    bool held_ = false;
};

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
    name_ = name;
}

void RecordsFile::create(const std::string& name) {
    openWith(name, true);
}

void RecordsFile::open(const std::string& name) {
    openWith(name, false);
}

// The same file by its name, with the position kept; with no file current when it cannot be
// opened.
void RecordsFile::reopen() noexcept {
    file_.reset();
    NativeFile opened = kNoFile;
    if (calls_.openForUpdate(name_, opened) == 0) {
        file_ = FileHandle(calls_, opened);
    }
}

RecordsFile::Rest RecordsFile::readOn(std::int32_t room, bool sureOfTheEnd) {
    Rest rest;
    bool named = false;
    throwIfFailed(calls_.stillHasName(file_.native(), named));
    if (!named) {
        rest.changed = true;
        return rest;
    }
    // One read: the last record this desk knows, then every record the table has room for
    // after it, and more.
    rest.first = position_ > 0 ? 1 : 0;
    const auto wanted = static_cast<std::size_t>(rest.first + room + kRecordsReadPastTheRoom);
    // Kept from one read to the next: a buffer this size, made anew, would cost more in the
    // system's pages than the read itself.
    const std::size_t asked = wanted * kRecordSize;
    // Left unfilled: only the bytes the read gives are looked at.
    if (bufferSize_ < asked) {
        buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(asked);
        bufferSize_ = asked;
    }
    rest.bytes = buffer_.get();
    const std::int64_t from = (position_ - rest.first) * kRecordBytes;
    const ReadBuffer buffer[] = {{buffer_.get(), asked}};
    const Transfer read = calls_.readUpTo(file_.native(), buffer, from);
    rest.failure = read.failure;
    const bool full = read.failure == 0 && read.done == asked;
    // Fewer bytes than asked is the end of the file, or a device that gave up part of the way
    // and tells why only at the next read. That next read is made where it matters: when the
    // count ends inside a record, which is then a torn tail or that failure, and for an add,
    // which writes where the file ends.
    if (read.failure == 0 && !full && (read.done % kRecordSize != 0 || sureOfTheEnd)) {
        TRecordImage beyond;
        const ReadBuffer next[] = {{beyond.data(), kRecordSize - read.done % kRecordSize}};
        rest.failure =
            calls_.readUpTo(file_.native(), next, from + static_cast<std::int64_t>(read.done))
                .failure;
    }
    const auto whole = static_cast<std::int64_t>(read.done / kRecordSize);
    if (rest.first == 1) {
        if (whole == 0) {
            // Shorter than the position: emptied or cut; a failure says nothing yet.
            rest.changed = rest.failure == 0;
            return rest;
        }
        if (!std::ranges::equal(recordAt(rest.bytes, 0), lastKnown_)) {
            rest.changed = true;
            return rest;
        }
    }
    rest.records = whole - rest.first;
    // Whole records of zeros at the end are what an add left that the power went in the
    // middle of, where the file system kept the file's new size but not its bytes (NTFS,
    // XFS): no trip is all zeros, here or in the depots' existing program, whose add, like
    // this one, refuses empty fields. They are left out as a torn record is, and the next add
    // writes over them; nothing but zeros is ever written over. Records of zeros with trips
    // after them load as they are.
    while (rest.records > 0 && allZeros(recordAt(rest.bytes, rest.first + rest.records - 1))) {
        --rest.records;
    }
    return rest;
}

TakenIn RecordsFile::takeIn(const Rest& rest, TTripTable& table, std::int32_t& tripCount) {
    const std::int64_t room = kTripSlots - tripCount;
    const std::int64_t taken = std::min(rest.records, room);
    if (taken > 0) {
        // A trip record is its 780-byte image (trip_record.h), and the slots lie side by side:
        // the records go in as one copy.
        std::memcpy(table.slotBytes(tripCount + 1), recordAt(rest.bytes, rest.first).data(),
                    static_cast<std::size_t>(taken) * kRecordSize);
        tripCount += static_cast<std::int32_t>(taken);
        const auto last = recordAt(rest.bytes, rest.first + taken - 1);
        std::memcpy(lastKnown_.data(), last.data(), kRecordSize);
    }
    position_ += taken;
    TakenIn result;
    result.moreThanFits = rest.records > room;
    return result;
}

TakenIn RecordsFile::load(TTripTable& table, std::int32_t& tripCount) {
    if (!isOpen()) {
        throw FileError(file_code::kFileNotOpen);
    }
    Rest rest;
    int unlockFailure = 0;
    bool startedOver = false;
    for (;;) {
        {
            RangeLock lock(*this, LockKind::Shared);
            rest = readOn(kTripSlots - tripCount, false);
            unlockFailure = lock.release();
        }
        if (!rest.changed || startedOver) {
            break;
        }
        throwIfFailed(startOver(tripCount));
        startedOver = true;
    }
    TakenIn result = takeIn(rest, table, tripCount);
    result.startedOver = startedOver;
    throwIfFailed(rest.failure);
    throwIfFailed(unlockFailure);
    return result;
}

// The file under the name is not the one loaded: it is opened again, to be read from its
// start. When that fails, no file is current and the table is as it was.
int RecordsFile::startOver(std::int32_t& tripCount) {
    file_.reset();
    NativeFile opened = kNoFile;
    const int failure = calls_.openForUpdate(name_, opened);
    if (failure == 0) {
        file_ = FileHandle(calls_, opened);
        tripCount = 0;
        position_ = 0;
    }
    return failure;
}

AddOutcome RecordsFile::add(TTripTable& table, std::int32_t& tripCount, const TTripRecord& trip) {
    if (!isOpen()) {
        ++tripCount;
        table[tripCount] = trip;
        throw FileError(file_code::kAccessDenied);
    }
    AddOutcome outcome;
    std::optional<RangeLock> lock;
    lock.emplace(*this, LockKind::Exclusive);
    Rest rest = readOn(kTripSlots - tripCount, true);
    if (rest.changed) {
        const int failure = lock->release();
        lock.reset();
        throwIfFailed(failure);
        const int reopened = startOver(tripCount);
        if (reopened != 0) {
            // Gone: the trip stays in the table, as when there is no file at all.
            ++tripCount;
            table[tripCount] = trip;
            throw FileError(reopened);
        }
        outcome.takenIn.startedOver = true;
        lock.emplace(*this, LockKind::Exclusive);
        rest = readOn(kTripSlots, true);
        if (rest.changed) {
            throw FileError(file_code::kFileNotFound);  // replaced again already
        }
    }
    const bool startedOver = outcome.takenIn.startedOver;
    outcome.takenIn = takeIn(rest, table, tripCount);
    outcome.takenIn.startedOver = startedOver;
    throwIfFailed(rest.failure);
    if (tripCount >= kTripSlots) {
        throwIfFailed(lock->release());
        return outcome;
    }
    ++tripCount;
    table[tripCount] = trip;
    const TRecordImage image = recordImage(trip);
    const Transfer written =
        calls_.writeAt(file_.native(), image.data(), image.size(), position_ * kRecordBytes);
    if (written.done == kRecordSize) {
        // In the file whatever the sync says: the next look must not take it in again.
        ++position_;
        lastKnown_ = image;
    }
    throwIfFailed(written.failure);
    throwIfFailed(calls_.sync(file_.native()));
    outcome.stored = true;
    outcome.unlockFailure = lock->release();
    return outcome;
}

}  // namespace busdesk
