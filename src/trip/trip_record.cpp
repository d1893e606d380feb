#include "trip/trip_record.h"

#include "trip/cp1251.h"

namespace busdesk {

template <std::size_t Capacity>
std::string ShortString<Capacity>::text() const {
    return fromCp1251(bytes());
}

template class ShortString<kTextCapacity>;
template class ShortString<kTimeCapacity>;

void fillTrip(TTripRecord& trip, const TripTexts& texts) {
    trip.BusNumber.assign(toCp1251(texts.BusNumber));
    trip.BusType.assign(toCp1251(texts.BusType));
    trip.Destination.assign(toCp1251(texts.Destination));
    trip.DepartureTime.assign(toCp1251(texts.DepartureTime));
    trip.ArrivalTime.assign(toCp1251(texts.ArrivalTime));
}

std::string routeLine(const TTripRecord& trip) {
    std::string bytes;
    bytes.reserve(kRecordSize);
    bytes.append(trip.BusNumber.bytes()).append(" ");
    bytes.append(trip.BusType.bytes()).append(" ");
    bytes.append(trip.Destination.bytes()).append(" ");
    bytes.append(trip.DepartureTime.bytes()).append(" ");
    bytes.append(trip.ArrivalTime.bytes());
    return fromCp1251(bytes);
}

}  // namespace busdesk
