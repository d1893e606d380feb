/*
 * Drives the add-trip command through a test window and checks the trip table, the records file's
 * bytes, the messages and errors shown, and the fields left behind. A refusal appears among the
 * messages and adds nothing; a failure appears among the errors and can come after the trip has
 * entered the table. Two tests build their own EnquiryState over FailingCalls to imitate a full
 * disk and a file system without locks; the others use the fixture's state and a file in its
 * folder. Trips are counted from 1 in the table, and each takes 780 bytes in the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#ifdef _WIN32
#include <windows.h>
#endif

#include "../support/command_fixture.h"
#include "../support/failing_calls.h"
#include "commands/messages.h"

namespace busdesk {
namespace {

using support::readBytes;

class AddTrip : public support::CommandTest {
  protected:
    // Each test begins with a newly created records file, so whatever bytes it finds there later
    // come from its own steps.
    void SetUp() override { createFile(file); }
    std::string file = dir.file("trips.dat");
};

// The search fields and the list are filled beforehand to show that a successful add empties the
// first five fields and leaves the rest of the window alone.
TEST_F(AddTrip, StoresAppendsAndEmptiesTheFiveFields) {
    window.typeSearch("Москва", "12:00");
    window.list = {"a line"};
    add("12", "городской", "Москва", "7:05", "9:40");
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(window.errors.empty());
    EXPECT_EQ(state.TripCount, 1);
    EXPECT_EQ(routeLine(state.TripTable[1]), "12 городской Москва 7:05 9:40");
    // The whole file must equal one record image, so a header, a separator or a second copy would
    // fail the comparison.
    const TRecordImage expected = recordImage(state.TripTable[1]);
    EXPECT_EQ(readBytes(file), std::vector<std::uint8_t>(expected.begin(), expected.end()));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(window.fields[i], "") << "Edit" << i + 1;
    }
    EXPECT_EQ(window.fields[5], "Москва");
    EXPECT_EQ(window.fields[6], "12:00");
    EXPECT_EQ(window.list, std::vector<std::string>{"a line"});
}

struct RefusalCase {
    const char* name;
    std::array<std::string, 5> fields;  // number, type, destination, departure, arrival
    std::string message;

    friend std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
        return out << c.name;
    }
};

class AddTripRefusal : public AddTrip, public ::testing::WithParamInterface<RefusalCase> {};

// The message list must hold exactly one entry, even for input with several faults. The typed
// fields must stay, so that the operator can correct them instead of typing the trip again.
TEST_P(AddTripRefusal, ShowsOnlyTheFirstFailingTestAndChangesNothing) {
    const auto& f = GetParam().fields;
    add(f[0], f[1], f[2], f[3], f[4]);
    EXPECT_EQ(window.messages, std::vector<std::string>{GetParam().message});
    EXPECT_TRUE(window.errors.empty());
    EXPECT_EQ(state.TripCount, 0);
    EXPECT_TRUE(readBytes(file).empty());
    EXPECT_EQ(window.fields[0], f[0]);
    EXPECT_EQ(window.fields[3], f[3]);
}

const std::string kBadTime = message::kBadTime;

// The cases also fix the order of the tests: bad_time_before_empty_number has two faults and gives
// the time message, so times are tested before the number. In arrival_hour_25 the departure 24:30
// is valid, as hour 24 is accepted, and only 25:10 fails. The departure 123:45 is cut to five
// characters, 123:4, which is not a time.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddTripRefusal,
    ::testing::Values(
        RefusalCase{"departure_full_stop", {"12", "г", "М", "7.05", "9:40"}, kBadTime},
        RefusalCase{"departure_no_colon", {"12", "г", "М", "0705", "9:40"}, kBadTime},
        RefusalCase{"arrival_letter", {"12", "г", "М", "7:05", "9:4a"}, kBadTime},
        RefusalCase{"arrival_no_colon", {"12", "г", "М", "7:05", "940"}, kBadTime},
        RefusalCase{"arrival_hour_25", {"12", "г", "М", "24:30", "25:10"}, kBadTime},
        RefusalCase{"departure_cut_to_123_4", {"12", "г", "М", "123:45", "9:40"}, kBadTime},
        RefusalCase{"departure_minute_60", {"12", "г", "М", "7:60", "9:40"}, kBadTime},
        RefusalCase{"bad_time_before_empty_number", {"", "г", "М", "7.05", "9:40"}, kBadTime},
        RefusalCase{"all_empty", {"", "", "", "", ""}, kBadTime},
        RefusalCase{"empty_number", {"", "г", "М", "7:05", "9:40"}, message::kNoBusNumber},
        RefusalCase{"empty_type", {"12", "", "М", "7:05", "9:40"}, message::kNoBusType},
        RefusalCase{"empty_destination", {"12", "г", "", "7:05", "9:40"}, message::kNoDestination}),
    [](const auto& info) { return info.param.name; });

struct AcceptedCase {
    const char* name;
    std::array<std::string, 5> fields;
    std::string storedDeparture;

    friend std::ostream& operator<<(std::ostream& out, const AcceptedCase& c) {
        return out << c.name;
    }
};

class AddTripAccepted : public AddTrip, public ::testing::WithParamInterface<AcceptedCase> {};

// The cut comes before the time is tested, so extra characters at the end are dropped rather than
// refused: 07:05a is stored as 07:05.
TEST_P(AddTripAccepted, StoresTheTimeCutToFiveCharacters) {
    const auto& f = GetParam().fields;
    add(f[0], f[1], f[2], f[3], f[4]);
    EXPECT_TRUE(window.messages.empty());
    // An assertion rather than an expectation, because the checks that follow read the first trip.
    ASSERT_EQ(state.TripCount, 1);
    EXPECT_EQ(state.TripTable[1].DepartureTime.text(), GetParam().storedDeparture);
    // One record has this size whatever the lengths of its texts.
    EXPECT_EQ(readBytes(file).size(), 780u);
}

// A single space counts as a filled field. Hour 24 is taken with any of the minutes tried here, 59
// as well as 00, and 12:345 loses its last digit to become 12:34.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddTripAccepted,
    ::testing::Values(
        AcceptedCase{"trailing_letter_cut", {"12", "г", "М", "07:05a", "9:40"}, "07:05"},
        AcceptedCase{"third_minute_digit_cut", {"12", "г", "М", "12:345", "13:00"}, "12:34"},
        AcceptedCase{"spaces_are_not_empty", {" ", " ", " ", "7:05", "9:40"}, "7:05"},
        AcceptedCase{"hour_24", {"1", "г", "М", "24:59", "24:00"}, "24:59"}),
    [](const auto& info) { return info.param.name; });

// The departure has its colon but no minutes after it, so it gets as far as the conversion to a
// number and fails there. That is reported as an error, not as the bad-time message, and still
// adds nothing and keeps the field.
TEST_F(AddTrip, ConversionErrorIsAFailureNotARefusal) {
    add("12", "городской", "Москва", "12:", "13:00");
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.errors, std::vector<std::string>{"'' is not a valid integer value."});
    EXPECT_EQ(state.TripCount, 0);
    EXPECT_EQ(window.fields[3], "12:");
}

// Ten refusals must not use up places: the trip accepted after them is number 1, not number 11.
TEST_F(AddTrip, RefusalsLeaveNoGapsInTheTable) {
    for (int i = 0; i < 10; ++i) {
        add("", "г", "М", "7:05", "9:40");
    }
    add("12", "городской", "Москва", "7:05", "9:40");
    EXPECT_EQ(window.messages.size(), 10u);
    EXPECT_EQ(state.TripCount, 1);
    EXPECT_EQ(state.TripTable[1].BusNumber.text(), "12");
}

TEST_F(AddTrip, FailedAppendKeepsTheTripInTheTableAndTheFieldsFilled) {
    // Declared before the state that works through it, so it outlives that state; the limit set on
    // it further down still reaches the state.
    support::FailingCalls calls;
    EnquiryState failing(calls);
    startUp(window, failing);
    window.answers.push_back(dir.file("full.dat"));
    runCommand(window, failing, createRecordsFile);
    // Set only after the file has been created, so that just the append fails: 500 bytes are fewer
    // than the 780 of one record.
    calls.writeLimit = 500;

    window.typeTrip("12", "городской", "Москва", "7:05", "9:40");
    runCommand(window, failing, addTrip);
    EXPECT_EQ(window.errors, std::vector<std::string>{"Disk full."});
    EXPECT_EQ(failing.TripCount, 1);
    EXPECT_EQ(failing.TripTable[1].BusNumber.text(), "12");
    EXPECT_EQ(window.fields[0], "12");
    EXPECT_EQ(window.fields[4], "9:40");

    // The search finds the trip although the file did not take it, which shows that searching
    // works from the table.
    window.typeSearch("Москва", "12:00");
    runCommand(window, failing, searchRoutes);
    EXPECT_EQ(window.list, std::vector<std::string>{"12 городской Москва 7:05 9:40"});
}

// The lock outcome is set before the file is opened, so both opening and adding meet a file system
// without locks. Neither may show an error or a message, and the record must be written in full.
TEST_F(AddTrip, OnAFileSystemWithoutLocksTheTripIsAddedAllTheSame) {
    support::FailingCalls calls;
    calls.lockOutcome = LockOutcome::noLocks();
    EnquiryState unlocked(calls);
    startUp(window, unlocked);
    window.answers.push_back(file);
    runCommand(window, unlocked, openRecordsFile);
    window.typeTrip("12", "городской", "Москва", "7:05", "9:40");
    runCommand(window, unlocked, addTrip);
    EXPECT_TRUE(window.errors.empty());
    EXPECT_TRUE(window.messages.empty());
    const TRecordImage expected =
        recordImage(support::trip("12", "городской", "Москва", "7:05", "9:40"));
    EXPECT_EQ(readBytes(file), std::vector<std::uint8_t>(expected.begin(), expected.end()));
}

// A sync tool or another program takes the file away from under the desk, by deleting it or by
// renaming another file over it. The trip must not go into the orphaned file: it goes into the
// file the name leads to now, loaded first, or fails with "File not found" when there is none.
#ifdef _WIN32
bool underWine() {
    // Wine's ntdll exports this function and Windows' own does not.
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}
#endif

struct VanishedCase {
    const char* name;
    bool replaced;

    friend std::ostream& operator<<(std::ostream& out, const VanishedCase& c) {
        return out << c.name;
    }
};

class AddTripToAVanishedFile : public AddTrip,
                               public ::testing::WithParamInterface<VanishedCase> {};

// The desk starts with two trips loaded, and the file put in its place holds one. The differing
// counts show whether the desk loaded the new file or went on with its old table.
TEST_P(AddTripToAVanishedFile, GoesIntoTheFileUnderTheNameOrFailsWithFileNotFound) {
    support::writeBytes(file, support::recordsFileBytes(2));
    openFile(file);
    ASSERT_EQ(state.TripCount, 2);
    if (GetParam().replaced) {
        const std::string other = dir.file("other.dat");
        support::writeBytes(other, support::recordsFileBytes(1));
        std::error_code refused;
        // The overload with an error code does not throw, so a refused rename can skip the test on
        // Windows and fail it elsewhere.
        std::filesystem::rename(other, file, refused);
#ifdef _WIN32
        if (refused) {
            GTEST_SKIP() << "Windows keeps a file in use from being replaced: "
                         << refused.message();
        }
#endif
        ASSERT_FALSE(refused) << refused.message();
    } else {
        std::filesystem::remove(file);
#ifdef _WIN32
        if (underWine()) {
            GTEST_SKIP() << "Wine reports a file deleted while open neither as deleted nor as "
                            "waiting to be";
        }
#endif
    }

    add("12", "городской", "Москва", "7:05", "9:40");
    if (GetParam().replaced) {
        // The name leads to another file: the desk loads it from its start, says so once,
        // and the trip goes after its records.
        EXPECT_TRUE(window.errors.empty());
        EXPECT_EQ(window.messages, std::vector<std::string>{message::kFileChanged});
        // One trip from the new file and the one just added; without loading the new file there
        // would be three.
        ASSERT_EQ(state.TripCount, 2);
        EXPECT_EQ(recordImage(state.TripTable[1]), recordImage(support::numberedTrip(1)));
        std::vector<std::uint8_t> expected = support::recordsFileBytes(1);
        const TRecordImage added =
            recordImage(support::trip("12", "городской", "Москва", "7:05", "9:40"));
        expected.insert(expected.end(), added.begin(), added.end());
        EXPECT_EQ(readBytes(file), expected);
        // Cleared so that the search would reveal a second notice about the same change.
        window.messages.clear();
        search("Москва", "23:00");
        EXPECT_TRUE(window.messages.empty());
        return;
    }
    EXPECT_EQ(window.errors, std::vector<std::string>{"File not found."});
    // The trip joins the two loaded ones in the table before the append fails, and the five fields
    // keep its text.
    EXPECT_EQ(state.TripCount, 3);
    EXPECT_EQ(routeLine(state.TripTable[3]), "12 городской Москва 7:05 9:40");
    EXPECT_EQ(std::vector<std::string>(window.fields.begin(), window.fields.begin() + 5),
              (std::vector<std::string>{"12", "городской", "Москва", "7:05", "9:40"}));

    // The user makes the file anew and adds once more.
    window.errors.clear();
    // The answer is queued before the command that asks for a file name. The second add needs no
    // typing, as the fields are still filled, and the new file ends up with that one record only,
    // not with the trips the table held before.
    window.answers.push_back(file);
    run(createRecordsFile);
    run(addTrip);
    EXPECT_TRUE(window.errors.empty());
    const TRecordImage added =
        recordImage(support::trip("12", "городской", "Москва", "7:05", "9:40"));
    EXPECT_EQ(readBytes(file), std::vector<std::uint8_t>(added.begin(), added.end()));
}

INSTANTIATE_TEST_SUITE_P(Ways, AddTripToAVanishedFile,
                         ::testing::Values(VanishedCase{"Deleted", false},
                                           VanishedCase{"ReplacedByRename", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The table holds 100 trips. The next one is refused with a message, so the file stays at 100
// records, 78000 bytes, and the typed number remains in its field.
TEST_F(AddTrip, TheHundredAndFirstTripIsRefused) {
    for (int i = 1; i <= 100; ++i) {
        add(std::to_string(i), "г", "М", "7:05", "9:40");
    }
    ASSERT_EQ(state.TripCount, 100);
    ASSERT_TRUE(window.messages.empty());
    add("101", "г", "М", "7:05", "9:40");
    EXPECT_EQ(window.messages, std::vector<std::string>{message::kTableFull});
    EXPECT_EQ(state.TripCount, 100);
    EXPECT_EQ(readBytes(file).size(), 100u * 780);
    EXPECT_EQ(window.fields[0], "101");
}

}  // namespace
}  // namespace busdesk
