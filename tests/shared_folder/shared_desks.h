#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../support/desks_file.h"
#include "../support/trips.h"
#include "desk_process.h"

namespace busdesk::support {

// The desks of the shared-folder tests, each a busdesk_shared_desk process with the file in a
// folder of its own: a client's mount of the share, or the share's folder on the server.
struct SharedDesk {
    std::string name;    // what the test says about it
    std::string folder;  // where it finds the file, as its system names it
    char separator = '/';
    std::unique_ptr<DeskProcess> process;

    std::string file(const std::string& leaf) const { return folder + separator + leaf; }
};

// A Linux desk: the program built here.
inline SharedDesk linuxDesk(const std::string& name, const std::string& folder) {
    return {name, folder, '/',
            std::make_unique<DeskProcess>(std::vector<std::string>{BUSDESK_SHARED_DESK})};
}

// A 32-bit Windows desk under the PC's Wine (BUSDESK_WINE, BUSDESK_SHARED_DESK_EXE), with the
// folder as Wine's drive Z: names it.
inline SharedDesk windowsDesk(const std::string& name, const std::string& folder) {
    std::string windowsFolder = "Z:" + folder;
    for (char& c : windowsFolder) {
        c = c == '/' ? '\\' : c;
    }
    return {name, windowsFolder, '\\',
            std::make_unique<DeskProcess>(std::vector<std::string>{
                std::getenv("BUSDESK_WINE"), std::getenv("BUSDESK_SHARED_DESK_EXE")})};
}

// The number of the numbered trip that the record is, whole; 0 when it is none.
inline int sharedTripNumber(const TTripRecord& record) {
    const std::string number = record.BusNumber.text();
    if (number.empty() || number.size() > 6 ||
        number.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const int n = std::stoi(number);
    return n > 0 && recordImage(record) == recordImage(numberedTrip(n)) ? n : 0;
}

// The numbers of the whole records in the file, 0 for a record that is no numbered trip.
inline std::vector<int> tripNumbersIn(const std::string& name) {
    const std::vector<std::uint8_t> bytes = readBytes(name);
    std::vector<int> numbers;
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        numbers.push_back(sharedTripNumber(recordFromImage(
            std::span<const std::uint8_t, kRecordSize>(bytes.data() + at, kRecordSize))));
    }
    return numbers;
}

}  // namespace busdesk::support
