#pragma once

#include <cstdint>
#include <string>

#include "records/file_calls.h"
#include "records/file_handle.h"
#include "trip/trip_record.h"
#include "trip/trip_table.h"

namespace busdesk {

// The current records file: a headerless run of 780-byte trip records, open for reading and
// writing. At most one is current; the one a later create or open replaces is closed then.
// Every failure throws FileError and is final for the operation that raised it.
//
// Several desks may keep the same file open, on one machine or across a shared folder. Each
// append holds an exclusive lock from reading the file's size to the end of its sync, and each
// load a shared lock for its one read, so no two appends land in the same place and no load
// sees half a record. On a file system that has no locks, both go
// ahead unlocked.
class RecordsFile {
  public:
    explicit RecordsFile(FileCalls& calls = FileCalls::system()) : calls_(calls) {}

    // Creates `name` (emptying an existing file without asking) or opens an existing one, both
    // for reading and writing, at position 0. A created file is synchronised to the disk with
    // its name in its folder first. On failure no file is current any more.
    void create(const std::string& name);
    void open(const std::string& name);

    bool isOpen() const { return file_.isOpen(); }

    // Writes the record after the last whole record of the file as it stands now that is not
    // all zeros, so a partial tail, or whole records of zeros at the end, are replaced and
    // records another desk appended meanwhile are kept. Returns once the bytes are on the
    // disk. No file: code 5; the file deleted, or another renamed over it, since it was
    // opened: code 2; fewer than 780 bytes written: code 101.
    void append(const TTripRecord& trip);

    // Reads whole records from the position into slots TripCount + 1 onwards, until the file
    // ends or the table is full, in one read straight into the slots; a partial record at the
    // file's end, and whole records of zeros before it there, are left alone. A failing read
    // keeps the slots filled whole before it. Returns true when the file holds more whole
    // records than the table took. No file: code 103.
    bool load(TTripTable& table, std::int32_t& tripCount);

  private:
    void openWith(const std::string& name, bool create);
    std::int64_t wholeRecords();
    // Of the file's first `whole` records, those up to the last one that is not all zeros. A
    // run of zeros longer than interrupted adds leave (kMostZeroRecordsAtTheEnd) is kept.
    std::int64_t withoutZeroTail(std::int64_t whole);

    FileCalls& calls_;
    FileHandle file_;
    std::int64_t position_ = 0;  // in whole records
};

}  // namespace busdesk
