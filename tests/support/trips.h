#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trip/trip_record.h"

namespace busdesk::support {

inline TTripRecord trip(const std::string& number, const std::string& type,
                        const std::string& destination, const std::string& departure,
                        const std::string& arrival) {
    TTripRecord record;
    fillTrip(record, {number, type, destination, departure, arrival});
    return record;
}

// Trip i of a made-up timetable: bus "i", to Москва, arriving at i:00 (hours past 24 wrap).
inline TTripRecord numberedTrip(int i) {
    return trip(std::to_string(i), "городской", "Москва", "6:00", std::to_string(i % 24) + ":00");
}

// The bytes of a records file holding `count` numbered trips, then `tail` stray bytes.
inline std::vector<std::uint8_t> recordsFileBytes(int count, std::size_t tail = 0) {
    std::vector<std::uint8_t> bytes;
    for (int i = 1; i <= count; ++i) {
        const TRecordImage image = recordImage(numberedTrip(i));
        bytes.insert(bytes.end(), image.begin(), image.end());
    }
    bytes.insert(bytes.end(), tail, 0x5A);
    return bytes;
}

}  // namespace busdesk::support
