// The power cut: real desks on a file system that keeps in memory whatever was not synchronised
// and throws it away at the cut, as a machine switched off at the wall does. Every trip whose
// add returned is in the file afterwards, whole and in order, with at most the record under way
// after them, torn or, where the file system kept the file's size without its bytes, as zeros;
// the next Open loads exactly those trips, and its add lands right after them. A results file
// that Save wrote is there byte for byte. So it is for a file named through a symbolic link,
// and for one in a folder the user may write into but not list. A desk that does not
// synchronise the folder of the file it created loses the file.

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
#include "../reliability/child_rights.h"
#include "../reliability/starting_gun.h"
#include "../support/command_fixture.h"
#include "../support/forwarding_calls.h"
#include "powercut_mount.h"
#include "records/results_file.h"

namespace busdesk {
namespace {

using support::numberedTrip;
using support::PowerCutMount;
using support::Reporter;
using support::StartingGun;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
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
    int syncFolder(NativeFile /*folder*/) override { return 0; }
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

// The records of the file: whole ones, then whole records of zeros at the end, then the bytes
// of a torn one.
struct RecordsOnDisk {
    std::vector<int> numbers;  // the bus number of each whole record, 0 where it is no trip
    std::size_t zeroTail = 0;  // whole records of zeros after them
    std::size_t tailBytes = 0;
    bool exists = false;
};

// n for numberedTrip(n), 0 for any other record.
int tripNumber(const TTripRecord& record) {
    const std::string number = record.BusNumber.text();
    if (number.empty() || number.size() >= 6 ||
        number.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const int n = std::stoi(number);
    return n > 0 && recordImage(record) == recordImage(numberedTrip(n)) ? n : 0;
}

bool allZeros(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

RecordsOnDisk readRecords(const std::string& name) {
    RecordsOnDisk file;
    file.exists = std::filesystem::exists(name);
    if (!file.exists) {
        return file;
    }
    const std::vector<std::uint8_t> bytes = support::readBytes(name);
    file.tailBytes = bytes.size() % kRecordSize;
    std::size_t end = bytes.size() - file.tailBytes;
    while (end > 0 && allZeros(std::span(bytes).subspan(end - kRecordSize, kRecordSize))) {
        end -= kRecordSize;
        ++file.zeroTail;
    }
    for (std::size_t at = 0; at < end; at += kRecordSize) {
        file.numbers.push_back(tripNumber(recordFromImage(
            std::span<const std::uint8_t, kRecordSize>(bytes.data() + at, kRecordSize))));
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

// The next Open after a cut, then its add of one trip.
struct NextOpen {
    std::vector<int> loaded;  // the bus numbers of the trips it loaded, 0 where one is no trip
    std::vector<std::string> errors;
};

constexpr int kTripAfterTheCut = 999;

NextOpen openAndAddOneMore(const std::string& name) {
    support::WorkingDesk desk;
    desk.open(name);
    NextOpen next;
    for (int slot = 1; slot <= desk.state.TripCount; ++slot) {
        next.loaded.push_back(tripNumber(desk.state.TripTable[slot]));
    }
    desk.add(numberedTrip(kTripAfterTheCut));
    next.errors = desk.window.errors;
    return next;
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

// What of the writes not synchronised a cut keeps: none of their bytes, or part of each
// file's in order (powercut_fs "cut N"), or each file's new size without its bytes, which
// then read as zeros ("cut zeros"), as NTFS and XFS may leave a file.
enum class CutKind { PartOfEachWrite, SizesWithoutBytes };

std::ostream& operator<<(std::ostream& out, CutKind kind) {
    return out << (kind == CutKind::PartOfEachWrite ? "PartOfEachWrite" : "SizesWithoutBytes");
}

class FourDesks : public PowerCut, public ::testing::WithParamInterface<CutKind> {
  protected:
    void cut() {
        if (GetParam() == CutKind::SizesWithoutBytes) {
            mount->cutKeepingSizes();
        } else {
            mount->cut(static_cast<unsigned>(random()));
        }
    }
};

TEST_P(FourDesks, AddingAtOnceLoseNoTripAndLoadNoPhantomAfterACut) {
    std::uniform_int_distribution<int> whichDesk(0, kDesks - 1);
    std::uniform_int_distribution<int> addsBeforeCut(0, kMostAddsBeforeCut);
    int addsReturned = 0;
    int lost = 0;
    int phantoms = 0;
    int tornTails = 0;
    int zeroTails = 0;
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
        cut();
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
            ASSERT_NE(number, 0) << "a record that is no trip among the trips";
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
        // At most the one add under way when the power went: whole, torn, or zeros.
        const int tails = (file.zeroTail > 0 ? 1 : 0) + (file.tailBytes > 0 ? 1 : 0);
        EXPECT_LE(extra + tails, 1);
        EXPECT_LE(file.zeroTail, 1u);
        underWayKept += extra;
        tornTails += file.tailBytes > 0 ? 1 : 0;
        zeroTails += file.zeroTail > 0 ? 1 : 0;
        addsReturned += returned;

        // The next Open loads the trips and nothing else; its add lands right after them,
        // unless every desk's every add had returned and filled the table.
        const NextOpen next = openAndAddOneMore(name);
        EXPECT_THAT(next.errors, IsEmpty());
        EXPECT_THAT(next.loaded, ElementsAreArray(file.numbers)) << "the next Open";
        phantoms += std::max(static_cast<int>(next.loaded.size() - file.numbers.size()), 0);
        if (file.numbers.size() < static_cast<std::size_t>(kTripSlots)) {
            std::vector<int> afterAdd = file.numbers;
            afterAdd.push_back(kTripAfterTheCut);
            const RecordsOnDisk added = readRecords(name);
            EXPECT_THAT(added.numbers, ElementsAreArray(afterAdd)) << "the next add";
            EXPECT_EQ(added.zeroTail + added.tailBytes, 0u) << "the next add";
        }
        ASSERT_FALSE(HasFailure());
        std::filesystem::remove(name);
    }
    RecordProperty("cuts", kRoundsOfFourDesks);
    RecordProperty("adds_returned", addsReturned);
    RecordProperty("trips_lost", lost);
    RecordProperty("phantom_trips", phantoms);
    RecordProperty("torn_tails", tornTails);
    RecordProperty("zero_tails", zeroTails);
    RecordProperty("adds_under_way_kept", underWayKept);
    std::cout << "cuts " << kRoundsOfFourDesks << ", adds returned " << addsReturned
              << ", trips lost " << lost << ", phantom trips " << phantoms << ", torn tails "
              << tornTails << ", zero tails " << zeroTails << ", adds under way kept "
              << underWayKept << "\n";
}

INSTANTIATE_TEST_SUITE_P(Cuts, FourDesks,
                         ::testing::Values(CutKind::PartOfEachWrite, CutKind::SizesWithoutBytes),
                         ::testing::PrintToStringParamName());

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

// A records or results file named through symbolic links, the last leading to a file on the
// mount that does not exist yet: the command creates it there, and the folder it syncs is the
// one that holds the new name, not the links' own.
enum class NewFile { Records, Results };

struct LinkCase {
    const char* name;
    NewFile file;
    std::vector<std::pair<const char*, const char*>> links;  // name -> target, in the links'
                                                             // folder; "@" is the mount
    const char* named;   // what the user picks, in the links' folder
    const char* target;  // where the file is made, on the mount

    friend std::ostream& operator<<(std::ostream& out, const LinkCase& c) { return out << c.name; }
};

class ThroughALink : public PowerCut, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ThroughALink, TheNewFileIsThereAfterACut) {
    const LinkCase& c = GetParam();
    support::TempDir links;
    for (const auto& [link, target] : c.links) {
        std::string to = target;
        if (to.starts_with("@")) {
            to = mount->file(to.substr(1));
        }
        std::filesystem::create_symlink(to, links.file(link));
    }
    const std::string named = links.file(c.named);
    const std::string target = mount->file(c.target);

    support::WorkingDesk desk;
    std::vector<std::uint8_t> expected;
    if (c.file == NewFile::Records) {
        desk.create(named);
        desk.add(numberedTrip(1));
        desk.add(numberedTrip(2));
        expected = support::recordsFileBytes(2);
    } else {
        desk.state.TripTable[1] = numberedTrip(1);
        desk.state.TripCount = 1;
        desk.window.typeSearch("Москва", "24:00");
        desk.run(searchRoutes);
        desk.window.answers.push_back(named);
        desk.run(saveResults);
        expected = support::readBytes(target);
        ASSERT_FALSE(expected.empty());
    }
    ASSERT_THAT(desk.window.errors, IsEmpty());

    mount->cut();
    ASSERT_TRUE(std::filesystem::exists(target)) << "the new file is gone";
    EXPECT_EQ(support::readBytes(target), expected);
}

INSTANTIATE_TEST_SUITE_P(Links, ThroughALink,
                         ::testing::Values(LinkCase{"RecordsThroughADanglingLink",
                                                    NewFile::Records,
                                                    {{"trips.dat", "@x.dat"}},
                                                    "trips.dat",
                                                    "x.dat"},
                                           LinkCase{
                                               "RecordsThroughALinkToALink",
                                               NewFile::Records,
                                               {{"trips.dat", "hop.dat"}, {"hop.dat", "@x.dat"}},
                                               "trips.dat",
                                               "x.dat"},
                                           LinkCase{"ResultsThroughADanglingLink",
                                                    NewFile::Results,
                                                    {{"results.txt", "@r.txt"}},
                                                    "results.txt",
                                                    "r.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A drop folder: the desk's user may make and write files in it, but not list it (-wx), so
// it cannot be opened for its sync. Create and Save over files already there go on without
// that sync, which their names, on the disk already, do not need: nothing is emptied and then
// reported failed, and after a cut the files hold what the commands wrote.
TEST_F(PowerCut, CreateAndSaveOverFilesInAFolderTheUserMayNotList) {
    const std::string folder = mount->file("drop");
    std::filesystem::create_directory(folder);
    const std::string records = folder + "/trips.dat";
    const std::string results = folder + "/results.txt";
    {
        support::WorkingDesk desk;
        desk.create(records);
        desk.add(numberedTrip(1));
        desk.add(numberedTrip(2));
        ASSERT_THAT(desk.window.errors, IsEmpty());
        writeResultsFile(results, {"old"});
    }
    using std::filesystem::perms;
    std::filesystem::permissions(records, perms(0666));
    std::filesystem::permissions(results, perms(0666));
    std::filesystem::permissions(folder, perms(0733));

    const support::ChildReport report = support::runInChild([&](Reporter& out) {
        if (const std::string why = support::dropRootRights(); !why.empty()) {
            out.skip(why);
            return;
        }
        support::WorkingDesk desk;
        desk.create(records);
        desk.add(numberedTrip(7));
        desk.window.typeSearch("Москва", "24:00");
        desk.run(searchRoutes);
        desk.window.answers.push_back(results);
        desk.run(saveResults);
        for (const std::string& error : desk.window.errors) {
            out.say("error", error);
        }
        out.say("done", "");
    });
    if (!report["skip"].empty()) {
        GTEST_SKIP() << report["skip"];
    }
    ASSERT_TRUE(report.exitedNormally()) << report["exception"];
    EXPECT_THAT(report.all("error"), IsEmpty());
    const std::string saved = support::readText(results);
    EXPECT_NE(saved, "old\r\n");

    mount->cut();
    EXPECT_THAT(readRecords(records).numbers, ElementsAre(7));
    EXPECT_EQ(support::readText(results), saved);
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
