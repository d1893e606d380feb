// Writes that the system refuses for real: /dev/full, and a file system that fills up in the
// middle of a record. The user sees "Disk full" in the error box; what was written before stays
// whole and loads, and the trip that could not be written stays in the table and the fields.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "../support/command_fixture.h"
#include "../support/failing_calls.h"
#include "child_process.h"
#include "child_rights.h"
#include "trip/cp1251.h"

namespace busdesk {
namespace {

using support::numberedTrip;
using support::Reporter;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kFull = "/dev/full";

class DiskFullTest : public support::CommandTest {};

TEST_F(DiskFullTest, SaveToDevFullShowsDiskFull) {
    state.TripCount = 2;
    state.TripTable[1] = numberedTrip(1);
    state.TripTable[2] = numberedTrip(2);
    search("Москва", "23:59");
    ASSERT_EQ(state.FoundCount, 2);

    window.answers.push_back(kFull);
    run(saveResults);

    ASSERT_THAT(window.errors, ElementsAre("Disk full."));
    EXPECT_THAT(window.list,
                ElementsAre("1 городской Москва 6:00 1:00", "2 городской Москва 6:00 2:00"));
    EXPECT_EQ(state.FoundCount, 2);
}

TEST_F(DiskFullTest, TripAddedToDevFullStaysInTheTableAndTheFields) {
    createFile(kFull);
    ASSERT_THAT(window.errors, IsEmpty());
    add("12", "городской", "Москва", "7:05", "9:40");

    ASSERT_THAT(window.errors, ElementsAre("Disk full."));
    EXPECT_EQ(state.TripCount, 1);
    EXPECT_EQ(routeLine(state.TripTable[1]), "12 городской Москва 7:05 9:40");
    EXPECT_THAT(std::vector<std::string>(window.fields.begin(), window.fields.begin() + 5),
                ElementsAre("12", "городской", "Москва", "7:05", "9:40"));
}

// Room for ten records and half of the eleventh: a tmpfs is counted in pages of 4,096 bytes.
constexpr std::size_t kRoom = 8192;
constexpr int kWholeRecordsThatFit = kRoom / kRecordSize;

// Adds trips through the command until one fails, then opens the file again in a fresh
// window, reporting all of it.
void addUntilFull(const std::string& name, FileCalls& calls, Reporter& out) {
    support::FakeWindow window;
    EnquiryState state(calls);
    startUp(window, state);
    window.answers.push_back(name);
    runCommand(window, state, createRecordsFile);

    for (int i = 1; i <= 2 * kWholeRecordsThatFit && window.errors.empty(); ++i) {
        const TTripRecord trip = numberedTrip(i);
        window.typeTrip(trip);
        runCommand(window, state, addTrip);
    }
    for (const std::string& error : window.errors) {
        out.say("error", error);
    }
    out.say("TripCount", std::to_string(state.TripCount));
    out.say("last slot", routeLine(state.TripTable[state.TripCount]));
    out.say("fields", window.fields[0] + "|" + window.fields[1] + "|" + window.fields[2] + "|" +
                          window.fields[3] + "|" + window.fields[4]);
    out.say("size", std::to_string(std::filesystem::file_size(name)));

    support::FakeWindow again;
    EnquiryState reopened;
    startUp(again, reopened);
    again.answers.push_back(name);
    runCommand(again, reopened, openRecordsFile);
    for (const std::string& error : again.errors) {
        out.say("error on open", error);
    }
    out.say("loaded", std::to_string(reopened.TripCount));
    bool intact = true;
    for (int i = 1; i <= reopened.TripCount; ++i) {
        intact = intact && recordImage(reopened.TripTable[i]) == recordImage(numberedTrip(i));
    }
    out.say("loaded intact", intact ? "yes" : "no");
}

class FillingFileSystemTest : public ::testing::Test {
  protected:
    support::TempDir dir;
};

TEST_F(FillingFileSystemTest, AppendCutShortKeepsEveryEarlierTripAndTheFailedOneInTheTableOnly) {
    const std::string folder = dir.file("tiny");
    std::filesystem::create_directory(folder);
    const std::string name = folder + "/trips.dat";

    const support::ChildReport report = support::runInChild([&](Reporter& out) {
        std::string why = support::enterPrivateMounts();
        if (why.empty()) {
            why = support::mountTinyTmpfs(folder, kRoom);
        }
        if (why.empty()) {
            out.say("way", "a tmpfs of " + std::to_string(kRoom) + " bytes");
            addUntilFull(name, FileCalls::system(), out);
        } else {
            // No mount here: the system-call layer runs out of room at the same byte.
            out.say("way", "the failing system-call layer (" + why + ")");
            support::FailingCalls calls;
            calls.writeLimit = kRoom;
            addUntilFull(name, calls, out);
        }
    });

    std::cout << "Filled up through " << report["way"] << "\n";
    ASSERT_TRUE(report.exitedNormally()) << report["exception"];
    EXPECT_THAT(report.all("error"), ElementsAre("Disk full."));
    const int failed = kWholeRecordsThatFit + 1;
    EXPECT_EQ(report["TripCount"], std::to_string(failed));
    EXPECT_EQ(report["last slot"], routeLine(numberedTrip(failed)));
    EXPECT_EQ(report["fields"], std::to_string(failed) + "|городской|Москва|6:00|" +
                                    std::to_string(failed % 24) + ":00");
    // The file keeps the part of the eleventh record that fitted; a load ignores it.
    EXPECT_EQ(report["size"], std::to_string(kRoom));
    EXPECT_THAT(report.all("error on open"), IsEmpty());
    EXPECT_EQ(report["loaded"], std::to_string(kWholeRecordsThatFit));
    EXPECT_EQ(report["loaded intact"], "yes");
}

// Saves a hundred long route lines into `name`; reports what the user saw and the file kept.
void saveLongResults(const std::string& name, FileCalls& calls, Reporter& out) {
    support::FakeWindow window;
    EnquiryState state(calls);
    startUp(window, state);
    state.TripCount = kTripSlots;
    const std::string destination(kTextCapacity, 'D');
    for (int i = 1; i <= kTripSlots; ++i) {
        state.TripTable[i] =
            support::trip(std::to_string(i), "городской", destination, "6:00", "7:00");
    }
    window.typeSearch(destination, "23:59");
    runCommand(window, state, searchRoutes);
    window.answers.push_back(name);
    runCommand(window, state, saveResults);
    for (const std::string& error : window.errors) {
        out.say("error", error);
    }
    std::string expected;
    for (int i = 0; i < state.FoundCount; ++i) {
        expected += toCp1251(window.list[i]) + "\r\n";
    }
    const std::string kept = support::readText(name);
    out.say("size", std::to_string(kept.size()));
    out.say("kept is the start", expected.compare(0, kept.size(), kept) == 0 ? "yes" : "no");
}

TEST_F(FillingFileSystemTest, SaveThatFillsTheDiskKeepsTheLinesWrittenBeforeIt) {
    const std::string folder = dir.file("tiny");
    std::filesystem::create_directory(folder);
    constexpr std::size_t kPage = 4096;

    const support::ChildReport report = support::runInChild([&](Reporter& out) {
        std::string why = support::enterPrivateMounts();
        if (why.empty()) {
            why = support::mountTinyTmpfs(folder, kPage);
        }
        if (why.empty()) {
            saveLongResults(folder + "/results.txt", FileCalls::system(), out);
        } else {
            support::FailingCalls calls;
            calls.writeLimit = kPage;
            saveLongResults(folder + "/results.txt", calls, out);
        }
    });

    ASSERT_TRUE(report.exitedNormally()) << report["exception"];
    EXPECT_THAT(report.all("error"), ElementsAre("Disk full."));
    EXPECT_EQ(report["size"], std::to_string(kPage));
    EXPECT_EQ(report["kept is the start"], "yes");
}

}  // namespace
}  // namespace busdesk
