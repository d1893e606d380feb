// Two desks on one records file, each with its own table: what one adds, the other's next
// search finds, and a file made another under a desk is loaded again and told once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../support/failing_calls.h"
#include "../support/temp_dir.h"
#include "../support/trips.h"
#include "../support/working_desk.h"
#include "commands/messages.h"

namespace busdesk {
namespace {

using support::numberedTrip;
using support::readBytes;
using support::recordsFileBytes;
using support::WorkingDesk;
using support::writeBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SharedFile : public ::testing::Test {
  protected:
    SharedFile() {
        writeBytes(name, recordsFileBytes(2));
        a.open(name);
        b.open(name);
    }

    static void search(WorkingDesk& desk, const std::string& destination, const std::string& time) {
        desk.window.typeSearch(destination, time);
        desk.run(searchRoutes);
    }
    static void expectTable(const WorkingDesk& desk, const std::vector<int>& trips) {
        ASSERT_EQ(desk.state.TripCount, static_cast<int>(trips.size()));
        for (std::size_t i = 0; i < trips.size(); ++i) {
            EXPECT_EQ(recordImage(desk.state.TripTable[static_cast<int>(i) + 1]),
                      recordImage(numberedTrip(trips[i])))
                << "slot " << i + 1;
        }
    }

    support::TempDir dir;
    std::string name = dir.file("trips.dat");
    WorkingDesk a;
    WorkingDesk b;
};

TEST_F(SharedFile, TheOtherDesksNextSearchFindsTheTripAdded) {
    a.add(support::trip("7", "экспресс", "Тверь", "8:00", "10:15"));
    search(b, "Тверь", "11:00");
    EXPECT_THAT(b.window.list, ElementsAre("7 экспресс Тверь 8:00 10:15"));
    EXPECT_EQ(b.state.FoundCount, 1);
    EXPECT_THAT(b.window.messages, IsEmpty());
    EXPECT_THAT(b.window.errors, IsEmpty());
}

// Each add takes in what the other added before its own: both tables list the file's order.
TEST_F(SharedFile, AddsInTurnLeaveBothTablesInTheFilesOrder) {
    a.add(numberedTrip(3));
    b.add(numberedTrip(4));
    a.add(numberedTrip(5));
    search(b, "nowhere", "12:00");
    EXPECT_EQ(readBytes(name), recordsFileBytes(5));
    expectTable(a, {1, 2, 3, 4, 5});
    expectTable(b, {1, 2, 3, 4, 5});
    EXPECT_THAT(a.window.messages, IsEmpty());
    EXPECT_THAT(b.window.messages, IsEmpty());
}

// After a Create of its own the desk keeps its table, and takes in what another desk adds to
// the new file after it.
TEST_F(SharedFile, AfterItsOwnCreateADeskKeepsItsTableAndTakesInTheNewFilesTrips) {
    const std::string other = dir.file("new.dat");
    b.create(other);
    a.create(other);
    a.add(numberedTrip(3));
    search(b, "nowhere", "12:00");
    expectTable(b, {1, 2, 3});
    EXPECT_THAT(b.window.messages, IsEmpty());
}

class FileChangedUnderADesk;

// The file made another under desk b, each way it happens.
struct ChangeCase {
    const char* name;
    std::function<void(FileChangedUnderADesk&)> change;
    std::vector<int> fileAfter;  // the numbered trips the file holds then

    friend std::ostream& operator<<(std::ostream& out, const ChangeCase& c) {
        return out << c.name;
    }
};

class FileChangedUnderADesk : public SharedFile, public ::testing::WithParamInterface<ChangeCase> {
  public:
    void createOnTheOtherDesk() {
        a.create(name);
        a.add(numberedTrip(1));
    }
    void restore(int trips) { writeBytes(name, recordsFileBytes(trips)); }
    void cutTo(int trips) { std::filesystem::resize_file(name, trips * kRecordSize); }
    void replaceByRename(int trips) {
        const std::string copy = dir.file("copy.dat");
        writeBytes(copy, recordsFileBytes(trips));
        std::filesystem::rename(copy, name);
    }
    void rewriteAsOthers() {
        std::vector<std::uint8_t> bytes;
        for (int trip : {7, 8}) {
            const TRecordImage image = recordImage(numberedTrip(trip));
            bytes.insert(bytes.end(), image.begin(), image.end());
        }
        writeBytes(name, bytes);
    }
};

TEST_P(FileChangedUnderADesk, IsLoadedAgainAndToldOnce) {
    GetParam().change(*this);
    search(b, "Москва", "23:59");
    EXPECT_THAT(b.window.messages, ElementsAre(message::kFileChanged));
    EXPECT_THAT(b.window.errors, IsEmpty());
    expectTable(b, GetParam().fileAfter);
    EXPECT_EQ(b.state.FoundCount, GetParam().fileAfter.size());

    // Told once: the next search, and an add, say nothing more, and the add goes after the
    // file's own trips.
    search(b, "Москва", "23:59");
    b.add(numberedTrip(9));
    EXPECT_THAT(b.window.messages, ElementsAre(message::kFileChanged));
    EXPECT_THAT(b.window.errors, IsEmpty());
    std::vector<int> withAdd = GetParam().fileAfter;
    withAdd.push_back(9);
    expectTable(b, withAdd);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FileChangedUnderADesk,
    ::testing::Values(
        ChangeCase{"EmptiedByAnotherDesksCreate", [](FileChangedUnderADesk& t) { t.cutTo(0); }, {}},
        ChangeCase{"CreatedAgainAndAddedToByAnotherDesk",
                   [](FileChangedUnderADesk& t) { t.createOnTheOtherDesk(); },
                   {1}},
        ChangeCase{"Shortened", [](FileChangedUnderADesk& t) { t.cutTo(1); }, {1}},
        ChangeCase{"RestoredFromAnOlderCopy", [](FileChangedUnderADesk& t) { t.restore(1); }, {1}},
        ChangeCase{"RewrittenWithOtherTripsOfTheSameSize",
                   [](FileChangedUnderADesk& t) { t.rewriteAsOthers(); },
                   {7, 8}},
        ChangeCase{
            "ReplacedByRename", [](FileChangedUnderADesk& t) { t.replaceByRename(3); }, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// A restored copy longer than the file was, and with the same trips first, is the same
// timetable grown: taken in as another desk's adds are, without a word.
TEST_F(SharedFile, ALongerCopyWithTheSameTripsFirstIsTakenInAsAdds) {
    writeBytes(name, recordsFileBytes(4));
    search(b, "nowhere", "12:00");
    EXPECT_THAT(b.window.messages, IsEmpty());
    expectTable(b, {1, 2, 3, 4});
}

// The other desks fill the table: told once, the rest stays in the file, and the next add is
// refused as any add to a full table is.
TEST(SharedFileFilling, ATableFilledByOtherDesksIsToldOnce) {
    const support::TempDir dir;
    const std::string name = dir.file("trips.dat");
    writeBytes(name, recordsFileBytes(99));
    WorkingDesk a;
    WorkingDesk b;
    a.open(name);
    b.open(name);
    a.state.TripCount = 0;  // a's table is not under test
    a.add(numberedTrip(100));
    a.add(numberedTrip(101));
    a.add(numberedTrip(102));
    b.window.typeSearch("Москва", "23:59");
    b.run(searchRoutes);
    EXPECT_THAT(b.window.messages, ElementsAre(message::kMoreThanTheTableTakes));
    EXPECT_EQ(b.state.TripCount, 100);
    b.run(searchRoutes);
    EXPECT_THAT(b.window.messages, ElementsAre(message::kMoreThanTheTableTakes));
    b.add(numberedTrip(103));
    EXPECT_THAT(b.window.messages,
                ElementsAre(message::kMoreThanTheTableTakes, message::kTableFull));
    EXPECT_EQ(readBytes(name), recordsFileBytes(102));
}

// An unlock that fails (as over a shared folder that has lost its session): the trip is on the
// disk and stays in the table, the fields are emptied, the failure is shown, and the file is
// closed and opened again, so the lock is gone and the other desk adds at once.
class FailingUnlock : public support::FailingCalls {
  public:
    int unlockFailure = 0;
    int unlock(NativeFile file) override {
        if (unlockFailure != 0) {
            return std::exchange(unlockFailure, 0);  // the lock stays held on this handle
        }
        return FailingCalls::unlock(file);
    }
};

TEST(SharedFileUnlock, AnUnlockThatFailsIsToldAfterTheTripIsStoredAndLetsTheOtherDeskOn) {
    const support::TempDir dir;
    const std::string name = dir.file("trips.dat");
    writeBytes(name, recordsFileBytes(1));
    FailingUnlock calls;
    WorkingDesk a(calls);
    WorkingDesk b;
    a.open(name);
    b.open(name);
    calls.unlockFailure = 1005;
    a.add(numberedTrip(2));
    EXPECT_THAT(a.window.errors, ElementsAre("I/O error 1005."));
    EXPECT_EQ(a.state.TripCount, 2);
    EXPECT_EQ(a.window.fields[0], "");
    EXPECT_EQ(readBytes(name), recordsFileBytes(2));

    b.add(numberedTrip(3));  // would wait for ever if a's lock were still held
    EXPECT_THAT(b.window.errors, IsEmpty());
    a.add(numberedTrip(4));
    EXPECT_THAT(a.window.errors, ElementsAre("I/O error 1005."));
    EXPECT_EQ(readBytes(name), recordsFileBytes(4));
    EXPECT_EQ(a.state.TripCount, 4);
}

}  // namespace
}  // namespace busdesk
