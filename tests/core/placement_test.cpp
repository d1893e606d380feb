// The window's place: at the form's place when all of it fits the work area, else inside it.
#include "form/placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace busdesk::form {

void PrintTo(const Rect& rect, std::ostream* out) {
    *out << rect.left << "," << rect.top << " " << rect.width << "x" << rect.height;
}

namespace {

struct PlaceCase {
    const char* name;
    Rect area;
    Rect wanted;
    Rect placed;
};

class FitInsideTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FitInsideTest, KeepsAllOfTheWindowInsideTheWorkArea) {
    const PlaceCase& each = GetParam();
    EXPECT_EQ(fitInside(each.wanted, each.area), each.placed);
}

constexpr Rect kForm{191, 168, 676, 544};

INSTANTIATE_TEST_SUITE_P(
    WorkAreas, FitInsideTest,
    ::testing::Values(
        PlaceCase{"DeskScreen", {0, 0, 1920, 1040}, kForm, kForm},
        PlaceCase{"ExactFit", {0, 0, 867, 712}, kForm, kForm},
        // 125% on a 1366x768 laptop: 845x680 would end below the task bar at 728.
        PlaceCase{"LaptopAt125", {0, 0, 1366, 728}, {191, 168, 845, 680}, {191, 48, 845, 680}},
        PlaceCase{"NarrowScreen", {0, 0, 800, 1000}, kForm, {124, 168, 676, 544}},
        PlaceCase{"TaskBarOnTheLeft", {250, 0, 1670, 1080}, kForm, {250, 168, 676, 544}},
        PlaceCase{"SmallerThanTheWindow", {0, 24, 640, 456}, kForm, {0, 24, 640, 456}},
        PlaceCase{"SecondMonitorOnTheLeft", {-1280, 0, 1280, 1024}, kForm, {-676, 168, 676, 544}},
        PlaceCase{"SecondMonitorOnTheRight", {1280, 0, 1280, 1024}, kForm, {1280, 168, 676, 544}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace busdesk::form
