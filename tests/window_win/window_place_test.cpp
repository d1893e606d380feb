// Where the window goes: at 191, 168 when all of it fits there, else inside the work area.
#include <gtest/gtest.h>

#include "window_place.h"

namespace {

struct PlaceCase {
    const char* name;
    RECT workArea;
    SIZE size;
    RECT expected;
};

class WindowPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(WindowPlaceTest, KeepsAllOfTheWindowInsideTheWorkArea) {
    const PlaceCase& each = GetParam();
    const RECT place = busdesk::win::placeWindow({191, 168}, each.size, each.workArea);
    EXPECT_EQ(place.left, each.expected.left);
    EXPECT_EQ(place.top, each.expected.top);
    EXPECT_EQ(place.right, each.expected.right);
    EXPECT_EQ(place.bottom, each.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlaceTest,
    ::testing::Values(
        PlaceCase{"DeskScreenAtItsPlace", {0, 0, 1920, 1040}, {676, 544}, {191, 168, 867, 712}},
        PlaceCase{"ExactFitAtItsPlace", {0, 0, 867, 712}, {676, 544}, {191, 168, 867, 712}},
        // 125% on a 1366x768 laptop: 845x680 would end below the task bar at 728.
        PlaceCase{"LaptopAt125", {0, 0, 1366, 728}, {845, 680}, {191, 48, 1036, 728}},
        PlaceCase{"NarrowScreen", {0, 0, 800, 1000}, {676, 544}, {124, 168, 800, 712}},
        PlaceCase{"TaskBarOnTheLeft", {250, 0, 1920, 1080}, {676, 544}, {250, 168, 926, 712}},
        PlaceCase{"SmallerThanTheWindow", {0, 0, 640, 480}, {676, 544}, {0, 0, 640, 480}},
        PlaceCase{"SecondMonitorOnTheLeft", {-1280, 0, 0, 1024}, {676, 544}, {-676, 168, 0, 712}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
