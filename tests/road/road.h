#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// One road through the program's real window, walked on Linux through the Qt window and on
// Windows through the Windows one: Create a records file, add three trips, Open it again,
// search, Save. Both must write the committed files in expected/ byte for byte.
namespace busdesk::road {

struct Trip {
    std::string_view number;
    std::string_view type;
    std::string_view destination;
    std::string_view departure;
    std::string_view arrival;
};

inline constexpr std::string_view kRecordsFile = "trips.dat";
inline constexpr std::string_view kResultsFile = "results.txt";
// The names as the operator types them into the dialogs, which add the extensions.
inline constexpr std::string_view kRecordsFileTyped = "trips";
inline constexpr std::string_view kResultsFileTyped = "results";

// The second goes elsewhere; the third arrives exactly at the wanted time.
inline constexpr std::array kTrips = {
    Trip{"12", "городской", "Москва", "7:05", "9:40"},
    Trip{"7а", "экспресс", "Тверь", "08:00", "11:00"},
    Trip{"305", "междугородный", "Москва", "10:15", "12:30"},
};

// The second trip is first typed with a departure the time rules refuse, then mended.
inline constexpr std::size_t kRefusedTrip = 1;
inline constexpr std::string_view kRefusedDeparture = "8.00";

inline constexpr std::string_view kWantedDestination = "Москва";
inline constexpr std::string_view kWantedTime = "12:30";

inline constexpr std::array<std::string_view, 2> kRouteLines = {
    "12 городской Москва 7:05 9:40",
    "305 междугородный Москва 10:15 12:30",
};

// Relative to tests/road, where the road's tests run.
inline constexpr std::string_view kExpectedRecords = "expected/trips.dat";
inline constexpr std::string_view kExpectedResults = "expected/results.txt";

}  // namespace busdesk::road
