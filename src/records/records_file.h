#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "records/file_calls.h"
#include "records/file_handle.h"
#include "trip/trip_record.h"
#include "trip/trip_table.h"

namespace busdesk {

// What a load, or an add, found in the file besides the records it took in.
struct TakenIn {
    bool moreThanFits = false;  // whole records are left in the file that the table had no room for
    bool startedOver = false;   // the file was not the one loaded any more: the table was loaded
                                // again from its start, TripCount first set to 0
};

// How an add came out.
struct AddOutcome {
    bool stored = false;  // false: the other desks' trips filled the table, nothing was written
    TakenIn takenIn;
    int unlockFailure = 0;  // the trip is on the disk, but its lock could not be let go
};

// The current records file: a headerless run of 780-byte trip records, open for reading and
// writing. At most one is current; the one a later create or open replaces is closed then.
// Every failure throws FileError and is final for the operation that raised it.
//
// Several desks may keep the same file open, on one machine or across a shared folder. The
// desk keeps a position: the end of what it has loaded or written itself. A load, and an add
// before it writes, read on from there under the file's lock, in one read, and take the
// records other desks added into the next slots of the table, so the table lists the file's
// trips in the file's order. The end of the file is where that read comes up short: nothing is
// taken from the system's idea of the file's size, which a shared folder's client may answer
// from a cache. Each add holds an exclusive lock from that read to the end of its sync, each
// load a shared lock for its read, so no two adds land in the same place and no load sees half
// a record. On a file system that has no locks, both go ahead unlocked.
//
// The last record the desk knows is read again with what follows it: a file found shorter
// than the position, with another record there, or no longer reached by its name, is not the
// file the table was loaded from, and is loaded again from its start (`startedOver`).
class RecordsFile {
  public:
    explicit RecordsFile(FileCalls& calls = FileCalls::system()) : calls_(calls) {}

    // Creates `name` (emptying an existing file without asking) or opens an existing one, both
    // for reading and writing, at position 0. A created file is synchronised to the disk with
    // its name in its folder first. On failure no file is current any more.
    void create(const std::string& name);
    void open(const std::string& name);

    bool isOpen() const { return file_.isOpen(); }

    // Reads the whole records after the position into slots TripCount + 1 onwards, until the
    // file ends or the table is full; a partial record at the file's end, and whole records of
    // zeros before it there, are left alone. A failing read keeps the slots filled whole before
    // it. No file: code 103.
    TakenIn load(TTripTable& table, std::int32_t& tripCount);

    // Takes in the records after the position as load does, then stores `trip` in the next
    // slot and writes it after them, over a partial record or zeros left at the end. Returns
    // once the bytes are on the disk. No file: the trip is stored in the table, code 5. A
    // failed write or sync leaves the trip in the table. Fewer than 780 bytes written: code 101.
    // A lock that cannot be let go: the file is closed, which drops it, and opened again; the
    // trip is on the disk by then, and the failure is given in `unlockFailure` for the command
    // to tell once it has done its part.
    AddOutcome add(TTripTable& table, std::int32_t& tripCount, const TTripRecord& trip);

  private:
    struct Rest;
    class RangeLock;

    void openWith(const std::string& name, bool create);
    // Reads on from the position, the lock held; `sureOfTheEnd` makes certain that a short
    // read was the file's end, for an add that writes there.
    Rest readOn(std::int32_t room, bool sureOfTheEnd);
    // Copies what `rest` holds into the table and moves the position past it.
    TakenIn takeIn(const Rest& rest, TTripTable& table, std::int32_t& tripCount);
    // The file under the name, opened again to be read from its start: TripCount 0, position
    // 0. On failure (its code is returned) no file is current and TripCount is as it was.
    int startOver(std::int32_t& tripCount);
    // The same file by its name, the position kept: a lock that could not be let go is dropped
    // with the handle that held it. On failure no file is current.
    void reopen() noexcept;

    FileCalls& calls_;
    FileHandle file_;
    std::string name_;
    std::int64_t position_ = 0;               // in whole records
    TRecordImage lastKnown_{};                // the record before the position, when it is not 0
    std::unique_ptr<std::uint8_t[]> buffer_;  // what readOn reads into
    std::size_t bufferSize_ = 0;
};

}  // namespace busdesk
