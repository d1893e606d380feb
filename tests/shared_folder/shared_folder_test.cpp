// Desks on one records file in a shared folder, as depots keep it: Samba serving the share on
// the emulated PC's loopback, mounted twice by Linux's SMB client (two sessions), and desks as
// long-lived processes with the file open through the program's own commands: Linux desks on
// both mounts, a 32-bit Windows desk under Wine on one, and a desk on the server itself, on the
// share's own folder. No desk is granted the lock while another holds it, every add that
// returned is in the file once and whole, no load sees a torn record, and an add through one
// session lands after the add that returned just before it through the other.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "samba_server.h"
#include "shared_desks.h"
#include "trip/trip_table.h"

namespace busdesk {
namespace {

using support::SambaServer;
using support::SharedDesk;

constexpr const char* kShare = "depot";
constexpr const char* kSessionA = "/mnt/depot-a";
constexpr const char* kSessionB = "/mnt/depot-b";
constexpr int kRuns = 4;
// Four desks fill one table of 100, so the loading desk loads until the last add is in.
constexpr int kTripsPerDesk = 25;
constexpr int kRounds = 20;

class SharedFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = SambaServer::unavailable(); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
};

// Desk d adds trips (d + 1) * 1000 + 1 onwards.
int firstTripOf(std::size_t desk) {
    return static_cast<int>(desk + 1) * 1000 + 1;
}

TEST_F(SharedFolder, DesksAddingAtOnceKeepEveryTripOnceAndNoLoadSeesATornOne) {
    std::vector<SharedDesk> desks;
    desks.push_back(support::linuxDesk("Linux desk, session A", kSessionA));
    desks.push_back(support::linuxDesk("Linux desk, session B", kSessionB));
    desks.push_back(support::windowsDesk("Windows desk, session A", kSessionA));
    desks.push_back(support::linuxDesk("desk on the server", SambaServer::folderOf(kShare)));
    SharedDesk loader = support::linuxDesk("loading desk, session B", kSessionB);

    // The locks each desk was granted while another held one (lock_witness.h), so far.
    const auto overlapsOf = [](SharedDesk& desk) {
        const std::string answer = desk.process->ask("overlaps").value_or("(nothing)");
        EXPECT_THAT(answer, ::testing::StartsWith("overlaps ")) << desk.name;
        return answer.starts_with("overlaps ") ? std::stoi(answer.substr(9)) : 0;
    };
    const auto overlapsSoFar = [&] {
        int overlaps = overlapsOf(loader);
        for (SharedDesk& desk : desks) {
            overlaps += overlapsOf(desk);
        }
        return overlaps;
    };
    int returned = 0;
    int lost = 0;
    int overlapsBefore = 0;
    for (int run = 1; run <= kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string leaf = "desks-" + std::to_string(run) + ".dat";
        const std::string onServer = SambaServer::folderOf(kShare) + "/" + leaf;
        support::writeBytes(onServer, {});
        for (SharedDesk& desk : desks) {
            ASSERT_EQ(desk.process->ask("open " + desk.file(leaf)), "opened") << desk.name;
        }
        ASSERT_EQ(loader.process->ask("open " + loader.file(leaf)), "opened");

        for (std::size_t d = 0; d < desks.size(); ++d) {
            desks[d].process->tell("adds " + std::to_string(firstTripOf(d)) + " " +
                                   std::to_string(kTripsPerDesk));
        }
        loader.process->tell("loads " + std::to_string(kTripSlots));
        std::vector<int> added;
        std::vector<std::vector<int>> addedBy(desks.size());
        for (std::size_t d = 0; d < desks.size(); ++d) {
            SharedDesk& desk = desks[d];
            for (;;) {
                const auto line = desk.process->next();
                ASSERT_TRUE(line.has_value()) << desk.name << " said nothing more";
                if (*line == "done") {
                    break;
                }
                if (line->starts_with("added ")) {
                    added.push_back(std::stoi(line->substr(6)));
                    addedBy[d].push_back(added.back());
                } else {
                    ADD_FAILURE() << desk.name << ": " << *line;
                }
            }
        }
        // A desk that stopped early leaves the file short of 100, and the loading desk goes on
        // to its last load.
        constexpr int kLoadsSeconds = 600;
        const auto loads = loader.process->next(kLoadsSeconds);
        ASSERT_TRUE(loads.has_value()) << "the loading desk said nothing";
        int loadCount = 0;
        int bad = -1;
        int most = 0;
        ASSERT_EQ(std::sscanf(loads->c_str(), "loads %d %d %d", &loadCount, &bad, &most), 3)
            << *loads;
        EXPECT_EQ(bad, 0) << "slots of a load that were no whole trip, or one twice";

        const int overlapsNow = overlapsSoFar();
        const int overlaps = overlapsNow - overlapsBefore;
        overlapsBefore = overlapsNow;
        EXPECT_EQ(overlaps, 0) << "locks granted while another desk held one";

        const support::DesksFileContents file =
            support::examineDesksFile(onServer, support::sharedTripNumber, added);
        EXPECT_EQ(added.size(), desks.size() * kTripsPerDesk) << "adds that returned";
        EXPECT_EQ(file.lost, 0);
        EXPECT_EQ(file.duplicated, 0);
        EXPECT_EQ(file.unknown, 0);
        EXPECT_EQ(file.tailBytes, 0u);
        EXPECT_EQ(file.wholeRecords, added.size());
        returned += static_cast<int>(added.size());
        lost += file.lost;
        std::cout << "run " << run << ": adds returned " << added.size() << ", found "
                  << added.size() - static_cast<std::size_t>(file.lost) << ", lost " << file.lost
                  << ", duplicated " << file.duplicated << ", not a trip " << file.unknown << "; "
                  << loadCount << " loads meanwhile, " << bad << " torn; " << overlaps
                  << " locks granted while another desk held one\n";
        for (std::size_t d = 0; d < desks.size(); ++d) {
            const int lostOfDesk =
                support::examineDesksFile(onServer, support::sharedTripNumber, addedBy[d]).lost;
            std::cout << "  " << desks[d].name << ": adds returned " << addedBy[d].size()
                      << ", lost " << lostOfDesk << "\n";
        }
    }
    RecordProperty("adds_returned", returned);
    RecordProperty("trips_lost", lost);
}

// Desk A adds through one session; the moment its add returns, desk B adds through the other.
// B's trip must land after A's: B must find the file's end as A left it.
TEST_F(SharedFolder, AnAddThroughOneSessionLandsAfterTheOneJustBeforeItThroughTheOther) {
    SharedDesk a = support::linuxDesk("desk A, session A", kSessionA);
    SharedDesk b = support::linuxDesk("desk B, session B", kSessionB);
    const std::string leaf = "one-after-the-other.dat";
    const std::string onServer = SambaServer::folderOf(kShare) + "/" + leaf;
    support::writeBytes(onServer, {});
    ASSERT_EQ(a.process->ask("open " + a.file(leaf)), "opened");
    ASSERT_EQ(b.process->ask("open " + b.file(leaf)), "opened");

    int inOrder = 0;
    std::vector<int> expected;
    for (int round = 1; round <= kRounds; ++round) {
        const int tripOfA = 2 * round - 1;
        const int tripOfB = 2 * round;
        ASSERT_EQ(a.process->ask("add " + std::to_string(tripOfA)),
                  "added " + std::to_string(tripOfA));
        ASSERT_EQ(b.process->ask("add " + std::to_string(tripOfB)),
                  "added " + std::to_string(tripOfB));
        const std::vector<int> numbers = support::tripNumbersIn(onServer);
        expected = {tripOfA, tripOfB};
        if (numbers.size() >= 2 && std::vector<int>(numbers.end() - 2, numbers.end()) == expected &&
            numbers.size() == static_cast<std::size_t>(2 * round)) {
            ++inOrder;
        } else {
            // Start the next round from a file that holds what was returned, in order.
            std::vector<std::uint8_t> bytes;
            for (int n = 1; n <= 2 * round; ++n) {
                const TRecordImage image = recordImage(support::numberedTrip(n));
                bytes.insert(bytes.end(), image.begin(), image.end());
            }
            support::writeBytes(onServer, bytes);
            ASSERT_EQ(a.process->ask("open " + a.file(leaf)), "opened");
            ASSERT_EQ(b.process->ask("open " + b.file(leaf)), "opened");
        }
    }
    std::cout << "B's trip after A's in " << inOrder << " of " << kRounds << " rounds\n";
    RecordProperty("rounds_in_order", inOrder);
    EXPECT_EQ(inOrder, kRounds);
}

// One desk adds through one session; the very next search of each desk on the other session
// finds the trip, with no Open between.
TEST_F(SharedFolder, TheOtherSessionsNextSearchFindsTheTripJustAdded) {
    constexpr int kTripsAtStart = 2;
    std::vector<SharedDesk> desks;
    desks.push_back(support::linuxDesk("Linux desk, session A", kSessionA));
    desks.push_back(support::linuxDesk("Linux desk, session B", kSessionB));
    desks.push_back(support::windowsDesk("Windows desk, session B", kSessionB));
    const std::string leaf = "next-search.dat";
    support::writeBytes(SambaServer::folderOf(kShare) + "/" + leaf,
                        support::recordsFileBytes(kTripsAtStart));
    for (SharedDesk& desk : desks) {
        ASSERT_EQ(desk.process->ask("open " + desk.file(leaf)), "opened") << desk.name;
        ASSERT_EQ(desk.process->ask("search"), "found " + std::to_string(kTripsAtStart));
    }
    int found = 0;
    int searches = 0;
    for (int round = 1; round <= kRounds; ++round) {
        // Session A's desk adds in odd rounds, session B's Linux desk in even ones.
        const std::size_t adder = round % 2 == 1 ? 0 : 1;
        const int trip = kTripsAtStart + round;
        ASSERT_EQ(desks[adder].process->ask("add " + std::to_string(trip)),
                  "added " + std::to_string(trip));
        for (std::size_t d = 0; d < desks.size(); ++d) {
            if ((d == 0) == (adder == 0)) {
                continue;  // a desk of the adder's session
            }
            const auto said = desks[d].process->ask("search");
            EXPECT_EQ(said, "found " + std::to_string(trip))
                << desks[d].name << ", round " << round;
            found += said == "found " + std::to_string(trip) ? 1 : 0;
            ++searches;
        }
    }
    std::cout << "the other session's next search found the trip just added in " << found << " of "
              << searches << " searches\n";
}

// The requests that Linux's SMB client has sent on all its shares so far, as it counts them.
long requestsSent() {
    std::ifstream stats("/proc/fs/cifs/Stats");
    long sent = 0;
    for (std::string line; std::getline(stats, line);) {
        if (line.starts_with("SMBs: ")) {
            sent += std::stol(line.substr(6));
        }
    }
    return sent;
}

// What a search with its look for other desks' trips, and an add, cost through the share, in
// time and in requests to the server, beside the time on the server's own disk: figures for
// docs/performance.md, checked against no time.
TEST_F(SharedFolder, CostOfTheLookBeforeASearchAndOfAnAdd) {
    constexpr int kTimes = 50;
    const std::string leaf = "cost.dat";
    support::writeBytes(SambaServer::folderOf(kShare) + "/" + leaf, support::recordsFileBytes(50));
    const std::string options = std::getenv("BUSDESK_SMB_OPTIONS");
    const std::string cache =
        options.find("cache=none") != std::string::npos ? "cache=none" : "the default cache";
    struct Place {
        const char* name;
        std::string folder;
    };
    const Place places[] = {{"over SMB", kSessionA},
                            {"on the server's disk", SambaServer::folderOf(kShare)}};
    int first = 5001;
    for (const Place& place : places) {
        SharedDesk desk = support::linuxDesk(place.name, place.folder);
        ASSERT_EQ(desk.process->ask("open " + desk.file(leaf)), "opened");
        const long beforeSearches = requestsSent();
        const auto searches = desk.process->ask("time-searches " + std::to_string(kTimes));
        const long beforeAdds = requestsSent();
        const auto adds =
            desk.process->ask("time-adds " + std::to_string(kTimes) + " " + std::to_string(first));
        const long afterAdds = requestsSent();
        ASSERT_TRUE(searches.has_value() && searches->starts_with("microseconds "))
            << searches.value_or("");
        ASSERT_TRUE(adds.has_value() && adds->starts_with("microseconds ")) << adds.value_or("");
        std::cout << "cost " << place.name << " (" << cache << "): a search " << *searches << ", "
                  << static_cast<double>(beforeAdds - beforeSearches) / kTimes
                  << " requests; an add " << *adds << ", "
                  << static_cast<double>(afterAdds - beforeAdds) / kTimes << " requests\n";
        first += kTimes;
    }
}

}  // namespace
}  // namespace busdesk
