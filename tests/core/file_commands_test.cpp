/*
 * Checks start-up and the Create and Open commands by what they leave in three places: the window,
 * the state with its trip table, and the bytes on disk. Tests that need records write files with
 * recordsFileBytes, run commands through the fixture's helpers, and in several cases then add a
 * trip, because the place where that trip lands shows which file is current. Window and state
 * carry over from one command to the next, so the order of calls inside a test is part of what it
 * checks.
 */
#include <gtest/gtest.h>

#include "../support/command_fixture.h"
#include "commands/messages.h"

namespace busdesk {
namespace {

using support::readBytes;
using support::recordsFileBytes;
using support::writeBytes;

class FileCommands : public support::CommandTest {};

// The window and the state are filled with stale values first, so the checks show that startUp
// clears them and does not merely find them empty.
TEST_F(FileCommands, StartUpEmptiesTheWindowAndHidesTheAddButton) {
    support::FakeWindow fresh;
    fresh.list = {"old line"};
    EnquiryState fresh_state;
    fresh_state.TripCount = 7;
    startUp(fresh, fresh_state);
    for (const std::string& text : fresh.fields) {
        EXPECT_EQ(text, "");
    }
    EXPECT_TRUE(fresh.list.empty());
    EXPECT_FALSE(fresh.addButtonVisible);
    EXPECT_EQ(fresh_state.TripCount, 0);
    EXPECT_FALSE(fresh_state.RecordsFile.isOpen());
}

TEST_F(FileCommands, CreateMakesAnEmptyFileAndShowsTheAddButton) {
    const std::string name = dir.file("new.dat");
    // Three records are there beforehand, so the empty read below shows that Create empties an
    // existing file.
    writeBytes(name, recordsFileBytes(3));
    createFile(name);
    EXPECT_EQ(window.recordsDialogs, std::vector{RecordsDialog::Create});
    EXPECT_TRUE(window.addButtonVisible);
    EXPECT_TRUE(readBytes(name).empty());
    EXPECT_EQ(state.RecordsFileName, name);
    EXPECT_TRUE(window.errors.empty());
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(FileCommands, OpenLoadsTheFileAndShowsTheAddButton) {
    const std::string name = dir.file("three.dat");
    writeBytes(name, recordsFileBytes(3));
    openFile(name);
    EXPECT_EQ(window.recordsDialogs, std::vector{RecordsDialog::Open});
    EXPECT_EQ(state.TripCount, 3);
    EXPECT_TRUE(window.addButtonVisible);
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(FileCommands, OpenOfASmallerFileKeepsOlderSlotsUnread) {
    writeBytes(dir.file("five.dat"), recordsFileBytes(5));
    writeBytes(dir.file("two.dat"), recordsFileBytes(2));
    openFile(dir.file("five.dat"));
    openFile(dir.file("two.dat"));
    EXPECT_EQ(state.TripCount, 2);
    // The table is indexed from 1. Loading two.dat fills slots 1 and 2, so slot 3 still holds the
    // third record of five.dat, and only TripCount marks it as not in use.
    EXPECT_EQ(state.TripTable[3].BusNumber.text(), "3");  // left over, not in use

    // The new trip takes slot TripCount + 1 = 3, over the leftover, and goes to the current file:
    // two.dat grows from 2 to 3 records of 780 bytes, 2340 in all.
    add("77", "экспресс", "Тверь", "6:00", "8:00");
    EXPECT_EQ(state.TripCount, 3);
    EXPECT_EQ(state.TripTable[3].BusNumber.text(), "77");
    EXPECT_EQ(readBytes(dir.file("two.dat")).size(), 3u * 780);
}

// Going over the limit is a message and not an error: of 150 records the first 100 stay loaded,
// and trips can still be added.
TEST_F(FileCommands, OpenOfMoreThanAHundredLoadsTheFirstHundredAndSaysSo) {
    writeBytes(dir.file("big.dat"), recordsFileBytes(150));
    openFile(dir.file("big.dat"));
    EXPECT_EQ(state.TripCount, 100);
    EXPECT_EQ(window.messages, std::vector<std::string>{message::kFileOverLimit});
    EXPECT_TRUE(window.addButtonVisible);
}

TEST_F(FileCommands, OpenOfAMissingFileKeepsTheTableAndLeavesNoFile) {
    const std::string name = dir.file("three.dat");
    writeBytes(name, recordsFileBytes(3));
    openFile(name);
    openFile(dir.file("missing.dat"));
    EXPECT_EQ(window.errors, std::vector<std::string>{"File not found."});
    EXPECT_EQ(state.TripCount, 3);
    EXPECT_FALSE(state.RecordsFile.isOpen());

    // The trip enters the table before the write fails, so the count goes from 3 to 4 although an
    // error is shown. The earlier file was let go by the failed Open and keeps its 3 records.
    add("12", "городской", "Москва", "7:05", "9:40");
    EXPECT_EQ(window.errors.back(), "File access denied.");
    EXPECT_EQ(state.TripCount, 4);
    EXPECT_EQ(readBytes(name).size(), 3u * 780);
}

TEST_F(FileCommands, FailedOpenBeforeAnyFileLeavesTheAddButtonHidden) {
    openFile(dir.file("missing.dat"));
    EXPECT_FALSE(window.addButtonVisible);
    EXPECT_EQ(window.errors, std::vector<std::string>{"File not found."});
}

TEST_F(FileCommands, CreateAfterOpenKeepsTheTableAndTheNewFileGetsOnlyNewTrips) {
    writeBytes(dir.file("three.dat"), recordsFileBytes(3));
    openFile(dir.file("three.dat"));
    createFile(dir.file("new.dat"));
    add("12", "городской", "Москва", "7:05", "9:40");
    EXPECT_EQ(state.TripCount, 4);
    EXPECT_EQ(readBytes(dir.file("new.dat")).size(), 780u);
    EXPECT_EQ(readBytes(dir.file("three.dat")).size(), 3u * 780);
    // Four lines, three loaded and one added, show that the search reads the table: new.dat holds
    // a single record.
    search("Москва", "24:00");
    EXPECT_EQ(window.list.size(), 4u);
}

TEST_F(FileCommands, CancelledDialogsChangeNothing) {
    const std::string name = dir.file("three.dat");
    writeBytes(name, recordsFileBytes(3));
    openFile(name);
    window.addButtonVisible = false;  // so that a wrongly shown button would be seen

    run(createRecordsFile);  // no answer queued: cancelled
    run(openRecordsFile);
    EXPECT_FALSE(window.addButtonVisible);
    EXPECT_EQ(state.TripCount, 3);
    EXPECT_EQ(state.RecordsFileName, name);
    EXPECT_TRUE(window.errors.empty());
    // Cancelling must leave the file open as well as named. The fourth record reaching three.dat,
    // 4 * 780 = 3120 bytes, shows that it did.
    add("12", "городской", "Москва", "7:05", "9:40");  // still the current file
    EXPECT_EQ(readBytes(name).size(), 4u * 780);
}

TEST_F(FileCommands, CancelledOpenAtStartShowsNothing) {
    run(openRecordsFile);
    EXPECT_FALSE(window.addButtonVisible);
    EXPECT_TRUE(window.errors.empty());
}

}  // namespace
}  // namespace busdesk
