// The road of road.h through the commands, as the Linux window runs them, against the committed
// expected files: the Windows window's test compares its files with the same ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "../support/working_desk.h"
#include "road.h"

namespace {

namespace road = busdesk::road;
using busdesk::support::readText;

// A folder of the run's own, named in Cyrillic so that the names travel as UTF-8 all the way
// down.
class RoadTest : public ::testing::Test {
  protected:
    busdesk::support::TempDir dir_{std::filesystem::temp_directory_path(), u8"busdesk-рейсы-"};
};

TEST_F(RoadTest, WritesTheExpectedRecordsAndResultsFiles) {
    busdesk::support::WorkingDesk desk;
    busdesk::support::FakeWindow& window = desk.window;
    const std::string records = dir_.file(std::string(road::kRecordsFile));
    const std::string results = dir_.file(std::string(road::kResultsFile));

    desk.create(records);
    for (const road::Trip& trip : road::kTrips) {
        window.typeTrip(std::string(trip.number), std::string(trip.type),
                        std::string(trip.destination), std::string(trip.departure),
                        std::string(trip.arrival));
        desk.run(busdesk::addTrip);
    }
    desk.open(records);
    window.typeSearch(std::string(road::kWantedDestination), std::string(road::kWantedTime));
    desk.run(busdesk::searchRoutes);
    window.answers.push_back(results);
    desk.run(busdesk::saveResults);

    EXPECT_TRUE(window.errors.empty()) << window.errors.front();
    EXPECT_TRUE(window.messages.empty()) << window.messages.front();
    EXPECT_EQ(desk.state.TripCount, static_cast<int>(road::kTrips.size()));
    EXPECT_EQ(window.list,
              std::vector<std::string>(road::kRouteLines.begin(), road::kRouteLines.end()));
    EXPECT_EQ(readText(records), readText(std::string(road::kExpectedRecords)));
    EXPECT_EQ(readText(results), readText(std::string(road::kExpectedResults)));
}

}  // namespace
