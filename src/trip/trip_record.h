#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

    const std::array<std::uint8_t, kSize>& image() const { return image_; }
    void setImage(std::span<const std::uint8_t, kSize> image) {
        std::copy(image.begin(), image.end(), image_.begin());
    }

  private:
    std::array<std::uint8_t, kSize> image_{};
};

struct TTripRecord {
    ShortString<kTextCapacity> BusType;
    ShortString<kTextCapacity> Destination;
    ShortString<kTextCapacity> BusNumber;
    ShortString<kTimeCapacity> DepartureTime;
    ShortString<kTimeCapacity> ArrivalTime;
};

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

TRecordImage recordImage(const TTripRecord& trip);
TTripRecord recordFromImage(std::span<const std::uint8_t, kRecordSize> image);
// The same, into a record in place (a table slot), without a copy in between.
void assignFromImage(TTripRecord& trip, std::span<const std::uint8_t, kRecordSize> image);

// Number, type, destination, departure and arrival joined by single spaces, in UTF-8.
std::string routeLine(const TTripRecord& trip);

}  // namespace busdesk
