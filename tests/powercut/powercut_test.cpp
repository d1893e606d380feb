// The power cut: real desks on a file system that keeps in memory whatever was not synchronised
// and throws it away at the cut, as a machine switched off at the wall does. Every trip whose
// add returned is in the file afterwards, whole and in order, with at most the record under way
// torn after them, and the next Open loads them; a results file that Save wrote is there byte
// for byte. A desk that does not synchronise the folder of the file it created loses the file.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "../reliability/child_process.h"
#include "../reliability/starting_gun.h"
#include "../support/command_fixture.h"
#include "../support/forwarding_calls.h"
#include "powercut_mount.h"

namespace busdesk {
namespace {

using support::numberedTrip;
using support::PowerCutMount;
using support::Reporter;
using support::StartingGun;
using ::testing::IsEmpty;

constexpr int kDesks = 4;
constexpr int kRoundsOfFourDesks = 200;
// Each desk's own numbers: desk d adds d * 100 + 1 onwards. Four desks fill one table of 100.
constexpr int kTripsPerDesk = 25;
constexpr int kMostAddsBeforeCut = 8;
constexpr int kRoundsOfOneDesk = 20;

// A desk built without the folder's sync: its file's name is never made durable.
class WithoutFolderSync : public support::ForwardingCalls {
  public:
    int syncFolderOf(const std::string& /*name*/) override { return 0; }
};

class PowerCut : public ::testing::Test {
  protected:
    void SetUp() override {
        BUSDESK_REQUIRE_POWERCUT_MOUNT();
        mount = std::make_unique<PowerCutMount>();
        ASSERT_EQ(mount->failure(), "");
        seed = std::random_device{}();
        random.seed(seed);
        RecordProperty("seed", std::to_string(seed));
    }

    std::unique_ptr<PowerCutMount> mount;
    unsigned seed = 0;
    std::mt19937 random;
};

// The records of the file, whole ones only, and the bytes of a torn one after them.
struct RecordsOnDisk {
    std::vector<int> numbers;  // the bus number of each whole record, 0 where it is no trip
    std::size_t tailBytes = 0;
    bool exists = false;
};

RecordsOnDisk readRecords(const std::string& name) {
    RecordsOnDisk file;
    file.exists = std::filesystem::exists(name);
    if (!file.exists) {
        return file;
    }
    const std::vector<std::uint8_t> bytes = support::readBytes(name);
    file.tailBytes = bytes.size() % kRecordSize;
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        const TTripRecord record = recordFromImage(
            std::span<const std::uint8_t, kRecordSize>(bytes.data() + at, kRecordSize));
        const std::string number = record.BusNumber.text();
        int n = 0;
        if (!number.empty() && number.size() < 6 &&
            number.find_first_not_of("0123456789") == std::string::npos) {
            n = std::stoi(number);
        }
        file.numbers.push_back(n > 0 && recordImage(record) == recordImage(numberedTrip(n)) ? n
                                                                                            : 0);
    }
    return file;
}

// Creates the file as the user does, then adds trips first, first + 1, ... telling of each.
void createAndAdd(const std::string& name, int first, FileCalls& calls, Reporter& out) {
    support::WorkingDesk desk(calls);
    desk.create(name);
    if (!desk.window.errors.empty()) {
        out.say("error", desk.window.errors.front());
        return;
    }
    out.say("created", name);
    for (int i = first; i < first + kTripsPerDesk && desk.window.errors.empty(); ++i) {
        desk.add(numberedTrip(i));
        if (desk.window.errors.empty()) {
            out.say("added", std::to_string(i));
        }
    }
}

// The trips a fresh Open of the file loads, or -1 when it shows an error.
int tripsLoaded(const std::string& name) {
    support::WorkingDesk desk;
    desk.open(name);
    return desk.window.errors.empty() ? desk.state.TripCount : -1;
}

TEST_F(PowerCut, ACreatedFileKeepsEveryTripWhoseAddReturned) {
    std::uniform_int_distribution<int> addsBeforeCut(0, kMostAddsBeforeCut);
    int addsReturned = 0;
    for (int round = 1; round <= kRoundsOfOneDesk; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string name = mount->file("trips-" + std::to_string(round) + ".dat");
        support::ChildProcess desk(
            [&](Reporter& out) { createAndAdd(name, 1, FileCalls::system(), out); });
        ASSERT_TRUE(desk.waitFor("created").has_value());
        for (int adds = addsBeforeCut(random); adds > 0 && desk.waitFor("added"); --adds) {
        }
        // From the cut on nothing reaches the disk; the desk's next call fails with an I/O
        // error and it stops, having told of every add that returned.
        mount->cut(static_cast<unsigned>(random()));
        const auto added = desk.finish().all("added");
        addsReturned += static_cast<int>(added.size());

        const RecordsOnDisk file = readRecords(name);
        ASSERT_TRUE(file.exists) << "the created file is gone";
        // Trips 1 to n in order: every returned one, and at most the one under way more,
        // whole or torn.
        const int lastReturned = added.empty() ? 0 : std::stoi(added.back());
        const int n = static_cast<int>(file.numbers.size());
        EXPECT_GE(n, lastReturned);
        EXPECT_LE(n - lastReturned + (file.tailBytes > 0 ? 1 : 0), 1);
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(file.numbers[static_cast<std::size_t>(i - 1)], i) << "record " << i;
        }
        EXPECT_EQ(tripsLoaded(name), n) << "the next Open";
    }
    RecordProperty("adds_returned", addsReturned);
}

TEST_F(PowerCut, WithoutTheFolderSyncACreatedFileIsLostWithItsTrips) {
    const std::string name = mount->file("unsynced.dat");
    support::ChildProcess desk([&](Reporter& out) {
        WithoutFolderSync calls;
        createAndAdd(name, 1, calls, out);
    });
    for (int adds = 3; adds > 0; --adds) {
        ASSERT_TRUE(desk.waitFor("added").has_value());
    }
    mount->cut();
    const auto added = desk.finish().all("added");
    ASSERT_GE(added.size(), 3u);
    // Every one of those adds had synchronised its trip, and the file is gone all the same.
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_TRUE(std::filesystem::is_empty(mount->file("")));
    RecordProperty("trips_lost_without_folder_sync", static_cast<int>(added.size()));
    std::cout << "without the folder's sync: the file and its " << added.size()
              << " returned trips lost\n";
}

// A desk of several: opens the file, waits for the gun, adds its own trips.
void openAndAdd(const std::string& name, int first, StartingGun& gun, Reporter& out) {
    support::WorkingDesk desk;
    desk.open(name);
    if (!desk.window.errors.empty()) {
        out.say("error", desk.window.errors.front());
        return;
    }
    out.say("opened", name);
    gun.waitInChild();
    for (int i = first; i < first + kTripsPerDesk && desk.window.errors.empty(); ++i) {
        desk.add(numberedTrip(i));
        if (desk.window.errors.empty()) {
            out.say("added", std::to_string(i));
        }
    }
}

TEST_F(PowerCut, FourDesksAddingAtOnceLoseNoTripWhoseAddReturned) {
    std::uniform_int_distribution<int> whichDesk(0, kDesks - 1);
    std::uniform_int_distribution<int> addsBeforeCut(0, kMostAddsBeforeCut);
    int addsReturned = 0;
    int lost = 0;
    int tornTails = 0;
    int underWayKept = 0;
    for (int round = 1; round <= kRoundsOfFourDesks; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string name = mount->file("desks-" + std::to_string(round) + ".dat");
        {
            support::WorkingDesk creator;
            creator.create(name);
            ASSERT_THAT(creator.window.errors, IsEmpty());
        }
        StartingGun gun;
        std::vector<std::unique_ptr<support::ChildProcess>> desks;
        for (int d = 0; d < kDesks; ++d) {
            desks.push_back(std::make_unique<support::ChildProcess>(
                [&, d](Reporter& out) { openAndAdd(name, d * 100 + 1, gun, out); }));
        }
        for (auto& desk : desks) {
            ASSERT_TRUE(desk->waitFor("opened").has_value());
        }
        gun.fire();
        // The cut comes once one desk, any, has told of so many adds, wherever the others are.
        support::ChildProcess& watched = *desks[static_cast<std::size_t>(whichDesk(random))];
        for (int adds = addsBeforeCut(random); adds > 0 && watched.waitFor("added"); --adds) {
        }
        // From the cut on nothing reaches the disk, as when the power goes: each desk's next
        // call fails with an I/O error and it stops, having told of every add that returned.
        mount->cut(static_cast<unsigned>(random()));
        std::map<int, std::vector<int>> addedBy;  // desk -> numbers, in the order added
        for (int d = 0; d < kDesks; ++d) {
            for (const std::string& number :
                 desks[static_cast<std::size_t>(d)]->finish().all("added")) {
                addedBy[d].push_back(std::stoi(number));
            }
        }

        const RecordsOnDisk file = readRecords(name);
        ASSERT_TRUE(file.exists) << "the created file is gone";
        // Each desk's trips in the order it added them, every returned one among them.
        std::map<int, std::vector<int>> inFile;
        for (const int number : file.numbers) {
            ASSERT_NE(number, 0) << "a record that is no trip, or a torn one among whole ones";
            inFile[(number - 1) / 100].push_back(number);
        }
        int returned = 0;
        int extra = 0;
        for (int d = 0; d < kDesks; ++d) {
            const std::vector<int>& added = addedBy[d];
            const std::vector<int>& kept = inFile[d];
            returned += static_cast<int>(added.size());
            for (std::size_t i = 0; i < kept.size(); ++i) {
                ASSERT_EQ(kept[i], d * 100 + 1 + static_cast<int>(i)) << "desk " << d;
            }
            const int missing = static_cast<int>(added.size()) - static_cast<int>(kept.size());
            EXPECT_LE(missing, 0) << "desk " << d << " lost trips";
            lost += std::max(missing, 0);
            extra += std::max(-missing, 0);
        }
        // At most the one add under way when the power went, whole or torn.
        EXPECT_LE(extra + (file.tailBytes > 0 ? 1 : 0), 1);
        underWayKept += extra;
        tornTails += file.tailBytes > 0 ? 1 : 0;
        addsReturned += returned;
        EXPECT_EQ(tripsLoaded(name), static_cast<int>(file.numbers.size())) << "the next Open";
        ASSERT_FALSE(HasFailure());
        std::filesystem::remove(name);
    }
    RecordProperty("cuts", kRoundsOfFourDesks);
    RecordProperty("adds_returned", addsReturned);
    RecordProperty("trips_lost", lost);
    RecordProperty("torn_tails", tornTails);
    RecordProperty("adds_under_way_kept", underWayKept);
    std::cout << "cuts " << kRoundsOfFourDesks << ", adds returned " << addsReturned
              << ", trips lost " << lost << ", torn tails " << tornTails << ", adds under way kept "
              << underWayKept << "\n";
}

TEST_F(PowerCut, SavedResultsFileIsThereByteForByte) {
    support::WorkingDesk desk;
    for (int i = 1; i <= 5; ++i) {
        desk.state.TripTable[i] = numberedTrip(i);
    }
    desk.state.TripCount = 5;
    desk.window.typeSearch("Москва", "24:00");
    desk.run(searchRoutes);
    const std::string name = mount->file("results.txt");
    desk.window.answers.push_back(name);
    desk.run(saveResults);
    ASSERT_THAT(desk.window.errors, IsEmpty());
    const std::vector<std::uint8_t> saved = support::readBytes(name);
    ASSERT_FALSE(saved.empty());

    mount->cut();
    ASSERT_TRUE(std::filesystem::exists(name));
    EXPECT_EQ(support::readBytes(name), saved);
}

// The one byte far beyond the end that every desk locks: another open file sees the lock.
TEST_F(PowerCut, LocksWorkThroughTheFileSystem) {
    const std::string name = mount->file("locked.dat");
    support::writeBytes(name, {});
    const int holder = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    const int other = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_GE(other, 0);
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = kLockRangeStart;
    range.l_len = kLockRangeLength;
    ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &range), 0);
    struct flock asked = range;
    EXPECT_EQ(::fcntl(other, F_OFD_SETLK, &asked), -1);
    EXPECT_EQ(errno, EAGAIN);
    ::close(holder);
    asked = range;
    EXPECT_EQ(::fcntl(other, F_OFD_SETLK, &asked), 0);
    ::close(other);
}

}  // namespace
}  // namespace busdesk
