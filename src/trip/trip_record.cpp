/*
 * Moves trips between the window's UTF-8 and the record's Windows-1251 fields.
 */
#include "trip/trip_record.h"

#include "trip/cp1251.h"

namespace busdesk {

template <std::size_t Capacity>
std::string ShortString<Capacity>::text() const {
    return fromCp1251(bytes());
}

// The body of text() is visible only in this file, so each capacity in use needs its instantiation
// here to link.
template class ShortString<kTextCapacity>;
template class ShortString<kTimeCapacity>;

// Encoding comes before the cut in assign, so a capacity of 255 counts characters, not UTF-8
// bytes.
void fillTrip(TTripRecord& trip, const TripTexts& texts) {
    trip.BusNumber.assign(toCp1251(texts.BusNumber));
    trip.BusType.assign(toCp1251(texts.BusType));
    trip.Destination.assign(toCp1251(texts.Destination));
    trip.DepartureTime.assign(toCp1251(texts.DepartureTime));
    trip.ArrivalTime.assign(toCp1251(texts.ArrivalTime));
}

std::string routeLine(const TTripRecord& trip) {
    const std::string_view fields[] = {trip.BusNumber.bytes(), trip.BusType.bytes(),
                                       trip.Destination.bytes(), trip.DepartureTime.bytes(),
                                       trip.ArrivalTime.bytes()};
    // Decoded field by field into one buffer with room for the longest record, then made a
    // string once.
    std::array<char, utf8Room(kRecordSize)> line;
    // The fields hold at most 775 characters, so 2325 bytes, 4 spaces and writeUtf8's one extra
    // byte fit in the 2341.
    char* end = line.data();
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) {
            *end++ = ' ';
        }
        end = writeUtf8(fields[i], end);
    }
    return {line.data(), end};
}

}  // namespace busdesk
