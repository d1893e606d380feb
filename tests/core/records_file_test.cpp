#include "records/records_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <thread>

#include "../support/failing_calls.h"
#include "../support/temp_dir.h"
#include "../support/trips.h"
#include "records/file_error.h"

namespace busdesk {
namespace {

using support::FailingCalls;
using support::numberedTrip;
using support::readBytes;
using support::recordsFileBytes;
using support::writeBytes;

int failureCode(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const FileError& e) {
        return e.code();
    }
    return 0;
}

class RecordsFileTest : public ::testing::Test {
  protected:
    support::TempDir dir;
    std::string name = dir.file("trips.dat");
    TTripTable table;
    std::int32_t tripCount = 0;
};

struct LoadCase {
    const char* name;
    std::size_t fileSize;
    int tripsLoaded;
    std::size_t sizeAfterAppend;

    friend std::ostream& operator<<(std::ostream& out, const LoadCase& c) { return out << c.name; }
};

class RecordsFileLoad : public RecordsFileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(RecordsFileLoad, LoadsWholeRecordsAndAppendsAfterThem) {
    const LoadCase& c = GetParam();
    const auto bytes = recordsFileBytes(static_cast<int>(c.fileSize / 780), c.fileSize % 780);
    writeBytes(name, bytes);

    RecordsFile file;
    file.open(name);
    EXPECT_FALSE(file.load(table, tripCount));
    ASSERT_EQ(tripCount, c.tripsLoaded);
    for (int i = 1; i <= tripCount; ++i) {
        EXPECT_EQ(recordImage(table[i]), recordImage(numberedTrip(i)));
    }
    file.append(numberedTrip(99));
    const auto after = readBytes(name);
    ASSERT_EQ(after.size(), c.sizeAfterAppend);
    const TRecordImage appended = recordImage(numberedTrip(99));
    EXPECT_TRUE(std::equal(appended.begin(), appended.end(), after.end() - 780));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordsFileLoad,
                         ::testing::Values(LoadCase{"empty", 0, 0, 780},
                                           LoadCase{"one_and_a_part", 1000, 1, 1560},
                                           LoadCase{"two", 1560, 2, 2340}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RecordsFileTest, LoadStopsAtTheHundredthSlotAndSaysThereWasMore) {
    writeBytes(name, recordsFileBytes(150));
    RecordsFile file;
    file.open(name);
    EXPECT_TRUE(file.load(table, tripCount));
    EXPECT_EQ(tripCount, 100);
    EXPECT_EQ(table[100].BusNumber.text(), "100");
}

TEST_F(RecordsFileTest, LoadOfExactlyAHundredSaysNothingMore) {
    writeBytes(name, recordsFileBytes(100));
    RecordsFile file;
    file.open(name);
    EXPECT_FALSE(file.load(table, tripCount));
    EXPECT_EQ(tripCount, 100);
}

TEST_F(RecordsFileTest, WrittenThenLoadedGivesTheSameRecords) {
    RecordsFile file;
    file.create(name);
    for (int i = 1; i <= 3; ++i) {
        file.append(numberedTrip(i));
    }
    RecordsFile again;
    again.open(name);
    again.load(table, tripCount);
    ASSERT_EQ(tripCount, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(recordImage(table[i]), recordImage(numberedTrip(i)));
    }
    EXPECT_EQ(readBytes(name), recordsFileBytes(3));
}

TEST_F(RecordsFileTest, CreateEmptiesAnExistingFileAtOnce) {
    writeBytes(name, recordsFileBytes(3));
    RecordsFile file;
    file.create(name);
    EXPECT_TRUE(readBytes(name).empty());
}

TEST_F(RecordsFileTest, OpenOfAMissingFileLeavesNoCurrentFile) {
    writeBytes(name, recordsFileBytes(1));
    RecordsFile file;
    file.open(name);
    EXPECT_EQ(failureCode([&] { file.open(dir.file("missing.dat")); }), 2);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(failureCode([&] { file.append(numberedTrip(1)); }), 5);
    EXPECT_EQ(failureCode([&] { file.load(table, tripCount); }), 103);
    EXPECT_EQ(readBytes(name).size(), 780u);
}

TEST_F(RecordsFileTest, OpenFailuresGiveTheirCodes) {
    RecordsFile file;
    EXPECT_EQ(failureCode([&] { file.open(dir.file("no/such/folder.dat")); }), 3);
    EXPECT_EQ(failureCode([&] { file.create(dir.file("no/such/folder.dat")); }), 3);
    EXPECT_EQ(failureCode([&] { file.open(dir.path().string()); }), 5);  // a folder
}

TEST_F(RecordsFileTest, AppendKeepsRecordsAnotherProgramAddedSinceTheLoad) {
    writeBytes(name, recordsFileBytes(1));
    RecordsFile file;
    file.open(name);
    file.load(table, tripCount);
    writeBytes(name, recordsFileBytes(2));  // another program appends trip 2
    file.append(numberedTrip(3));
    EXPECT_EQ(readBytes(name), recordsFileBytes(3));
}

TEST_F(RecordsFileTest, AppendAfterTheFileWasShortenedLeavesNoGap) {
    writeBytes(name, recordsFileBytes(3));
    RecordsFile file;
    file.open(name);
    file.load(table, tripCount);
    std::filesystem::resize_file(name, 780);
    file.append(numberedTrip(2));
    EXPECT_EQ(readBytes(name), recordsFileBytes(2));
}

TEST_F(RecordsFileTest, ShortAppendIsDiskFullAndLeavesEarlierRecordsLoadable) {
    FailingCalls calls;
    RecordsFile file(calls);
    file.create(name);
    file.append(numberedTrip(1));
    calls.writeLimit = 780 + 300;
    EXPECT_EQ(failureCode([&] { file.append(numberedTrip(2)); }), 101);

    RecordsFile again;
    again.open(name);
    again.load(table, tripCount);
    EXPECT_EQ(tripCount, 1);
    again.append(numberedTrip(2));  // replaces the partial record
    EXPECT_EQ(readBytes(name), recordsFileBytes(2));
}

TEST_F(RecordsFileTest, FailedSyncIsAFailureOfTheAppend) {
    FailingCalls calls;
    RecordsFile file(calls);
    file.create(name);
    calls.syncFailure = 1234;
    EXPECT_EQ(failureCode([&] { file.append(numberedTrip(1)); }), 1234);
}

TEST_F(RecordsFileTest, LoadThatEndsEarlyKeepsTheWholeRecordsThatArrived) {
    writeBytes(name, recordsFileBytes(5));
    FailingCalls calls;
    calls.readLimit = 2 * 780 + 100;  // the file "shrinks" during the read
    RecordsFile file(calls);
    file.open(name);
    EXPECT_EQ(failureCode([&] { file.load(table, tripCount); }), 100);
    EXPECT_EQ(tripCount, 2);
    EXPECT_EQ(table[2].BusNumber.text(), "2");
}

TEST_F(RecordsFileTest, LoadThatTheDeviceFailsReportsTheSystemError) {
    writeBytes(name, recordsFileBytes(5));
    FailingCalls calls;
    calls.readLimit = 780;
    calls.readFailure = 1234;
    RecordsFile file(calls);
    file.open(name);
    EXPECT_EQ(failureCode([&] { file.load(table, tripCount); }), 1234);
    EXPECT_EQ(tripCount, 1);
}

TEST_F(RecordsFileTest, AppendHoldsTheExclusiveLockAndLoadTheSharedOneUntilTheyEnd) {
    FailingCalls calls;
    RecordsFile file(calls);
    file.create(name);
    file.append(numberedTrip(1));
    EXPECT_EQ(calls.locksTaken, std::vector{LockKind::Exclusive});
    EXPECT_EQ(calls.unlocks, 1);

    file.open(name);
    file.load(table, tripCount);
    EXPECT_EQ(calls.locksTaken.back(), LockKind::Shared);
    EXPECT_EQ(calls.unlocks, 2);

    calls.writeLimit = 100;  // a failing append lets go of the lock all the same
    EXPECT_EQ(failureCode([&] { file.append(numberedTrip(2)); }), 101);
    EXPECT_EQ(calls.unlocks, 3);
}

TEST_F(RecordsFileTest, FileSystemWithoutLocksAppendsAndLoadsUnlocked) {
    FailingCalls calls;
    calls.lockOutcome = kCannotLock;
    RecordsFile file(calls);
    file.create(name);
    file.append(numberedTrip(1));
    file.open(name);
    EXPECT_FALSE(file.load(table, tripCount));
    EXPECT_EQ(tripCount, 1);
    EXPECT_EQ(calls.unlocks, 0);
    EXPECT_EQ(readBytes(name), recordsFileBytes(1));
}

TEST_F(RecordsFileTest, LockThatFailsFailsTheOperationWithItsCode) {
    writeBytes(name, recordsFileBytes(1));
    FailingCalls calls;
    RecordsFile file(calls);
    file.open(name);
    calls.lockOutcome = 1234;
    EXPECT_EQ(failureCode([&] { file.append(numberedTrip(2)); }), 1234);
    EXPECT_EQ(failureCode([&] { file.load(table, tripCount); }), 1234);
    EXPECT_EQ(tripCount, 0);
    EXPECT_EQ(readBytes(name), recordsFileBytes(1));
}

// Names are UTF-8 in the program; the file on disk carries the name the user typed, on Windows
// as on Linux.
TEST_F(RecordsFileTest, CyrillicNameIsTheFilesName) {
    const std::u8string typed = u8"Расписание.dat";
    const std::filesystem::path onDisk = dir.path() / typed;
    const std::string name(reinterpret_cast<const char*>(onDisk.u8string().c_str()));
    RecordsFile file;
    file.create(name);
    file.append(numberedTrip(1));
    EXPECT_EQ(std::filesystem::file_size(onDisk), 780u);
    RecordsFile again;
    again.open(name);
    EXPECT_FALSE(again.load(table, tripCount));
    EXPECT_EQ(tripCount, 1);
}

// Two desks of one process lock each other out too: the locks belong to the open file.
TEST_F(RecordsFileTest, TwoOpenFilesOfOneProcessExcludeEachOther) {
    writeBytes(name, recordsFileBytes(1));
    FileCalls& calls = FileCalls::system();
    FileHandle holder;
    {
        NativeFile opened = kNoFile;
        ASSERT_EQ(calls.openForUpdate(name, opened), 0);
        holder = FileHandle(calls, opened);
    }
    ASSERT_EQ(calls.lock(holder.native(), LockKind::Exclusive), 0);
    std::atomic<bool> appended = false;
    std::thread desk([&] {
        RecordsFile file;
        file.open(name);
        file.append(numberedTrip(2));
        appended = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(appended);
    EXPECT_EQ(calls.unlock(holder.native()), 0);
    desk.join();
    EXPECT_TRUE(appended);
    EXPECT_EQ(readBytes(name), recordsFileBytes(2));
}

}  // namespace
}  // namespace busdesk
