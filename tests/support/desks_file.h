#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "trip/trip_record.h"

namespace busdesk::support {

// What a records file that several desks added to holds against the trips they added.
struct DesksFileContents {
    std::size_t wholeRecords = 0;
    std::size_t tailBytes = 0;
    int lost = 0;        // added trips that are not in the file
    int duplicated = 0;  // records of a trip beyond its first
    int unknown = 0;     // records that are no added trip, or a torn one
};

// `numberOf` tells which added trip a record is, 0 for none; `added` lists their numbers.
inline DesksFileContents examineDesksFile(const std::string& name,
                                          const std::function<int(const TTripRecord&)>& numberOf,
                                          const std::vector<int>& added) {
    const std::vector<std::uint8_t> bytes = readBytes(name);
    DesksFileContents contents;
    contents.wholeRecords = bytes.size() / kRecordSize;
    contents.tailBytes = bytes.size() % kRecordSize;
    std::map<int, int> seen;
    for (std::size_t i = 0; i < contents.wholeRecords; ++i) {
        const int number = numberOf(recordFromImage(std::span<const std::uint8_t, kRecordSize>(
            bytes.data() + i * kRecordSize, kRecordSize)));
        if (number == 0) {
            ++contents.unknown;
        } else if (++seen[number] > 1) {
            ++contents.duplicated;
        }
    }
    for (int number : added) {
        contents.lost += seen.count(number) == 0 ? 1 : 0;
    }
    return contents;
}

}  // namespace busdesk::support
