// The depot's server fails under desks that add over SMB. Its power cut: the share's folder lies
// on powercut_fs, which throws away at the cut whatever the server had not synchronised, and
// the server is killed and started again; every add that returned before the cut is in the
// file, so an add's sync reaches the server's disk. Its stop and start, between adds and during
// them: an add under way reports a failure with its text or is in the file, nothing reported
// stored is lost, and the desk's next add once the server is back works.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../powercut/powercut_mount.h"
#include "../support/wait_until.h"
#include "../support/working_desk.h"
#include "samba_server.h"
#include "shared_desks.h"

namespace busdesk {
namespace {

using support::SambaServer;
using support::SharedDesk;

constexpr const char* kCutShare = "cut";
constexpr const char* kCutSessionA = "/mnt/cut-a";
constexpr const char* kCutSessionB = "/mnt/cut-b";
constexpr int kCuts = 20;
constexpr int kTripsPerDesk = 25;
constexpr int kMostAddsBeforeCut = 8;
constexpr int kTripAfterTheCut = 999;

// What one desk was told in one round: the trips whose add returned, and its failures.
struct Told {
    std::vector<int> added;
    std::vector<std::string> errors;
};

// Reads what the desk says until "done".
Told untilDone(SharedDesk& desk, Told told = {}) {
    for (;;) {
        const auto line = desk.process->next();
        if (!line.has_value()) {
            told.errors.emplace_back("(said nothing more)");
            return told;
        }
        if (*line == "done") {
            return told;
        }
        if (line->starts_with("added ")) {
            told.added.push_back(std::stoi(line->substr(6)));
        } else {
            told.errors.push_back(*line);
        }
    }
}

enum class CutKind { PartOfEachWrite, SizesWithoutBytes };

class ServerPowerCut : public ::testing::TestWithParam<CutKind> {
  protected:
    void SetUp() override {
        if (const std::string why = SambaServer::unavailable(); !why.empty()) {
            GTEST_SKIP() << why;
        }
        BUSDESK_REQUIRE_POWERCUT_MOUNT();
        // The share's folder on the power-cut file system, before any client reaches it.
        mount = std::make_unique<support::PowerCutMount>(SambaServer::folderOf(kCutShare));
        ASSERT_EQ(mount->failure(), "");
        SambaServer::mount(kCutShare, kCutSessionA);
        SambaServer::mount(kCutShare, kCutSessionB);
        seed = std::random_device{}();
        random.seed(seed);
        RecordProperty("seed", std::to_string(seed));
    }
    void TearDown() override {
        if (mount) {
            SambaServer::unmount(kCutSessionA);
            SambaServer::unmount(kCutSessionB);
        }
    }

    void cut() {
        if (GetParam() == CutKind::SizesWithoutBytes) {
            mount->cutKeepingSizes();
        } else {
            mount->cut(static_cast<unsigned>(random()));
        }
    }

    std::unique_ptr<support::PowerCutMount> mount;
    unsigned seed = 0;
    std::mt19937 random;
};

TEST_P(ServerPowerCut, EveryAddThatReturnedBeforeTheCutIsInTheFile) {
    std::vector<SharedDesk> desks;
    desks.push_back(support::linuxDesk("desk A, session A", kCutSessionA));
    desks.push_back(support::linuxDesk("desk B, session B", kCutSessionB));
    std::uniform_int_distribution<int> addsBeforeCut(0, kMostAddsBeforeCut);
    std::uniform_int_distribution<std::size_t> whichDesk(0, desks.size() - 1);
    int returned = 0;
    int lost = 0;
    int failedAdds = 0;
    int nextAddsWorked = 0;
    for (int round = 1; round <= kCuts; ++round) {
        SCOPED_TRACE("cut " + std::to_string(round));
        const std::string leaf = "cut-" + std::to_string(round) + ".dat";
        {
            // Made on the server, and on its disk before the desks open it.
            support::WorkingDesk creator;
            creator.create(mount->file(leaf));
            ASSERT_THAT(creator.window.errors, ::testing::IsEmpty());
        }
        for (SharedDesk& desk : desks) {
            ASSERT_EQ(desk.process->ask("open " + desk.file(leaf)), "opened") << desk.name;
        }
        for (std::size_t d = 0; d < desks.size(); ++d) {
            desks[d].process->tell("adds " + std::to_string((d + 1) * 100 + 1) + " " +
                                   std::to_string(kTripsPerDesk));
        }
        // The cut comes once one desk, any, has told of so many adds.
        const std::size_t watched = whichDesk(random);
        std::vector<Told> told(desks.size());
        for (int adds = addsBeforeCut(random); adds > 0; --adds) {
            const auto line = desks[watched].process->next();
            ASSERT_TRUE(line.has_value());
            if (!line->starts_with("added ")) {
                told[watched].errors.push_back(*line);
                break;
            }
            told[watched].added.push_back(std::stoi(line->substr(6)));
        }
        cut();
        SambaServer::kill();
        SambaServer::start();
        std::vector<int> added;
        for (std::size_t d = 0; d < desks.size(); ++d) {
            if (!(d == watched && !told[d].errors.empty())) {
                told[d] = untilDone(desks[d], told[d]);
            }
            added.insert(added.end(), told[d].added.begin(), told[d].added.end());
            failedAdds += static_cast<int>(told[d].errors.size());
        }

        const support::DesksFileContents file =
            support::examineDesksFile(mount->file(leaf), support::sharedTripNumber, added);
        EXPECT_EQ(file.lost, 0) << "trips whose add returned, lost";
        EXPECT_EQ(file.duplicated, 0);
        returned += static_cast<int>(added.size());
        lost += file.lost;

        // Once the server is back, the desk's next add works; or, failing that, the
        // operator's Open again and the add.
        std::string next =
            desks[0].process->ask("add " + std::to_string(kTripAfterTheCut)).value_or("(nothing)");
        if (next.starts_with("added")) {
            ++nextAddsWorked;
        } else {
            ASSERT_EQ(desks[0].process->ask("open " + desks[0].file(leaf)), "opened");
            next = desks[0]
                       .process->ask("add " + std::to_string(kTripAfterTheCut))
                       .value_or("(nothing)");
        }
        EXPECT_EQ(next, "added " + std::to_string(kTripAfterTheCut));
        ASSERT_FALSE(HasFailure());
    }
    std::cout << kCuts << " cuts, adds returned " << returned << ", lost " << lost
              << ", adds that reported a failure " << failedAdds
              << ", the next add worked at once after " << nextAddsWorked << " of " << kCuts
              << "\n";
    RecordProperty("adds_returned", returned);
    RecordProperty("trips_lost", lost);
}

INSTANTIATE_TEST_SUITE_P(Cuts, ServerPowerCut,
                         ::testing::Values(CutKind::PartOfEachWrite, CutKind::SizesWithoutBytes),
                         [](const auto& info) {
                             return info.param == CutKind::PartOfEachWrite
                                        ? std::string("PartOfEachWrite")
                                        : std::string("SizesWithoutBytes");
                         });

constexpr const char* kShare = "depot";
constexpr const char* kSessionA = "/mnt/depot-a";
constexpr int kRestarts = 5;

class ServerRestart : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = SambaServer::unavailable(); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
};

// The server stopped and started again between two adds of a desk that keeps the file open:
// its next add works, or after Open again.
TEST_F(ServerRestart, BetweenAddsTheNextAddWorks) {
    SharedDesk desk = support::linuxDesk("desk, session A", kSessionA);
    const std::string leaf = "restart-between.dat";
    const std::string onServer = SambaServer::folderOf(kShare) + "/" + leaf;
    support::writeBytes(onServer, {});
    ASSERT_EQ(desk.process->ask("open " + desk.file(leaf)), "opened");
    std::vector<int> added;
    int workedAtOnce = 0;
    for (int n = 1; n <= 2 * kRestarts; n += 2) {
        ASSERT_EQ(desk.process->ask("add " + std::to_string(n)), "added " + std::to_string(n));
        added.push_back(n);
        SambaServer::stop();
        SambaServer::start();
        std::string next = desk.process->ask("add " + std::to_string(n + 1)).value_or("");
        if (next.starts_with("added")) {
            ++workedAtOnce;
        } else {
            std::cout << "after the restart the add said: " << next << "\n";
            ASSERT_EQ(desk.process->ask("open " + desk.file(leaf)), "opened");
            next = desk.process->ask("add " + std::to_string(n + 1)).value_or("");
        }
        ASSERT_EQ(next, "added " + std::to_string(n + 1));
        added.push_back(n + 1);
    }
    EXPECT_THAT(support::tripNumbersIn(onServer), ::testing::ElementsAreArray(added));
    std::cout << "the next add after the server's restart worked at once " << workedAtOnce << " of "
              << kRestarts << " times\n";
    RecordProperty("next_add_worked_at_once", workedAtOnce);
}

// The server stopped and started again while the desk adds: each add returned or reported a
// failure with its text, every one that returned is in the file once, and the first add once
// the server is back works, or after Open again.
TEST_F(ServerRestart, DuringAddsNothingReportedStoredIsLost) {
    constexpr int kMostAddsPerRestart = 2000;
    SharedDesk desk = support::linuxDesk("desk, session A", kSessionA);
    const std::string leaf = "restart-during.dat";
    const std::string onServer = SambaServer::folderOf(kShare) + "/" + leaf;
    support::writeBytes(onServer, {});
    ASSERT_EQ(desk.process->ask("open " + desk.file(leaf)), "opened");
    std::vector<int> added;
    std::map<std::string, int> failures;
    int workedAtOnce = 0;
    int next = 1;
    for (int restart = 1; restart <= kRestarts; ++restart) {
        std::atomic<bool> back = false;
        std::atomic<int> addsSoFar = 0;
        std::thread server([&] {
            // Once the desk is adding.
            support::waitUntil([&] { return addsSoFar > 0; }, 120);
            SambaServer::stop();
            SambaServer::start();
            back = true;
        });
        for (int adds = 0; !back && adds < kMostAddsPerRestart; ++adds) {
            const std::string said = desk.process->ask("add " + std::to_string(next)).value_or("");
            if (said == "added " + std::to_string(next)) {
                added.push_back(next++);
            } else {
                ++failures[said];
            }
            ++addsSoFar;
        }
        server.join();
        ASSERT_TRUE(back) << "the server was not back after " << kMostAddsPerRestart << " adds";
        std::string afterwards = desk.process->ask("add " + std::to_string(next)).value_or("");
        if (afterwards.starts_with("added")) {
            ++workedAtOnce;
        } else {
            ++failures[afterwards];
            ASSERT_EQ(desk.process->ask("open " + desk.file(leaf)), "opened");
            afterwards = desk.process->ask("add " + std::to_string(next)).value_or("");
        }
        ASSERT_EQ(afterwards, "added " + std::to_string(next));
        added.push_back(next++);
    }
    const support::DesksFileContents file =
        support::examineDesksFile(onServer, support::sharedTripNumber, added);
    EXPECT_EQ(file.lost, 0);
    EXPECT_EQ(file.duplicated, 0);
    int failed = 0;
    for (const auto& [failure, times] : failures) {
        EXPECT_THAT(failure, ::testing::StartsWith("error ")) << "a failure without its text";
        std::cout << times << " adds during the restarts said: " << failure << "\n";
        failed += times;
    }
    std::cout << kRestarts << " restarts during adds: adds returned " << added.size() << ", lost "
              << file.lost << ", failures reported " << failed
              << ", the first add after the restart worked at once " << workedAtOnce << " of "
              << kRestarts << " times\n";
}

}  // namespace
}  // namespace busdesk
