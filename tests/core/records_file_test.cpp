#include "records/records_file.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/stat.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "../support/failing_calls.h"
#include "../support/forwarding_calls.h"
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

    // An add of a desk of its own, whose table is not the one the test loads into.
    void add(RecordsFile& file, const TTripRecord& trip) {
        ASSERT_TRUE(file.add(addingTable, addingCount, trip).stored);
    }
    TTripTable addingTable;
    std::int32_t addingCount = 0;
};

// A file of whole records and perhaps part of one more, loaded into a table that may already
// hold trips, then added to.
struct LoadCase {
    const char* name;
    int records;
    std::size_t tail;  // bytes of a partial record after them
    int tripsBefore;   // already in the table
    int tripsLoaded;
    bool moreThanFits;

    friend std::ostream& operator<<(std::ostream& out, const LoadCase& c) { return out << c.name; }
};

class RecordsFileLoad : public RecordsFileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(RecordsFileLoad, LoadsWholeRecordsAndAppendsAfterThem) {
    const LoadCase& c = GetParam();
    writeBytes(name, recordsFileBytes(c.records, c.tail));
    tripCount = c.tripsBefore;

    RecordsFile file;
    file.open(name);
    EXPECT_EQ(file.load(table, tripCount).moreThanFits, c.moreThanFits);
    ASSERT_EQ(tripCount, c.tripsBefore + c.tripsLoaded);
    for (int i = 1; i <= c.tripsLoaded; ++i) {
        EXPECT_EQ(recordImage(table[c.tripsBefore + i]), recordImage(numberedTrip(i))) << i;
    }
    add(file, numberedTrip(999));
    std::vector<std::uint8_t> expected = recordsFileBytes(c.records);
    const TRecordImage appended = recordImage(numberedTrip(999));
    expected.insert(expected.end(), appended.begin(), appended.end());
    EXPECT_EQ(readBytes(name), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RecordsFileLoad,
    ::testing::Values(LoadCase{"Empty", 0, 0, 0, 0, false},
                      LoadCase{"OnlyATornTail", 0, 500, 0, 0, false},
                      LoadCase{"OneAndATornTail", 1, 220, 0, 1, false},
                      LoadCase{"Two", 2, 0, 0, 2, false},
                      LoadCase{"AHundred", 100, 0, 0, 100, false},
                      LoadCase{"AHundredAndATornTail", 100, 779, 0, 100, false},
                      LoadCase{"AHundredAndOne", 101, 0, 0, 100, true},
                      LoadCase{"AHundredAndFifty", 150, 0, 0, 100, true},
                      LoadCase{"TwoIntoRoomForTwo", 2, 100, 98, 2, false},
                      LoadCase{"ThreeIntoRoomForTwo", 3, 0, 98, 2, true},
                      LoadCase{"OneIntoAFullTable", 1, 0, 100, 0, true},
                      LoadCase{"ATornTailIntoAFullTable", 0, 779, 100, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A file laid out record by record: 'T' the next numbered trip (1, 2, ...), '0' a record of
// zeros, 'A' the trip the test adds; then `tail` stray bytes.
std::vector<std::uint8_t> laidOut(const std::string& records, std::size_t tail = 0) {
    std::vector<std::uint8_t> bytes;
    int trip = 0;
    for (const char record : records) {
        const TRecordImage image = record == '0'   ? TRecordImage{}
                                   : record == 'A' ? recordImage(numberedTrip(999))
                                                   : recordImage(numberedTrip(++trip));
        bytes.insert(bytes.end(), image.begin(), image.end());
    }
    bytes.insert(bytes.end(), tail, 0x5A);
    return bytes;
}

// Whole records of zeros at the end are what an add left that the power went in the middle
// of, on a file system that kept the file's size without its bytes: the load leaves them out
// and the add writes over them. Zeros with trips after them load as they are.
struct ZeroRecordsCase {
    const char* name;
    std::string records;  // as laidOut takes them
    std::size_t tail;
    std::string loaded;  // the records loaded, as laidOut names them
    bool moreThanFits;
    std::string afterAdd;  // the file after one add, with the same tail unless the add covered it
    std::size_t tailAfterAdd;

    friend std::ostream& operator<<(std::ostream& out, const ZeroRecordsCase& c) {
        return out << c.name;
    }
};

class RecordsFileZeroRecords : public RecordsFileTest,
                               public ::testing::WithParamInterface<ZeroRecordsCase> {};

TEST_P(RecordsFileZeroRecords, LoadLeavesOutZerosAtTheEndAndAddWritesOverThem) {
    const ZeroRecordsCase& c = GetParam();
    writeBytes(name, laidOut(c.records, c.tail));

    RecordsFile file;
    file.open(name);
    EXPECT_EQ(file.load(table, tripCount).moreThanFits, c.moreThanFits);
    const std::vector<std::uint8_t> loaded = laidOut(c.loaded);
    ASSERT_EQ(static_cast<std::size_t>(tripCount) * kRecordSize, loaded.size());
    for (int slot = 1; slot <= tripCount; ++slot) {
        const TRecordImage image = recordImage(table[slot]);
        EXPECT_TRUE(std::equal(image.begin(), image.end(),
                               loaded.begin() + static_cast<std::ptrdiff_t>(slot - 1) * 780))
            << "slot " << slot;
    }
    if (tripCount < kTripSlots) {
        add(file, numberedTrip(999));
        EXPECT_EQ(readBytes(name), laidOut(c.afterAdd, c.tailAfterAdd));
    }
}

const std::string kHundredTrips(100, 'T');

INSTANTIATE_TEST_SUITE_P(
    Layouts, RecordsFileZeroRecords,
    ::testing::Values(
        ZeroRecordsCase{"OneAtTheEnd", "TTT0", 0, "TTT", false, "TTTA", 0},
        ZeroRecordsCase{"TwoAtTheEnd", "TT00", 0, "TT", false, "TTA0", 0},
        ZeroRecordsCase{"Only", "00", 0, "", false, "A0", 0},
        ZeroRecordsCase{"AtTheEndBeforeATornTail", "TT0", 300, "TT", false, "TTA", 300},
        ZeroRecordsCase{"InsideLoadAsTheyAre", "T0T", 0, "T0T", false, "T0TA", 0},
        ZeroRecordsCase{"InsideAndAtTheEnd", "0T00", 0, "0T", false, "0TA0", 0},
        ZeroRecordsCase{"AfterAFullTable", kHundredTrips + "0", 0, kHundredTrips, false, "", 0},
        ZeroRecordsCase{"AfterAFullTableThenATrip", kHundredTrips + "0T", 0, kHundredTrips, true,
                        "", 0},
        ZeroRecordsCase{"FillingTheTableAndMore", std::string(98, 'T') + "000", 0,
                        std::string(98, 'T'), false, std::string(98, 'T') + "A00", 0},
        // However many: a record of zeros is no trip, and only zeros are written over.
        ZeroRecordsCase{"LongerRunThanATableHolds", std::string("T").append(101, '0'), 0, "T",
                        false, std::string("TA").append(100, '0'), 0},
        ZeroRecordsCase{"LongerRunThanARead", std::string("T").append(300, '0'), 0, "T", false,
                        std::string("TA").append(299, '0'), 0},
        ZeroRecordsCase{"LongerRunThanAReadThenATrip", std::string("T").append(300, '0') + "T", 0,
                        "T", false, std::string("TA").append(299, '0') + "T", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A read that the device stops part of the way: the records that arrived whole stay loaded,
// and the failure is the system's. A read that is merely given fewer bytes has met the end of
// the file, which is no failure.
struct ReadFaultCase {
    const char* name;
    std::size_t bytesBefore;  // what the read gives before it stops
    std::optional<int> failure;
    bool failsLater;  // the read gives its bytes as a short count, the next read the failure
    int tripsKept;
    int code;  // what the load throws, 0 for nothing

    friend std::ostream& operator<<(std::ostream& out, const ReadFaultCase& c) {
        return out << c.name;
    }
};

class RecordsFileReadFault : public RecordsFileTest,
                             public ::testing::WithParamInterface<ReadFaultCase> {};

TEST_P(RecordsFileReadFault, KeepsTheWholeRecordsThatArrived) {
    const ReadFaultCase& c = GetParam();
    writeBytes(name, recordsFileBytes(101));
    FailingCalls calls;
    calls.readLimit = c.bytesBefore;
    calls.readFailure = c.failure;
    calls.readFailsLater = c.failsLater;
    RecordsFile file(calls);
    file.open(name);
    bool more = false;
    EXPECT_EQ(failureCode([&] { more = file.load(table, tripCount).moreThanFits; }), c.code);
    EXPECT_FALSE(more);
    ASSERT_EQ(tripCount, c.tripsKept);
    for (int i = 1; i <= tripCount; ++i) {
        EXPECT_EQ(recordImage(table[i]), recordImage(numberedTrip(i))) << i;
    }
    EXPECT_EQ(calls.unlocks, 1);  // a failing read lets go of the lock all the same
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RecordsFileReadFault,
    ::testing::Values(
        ReadFaultCase{"FailsAtOnce", 0, 1234, false, 0, 1234},
        ReadFaultCase{"FailsAfterOneRecord", 780, 1234, false, 1, 1234},
        ReadFaultCase{"FailsInTheThirdRecord", 2 * 780 + 100, 1234, false, 2, 1234},
        ReadFaultCase{"FailsInTheThirdRecordOnTheNextRead", 2 * 780 + 100, 1234, true, 2, 1234},
        ReadFaultCase{"FailsInTheHundredthRecordOnTheNextRead", 99 * 780 + 500, 1234, true, 99,
                      1234},
        ReadFaultCase{"EndsInTheThirdRecord", 2 * 780 + 100, std::nullopt, false, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Three trips and the record of zeros an interrupted add left, on a device whose reads fail
// after the first: the one read that brought them is all the load needs, and keeps them.
TEST_F(RecordsFileTest, TripsBeforeZerosAtTheEndStayWhenLaterReadsFail) {
    writeBytes(name, laidOut("TTT0"));
    FailingCalls calls;
    calls.readLimit = 4 * kRecordSize;
    calls.readFailure = 1005;
    calls.readFailsLater = true;
    RecordsFile file(calls);
    file.open(name);
    EXPECT_EQ(failureCode([&] { file.load(table, tripCount); }), 0);
    ASSERT_EQ(tripCount, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(recordImage(table[i]), recordImage(numberedTrip(i))) << i;
    }
}

TEST_F(RecordsFileTest, WrittenThenLoadedGivesTheSameRecords) {
    RecordsFile file;
    file.create(name);
    for (int i = 1; i <= 3; ++i) {
        add(file, numberedTrip(i));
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
    EXPECT_EQ(failureCode([&] { add(file, numberedTrip(1)); }), 5);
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
    add(file, numberedTrip(3));
    EXPECT_EQ(readBytes(name), recordsFileBytes(3));
}

TEST_F(RecordsFileTest, AppendAfterTheFileWasShortenedLeavesNoGap) {
    writeBytes(name, recordsFileBytes(3));
    RecordsFile file;
    file.open(name);
    file.load(table, tripCount);
    std::filesystem::resize_file(name, 780);
    add(file, numberedTrip(2));
    EXPECT_EQ(readBytes(name), recordsFileBytes(2));
}

TEST_F(RecordsFileTest, ShortAppendIsDiskFullAndLeavesEarlierRecordsLoadable) {
    FailingCalls calls;
    RecordsFile file(calls);
    file.create(name);
    add(file, numberedTrip(1));
    calls.writeLimit = 780 + 300;
    EXPECT_EQ(failureCode([&] { add(file, numberedTrip(2)); }), 101);

    RecordsFile again;
    again.open(name);
    again.load(table, tripCount);
    EXPECT_EQ(tripCount, 1);
    add(again, numberedTrip(2));  // replaces the partial record
    EXPECT_EQ(readBytes(name), recordsFileBytes(2));
}

TEST_F(RecordsFileTest, FailedSyncIsAFailureOfTheAppend) {
    FailingCalls calls;
    RecordsFile file(calls);
    file.create(name);
    calls.syncFailure = 1234;
    EXPECT_EQ(failureCode([&] { add(file, numberedTrip(1)); }), 1234);
}

TEST_F(RecordsFileTest, AppendHoldsTheExclusiveLockAndLoadTheSharedOneUntilTheyEnd) {
    FailingCalls calls;
    RecordsFile file(calls);
    file.create(name);
    add(file, numberedTrip(1));
    EXPECT_EQ(calls.locksTaken, std::vector{LockKind::Exclusive});
    EXPECT_EQ(calls.unlocks, 1);

    file.open(name);
    file.load(table, tripCount);
    EXPECT_EQ(calls.locksTaken.back(), LockKind::Shared);
    EXPECT_EQ(calls.unlocks, 2);

    calls.writeLimit = 100;  // a failing append lets go of the lock all the same
    EXPECT_EQ(failureCode([&] { add(file, numberedTrip(2)); }), 101);
    EXPECT_EQ(calls.unlocks, 3);
}

TEST_F(RecordsFileTest, FileSystemWithoutLocksAppendsAndLoadsUnlocked) {
    FailingCalls calls;
    calls.lockOutcome = LockOutcome::noLocks();
    RecordsFile file(calls);
    file.create(name);
    add(file, numberedTrip(1));
    file.open(name);
    EXPECT_FALSE(file.load(table, tripCount).moreThanFits);
    EXPECT_EQ(tripCount, 1);
    EXPECT_EQ(calls.unlocks, 0);
    EXPECT_EQ(readBytes(name), recordsFileBytes(1));
}

TEST_F(RecordsFileTest, LockThatFailsFailsTheOperationWithItsCode) {
    writeBytes(name, recordsFileBytes(1));
    FailingCalls calls;
    RecordsFile file(calls);
    file.open(name);
    calls.lockOutcome = LockOutcome::failedWith(1234);
    EXPECT_EQ(failureCode([&] { add(file, numberedTrip(2)); }), 1234);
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
    add(file, numberedTrip(1));
    EXPECT_EQ(std::filesystem::file_size(onDisk), 780u);
    RecordsFile again;
    again.open(name);
    EXPECT_FALSE(again.load(table, tripCount).moreThanFits);
    EXPECT_EQ(tripCount, 1);
}

#ifdef __linux__
// Whether the system's table of locks shows a lock call waiting on the file `name`.
bool aLockWaitsOn(const std::string& name) {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) {
        return false;
    }
    const std::string inode = ":" + std::to_string(info.st_ino) + " ";
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) {
            return true;
        }
    }
    return false;
}
#endif

// The system's calls, telling the test when a lock call has begun and when it has returned,
// and noting whether the test had let the holder's lock go by the time the system granted it.
class WatchedLock : public support::ForwardingCalls {
  public:
    LockOutcome lock(NativeFile file, LockKind kind) override {
        {
            const std::lock_guard guard(mutex_);
            entered_ = true;
        }
        enteredChanged_.notify_all();
        const LockOutcome outcome = real.lock(file, kind);
        grantedAfterRelease = released.load();
        returned = true;
        return outcome;
    }

    void waitUntilEntered() {
        std::unique_lock guard(mutex_);
        enteredChanged_.wait(guard, [&] { return entered_; });
    }

    std::atomic<bool> released = false;  // set by the test just before it lets go
    std::atomic<bool> grantedAfterRelease = false;
    std::atomic<bool> returned = false;

  private:
    std::mutex mutex_;
    std::condition_variable enteredChanged_;
    bool entered_ = false;
};

// Two desks of one process lock each other out too: the locks belong to the open file. The
// desk's lock is granted only once the holder lets go, whichever thread runs first.
TEST_F(RecordsFileTest, TwoOpenFilesOfOneProcessExcludeEachOther) {
    writeBytes(name, recordsFileBytes(1));
    FileCalls& system = FileCalls::system();
    FileHandle holder;
    {
        NativeFile opened = kNoFile;
        ASSERT_EQ(system.openForUpdate(name, opened), 0);
        holder = FileHandle(system, opened);
    }
    ASSERT_EQ(system.lock(holder.native(), LockKind::Exclusive), LockOutcome::locked());

    WatchedLock calls;
    std::thread desk([&] {
        RecordsFile file(calls);
        file.open(name);
        add(file, numberedTrip(2));
    });
    // Until the desk's lock call waits in the system, or has returned as one that nothing
    // holds out does. Windows shows no waiting lock: there, until the call has begun.
    calls.waitUntilEntered();
#ifdef __linux__
    while (!calls.returned && !aLockWaitsOn(name)) {
        std::this_thread::yield();
    }
#endif
    calls.released = true;
    EXPECT_EQ(system.unlock(holder.native()), 0);
    desk.join();
    EXPECT_TRUE(calls.grantedAfterRelease);
    EXPECT_EQ(readBytes(name), recordsFileBytes(2));
}

}  // namespace
}  // namespace busdesk
