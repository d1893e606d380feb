#pragma once

#include <cstdint>
#include <string>

#include "records/records_file.h"
#include "trip/trip_table.h"

namespace busdesk {

// What the commands keep for the whole run, zero at start.
struct EnquiryState {
    explicit EnquiryState(FileCalls& calls = FileCalls::system())
        : RecordsFile(calls), Files(calls) {}

    TTripTable TripTable;
    std::int32_t TripCount = 0;  // the last slot in use; 0 when the table is empty
    busdesk::RecordsFile RecordsFile;
    std::string RecordsFileName;
    std::string ResultsFileName;
    std::uint16_t FoundCount = 0;  // route lines the last search added, read by Save
    // The operator has been told that the file holds more trips than the table took; told
    // again only after another Open, Create or a file loaded again from its start.
    bool OverLimitTold = false;
    FileCalls& Files;
};

}  // namespace busdesk
