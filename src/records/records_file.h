#pragma once

#include <cstdint>
#include <string>

#include "records/file_calls.h"
#include "trip/trip_record.h"
#include "trip/trip_table.h"

namespace busdesk {

// The current records file: a headerless run of 780-byte trip records, open for reading and
// writing. At most one is current; the one a later create or open replaces is closed then.
// Every failure throws FileError and is final for the operation that raised it.
class RecordsFile {
  public:
    explicit RecordsFile(FileCalls& calls = FileCalls::system()) : calls_(calls) {}
    ~RecordsFile();
    RecordsFile(const RecordsFile&) = delete;
    RecordsFile& operator=(const RecordsFile&) = delete;

    // Creates `name` (emptying an existing file without asking) or opens an existing one, both
    // for reading and writing, at position 0. On failure no file is current any more.
    void create(const std::string& name);
    void open(const std::string& name);

    bool isOpen() const { return fd_ >= 0; }

    // True when the position is at or past the last whole record. No file: code 103.
    bool atEnd();

    // The record at the position, then the position moves on by one. No file: code 103; fewer
    // than 780 bytes: code 100.
    TTripRecord readNext();

    // Writes the record after the last whole record of the file as it stands now, so a partial
    // tail is replaced and records another program appended meanwhile are kept. Returns once
    // the bytes are on the disk. No file: code 5; fewer than 780 bytes written: code 101.
    void append(const TTripRecord& trip);

    // Reads whole records from the position into slots TripCount + 1 onwards, until the file
    // ends or the table is full, in one pass rather than a call per record. A failing read
    // keeps the slots filled before it. Returns true when the file holds more whole records
    // than the table took.
    bool load(TTripTable& table, std::int32_t& tripCount);

  private:
    void forget();
    void openWith(const std::string& name, int flags);
    std::int64_t wholeRecords();
    [[noreturn]] void fail(int error) const;

    FileCalls& calls_;
    int fd_ = -1;
    std::string name_;
    std::int64_t position_ = 0;  // in whole records
};

}  // namespace busdesk
