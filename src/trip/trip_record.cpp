#include "trip/trip_record.h"

#include <algorithm>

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

namespace {

template <std::size_t Capacity>
void putField(TRecordImage& image, std::size_t offset, const ShortString<Capacity>& field) {
    std::copy(field.image().begin(), field.image().end(), image.begin() + offset);
}

template <std::size_t Capacity>
void takeField(std::span<const std::uint8_t, kRecordSize> image, std::size_t offset,
               ShortString<Capacity>& field) {
    field.setImage(image.subspan(offset).template first<ShortString<Capacity>::kSize>());
}

}  // namespace

TRecordImage recordImage(const TTripRecord& trip) {
    TRecordImage image{};
    putField(image, kBusTypeOffset, trip.BusType);
    putField(image, kDestinationOffset, trip.Destination);
    putField(image, kBusNumberOffset, trip.BusNumber);
    putField(image, kDepartureTimeOffset, trip.DepartureTime);
    putField(image, kArrivalTimeOffset, trip.ArrivalTime);
    return image;
}

void assignFromImage(TTripRecord& trip, std::span<const std::uint8_t, kRecordSize> image) {
    takeField(image, kBusTypeOffset, trip.BusType);
    takeField(image, kDestinationOffset, trip.Destination);
    takeField(image, kBusNumberOffset, trip.BusNumber);
    takeField(image, kDepartureTimeOffset, trip.DepartureTime);
    takeField(image, kArrivalTimeOffset, trip.ArrivalTime);
}

TTripRecord recordFromImage(std::span<const std::uint8_t, kRecordSize> image) {
    TTripRecord trip;
    assignFromImage(trip, image);
    return trip;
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
