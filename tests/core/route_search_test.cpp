/*
 * Runs the route search on a small table filled in memory and checks the window's list, its boxes
 * and the found count. A trip is listed when its destination matches the typed one letter for
 * letter and it arrives no later than the typed time. An hour out of range matters only once a
 * destination matches. An arrival time that cannot be converted ends the search but keeps the
 * lines listed so far.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "../support/command_fixture.h"
#include "commands/messages.h"

namespace busdesk {
namespace {

const std::string kNothing = message::kNothingFound;

// Three trips to Москва arriving 9:40, 12:30 and 13:05, and one to Тверь, in the table only.
class RouteSearch : public support::CommandTest {
  protected:
    void SetUp() override {
        put(support::trip("12", "городской", "Москва", "7:05", "9:40"));
        put(support::trip("5", "экспресс", "Тверь", "8:00", "10:00"));
        put(support::trip("31", "пригородный", "Москва", "10:00", "12:30"));
        put(support::trip("7", "городской", "Москва", "11:15", "13:05"));
    }
    // Slots count from 1: the increment comes first, so the first trip goes to TripTable[1] and
    // TripCount is the last filled slot.
    void put(const TTripRecord& trip) { state.TripTable[++state.TripCount] = trip; }
};

struct SearchCase {
    const char* name;
    std::string destination;
    std::string time;
    std::vector<std::string> lines;
    int found;
    bool refused;

    friend std::ostream& operator<<(std::ostream& out, const SearchCase& c) {
        return out << c.name;
    }
};

class RouteSearchCases : public RouteSearch, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(RouteSearchCases, ListsTheRoutesThatArriveInTime) {
    const SearchCase& c = GetParam();
    // The leftover line shows that a search empties the list, even one that is refused and lists
    // nothing.
    window.list = {"from before"};
    search(c.destination, c.time);
    EXPECT_EQ(window.list, c.lines);
    EXPECT_EQ(state.FoundCount, c.found);
    EXPECT_EQ(window.messages,
              c.refused ? std::vector<std::string>{message::kBadTime} : std::vector<std::string>{});
    EXPECT_TRUE(window.errors.empty());
}

// The limit is inclusive: 12:30 lists the arrivals at 9:40 and 12:30 but not 13:05, and 12:305
// counts as 12:30. 25:00 is refused for Москва, yet gives the apology line for Псков, which no
// trip goes to.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteSearchCases,
    ::testing::Values(
        SearchCase{"two_in_table_order",
                   "Москва",
                   "12:30",
                   {"12 городской Москва 7:05 9:40", "31 пригородный Москва 10:00 12:30"},
                   2,
                   false},
        SearchCase{"case_matters", "москва", "12:30", {kNothing}, 0, false},
        SearchCase{"trailing_space_matters", "Москва ", "12:30", {kNothing}, 0, false},
        SearchCase{"none_in_time", "Москва", "8:00", {kNothing}, 0, false},
        SearchCase{"bad_range_without_match", "Псков", "25:00", {kNothing}, 0, false},
        SearchCase{"bad_range_with_match", "Москва", "25:00", {}, 0, true},
        SearchCase{"third_minute_digit_ignored",
                   "Москва",
                   "12:305",
                   {"12 городской Москва 7:05 9:40", "31 пригородный Москва 10:00 12:30"},
                   2,
                   false},
        SearchCase{"empty_time", "Москва", "", {}, 0, true},
        SearchCase{"letter_in_time", "Москва", "12:3a", {}, 0, true},
        SearchCase{"all_in_time",
                   "Москва",
                   "24:00",
                   {"12 городской Москва 7:05 9:40", "31 пригородный Москва 10:00 12:30",
                    "7 городской Москва 11:15 13:05"},
                   3,
                   false}),
    [](const auto& info) { return info.param.name; });

TEST_F(RouteSearch, EmptyTableGivesTheApologyLine) {
    state.TripCount = 0;
    search("Москва", "12:30");
    EXPECT_EQ(window.list, std::vector<std::string>{kNothing});
    EXPECT_EQ(state.FoundCount, 0);
}

TEST_F(RouteSearch, LongDestinationIsMatchedOnItsFirst255Characters) {
    std::string longName;
    for (int i = 0; i < 300; ++i) {
        longName += "Д";
    }
    // Each Д is two bytes in UTF-8, so the 255 characters kept of the 300 are 510 bytes: the cut
    // counts characters, not bytes.
    put(support::trip("9", "г", longName, "6:00", "7:00"));
    search(longName, "8:00");
    ASSERT_EQ(state.FoundCount, 1);
    EXPECT_EQ(window.list[0], "9 г " + longName.substr(0, 255 * 2) + " 6:00 7:00");
}

TEST_F(RouteSearch, UnconvertibleTimeWithAMatchIsAFailure) {
    // A missing hour is a conversion error in the error box, while a wholly empty time is refused
    // with a message.
    search("Москва", ":30");
    EXPECT_EQ(window.errors, std::vector<std::string>{"'' is not a valid integer value."});
    EXPECT_TRUE(window.list.empty());
}

TEST_F(RouteSearch, ForeignArrivalTimeStopsTheSearchKeepingEarlierLines) {
    put(support::trip("40", "г", "Москва", "6:00", "12:xx"));
    // Trip 41 arrives in time, but its slot comes after the unreadable 12:xx, so the search never
    // reaches it.
    put(support::trip("41", "г", "Москва", "6:00", "7:00"));
    search("Москва", "12:30");
    EXPECT_EQ(window.errors, std::vector<std::string>{"'xx' is not a valid integer value."});
    EXPECT_EQ(window.list, (std::vector<std::string>{"12 городской Москва 7:05 9:40",
                                                     "31 пригородный Москва 10:00 12:30"}));
    EXPECT_EQ(state.FoundCount, 2);
}

TEST_F(RouteSearch, ARefusedSearchResetsTheCountOfTheLastOne) {
    search("Москва", "12:30");
    ASSERT_EQ(state.FoundCount, 2);
    search("Москва", "");
    EXPECT_EQ(state.FoundCount, 0);
}

}  // namespace
}  // namespace busdesk
