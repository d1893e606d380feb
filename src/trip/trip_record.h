#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace busdesk {

// One scheduled trip, 780 bytes, laid out exactly as in the records files that depots already
// keep: five length-prefixed one-byte strings with no gaps and no terminators.
inline constexpr std::size_t kTextCapacity = 255;  // BusType, Destination, BusNumber
inline constexpr std::size_t kTimeCapacity = 5;    // DepartureTime, ArrivalTime

inline constexpr std::size_t kBusTypeOffset = 0;
inline constexpr std::size_t kDestinationOffset = kBusTypeOffset + 1 + kTextCapacity;
inline constexpr std::size_t kBusNumberOffset = kDestinationOffset + 1 + kTextCapacity;
inline constexpr std::size_t kDepartureTimeOffset = kBusNumberOffset + 1 + kTextCapacity;
inline constexpr std::size_t kArrivalTimeOffset = kDepartureTimeOffset + 1 + kTimeCapacity;
inline constexpr std::size_t kRecordSize = kArrivalTimeOffset + 1 + kTimeCapacity;

static_assert(kDestinationOffset == 256 && kBusNumberOffset == 512);
static_assert(kDepartureTimeOffset == 768 && kArrivalTimeOffset == 774);
static_assert(kRecordSize == 780);

// A length byte followed by up to Capacity one-byte characters (Windows-1251).
template <std::size_t Capacity>
class ShortString {
  public:
    static constexpr std::size_t kSize = Capacity + 1;

    // Stores the first Capacity bytes of `bytes`; the bytes after them are zeroed.
    void assign(std::string_view bytes) {
        const std::size_t n = bytes.size() < Capacity ? bytes.size() : Capacity;
        image_.fill(0);
        image_[0] = static_cast<std::uint8_t>(n);
        bytes.copy(reinterpret_cast<char*>(image_.data() + 1), n);
    }

    // The stored characters. A length byte above the capacity, which only a foreign file can
    // hold, reads as the whole field and never past it.
    std::string_view bytes() const {
        const std::size_t n = image_[0] < Capacity ? image_[0] : Capacity;
        return {reinterpret_cast<const char*>(image_.data() + 1), n};
    }

    // The stored characters as UTF-8, for the window.
    std::string text() const;

  private:
    std::array<std::uint8_t, kSize> image_{};
};

// The record is its own file image: the fields are byte arrays in record order, so the
// compiler adds no padding and the records file is read straight into the trip table.
struct TTripRecord {
    ShortString<kTextCapacity> BusType;
    ShortString<kTextCapacity> Destination;
    ShortString<kTextCapacity> BusNumber;
    ShortString<kTimeCapacity> DepartureTime;
    ShortString<kTimeCapacity> ArrivalTime;
};

static_assert(std::is_trivially_copyable_v<TTripRecord>);
static_assert(sizeof(TTripRecord) == kRecordSize && alignof(TTripRecord) == 1);
static_assert(offsetof(TTripRecord, Destination) == kDestinationOffset);
static_assert(offsetof(TTripRecord, BusNumber) == kBusNumberOffset);
static_assert(offsetof(TTripRecord, DepartureTime) == kDepartureTimeOffset);
static_assert(offsetof(TTripRecord, ArrivalTime) == kArrivalTimeOffset);

// The five texts of a trip as the window shows them, in UTF-8.
struct TripTexts {
    std::string BusNumber;
    std::string BusType;
    std::string Destination;
    std::string DepartureTime;
    std::string ArrivalTime;
};

using TRecordImage = std::array<std::uint8_t, kRecordSize>;

// Fills every field from its text: encoded to Windows-1251 and cut to the field's capacity.
void fillTrip(TTripRecord& trip, const TripTexts& texts);

// The record's 780 bytes, and a record from 780 bytes: the same bytes either way.
inline TRecordImage recordImage(const TTripRecord& trip) {
    return std::bit_cast<TRecordImage>(trip);
}
inline TTripRecord recordFromImage(std::span<const std::uint8_t, kRecordSize> image) {
    TTripRecord trip;
    std::memcpy(&trip, image.data(), kRecordSize);
    return trip;
}

// Number, type, destination, departure and arrival joined by single spaces, in UTF-8.
std::string routeLine(const TTripRecord& trip);

}  // namespace busdesk
