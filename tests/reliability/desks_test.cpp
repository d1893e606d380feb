// Several desks keep one records file: processes that add and load at the same moment through
// the real commands. Every trip a desk was told it added is in the file exactly once and whole,
// and no load sees a trip that is not whole.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include "../support/command_fixture.h"
#include "../support/desks_file.h"
#include "../support/failing_calls.h"
#include "../support/wait_until.h"
#include "child_process.h"
#include "child_rights.h"
#include "commands/messages.h"
#include "records/file_handle.h"
#include "starting_gun.h"

namespace busdesk {
namespace {

using support::numberedTrip;
using support::Reporter;
using support::StartingGun;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kDesks = 4;
constexpr int kTripsPerDesk = 250;
constexpr int kRuns = 5;

// A desk: opens the file as the user would, waits for the gun, then adds trips first, first+1,
// ... and tells how many adds returned without a word in a box.
void addAsADesk(const std::string& name, int first, int count, StartingGun& gun, Reporter& out,
                FileCalls& calls = FileCalls::system()) {
    support::WorkingDesk desk(calls);
    desk.open(name);
    gun.waitInChild();
    const support::FakeWindow& window = desk.window;
    int succeeded = 0;
    for (int number = first; number < first + count && window.errors.empty(); ++number) {
        // The file is under test, not the desk's table of 100: it is emptied before each add,
        // and an add that the other desks' trips filled it for is made again.
        do {
            desk.state.TripCount = 0;
            desk.window.messages.clear();
            desk.add(numberedTrip(number));
        } while (window.errors.empty() &&
                 window.messages == std::vector<std::string>{message::kTableFull});
        if (window.errors.empty() && window.messages.empty()) {
            ++succeeded;
        }
        for (const std::string& message : window.messages) {
            out.say("message", message);
        }
    }
    out.say("succeeded", std::to_string(succeeded));
    for (const std::string& error : window.errors) {
        out.say("error", error);
    }
}

// The numbered trip the record is, or 0 when it is none of them.
int tripNumberOf(const TTripRecord& record, int trips) {
    const std::string number = record.BusNumber.text();
    if (number.empty() || number.size() > 6 ||
        number.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const int n = std::stoi(number);
    const bool known = n >= 1 && n <= trips && recordImage(record) == recordImage(numberedTrip(n));
    return known ? n : 0;
}

// What the file holds against the numbered trips 1 to `trips`.
support::DesksFileContents examine(const std::string& name, int trips) {
    std::vector<int> added(static_cast<std::size_t>(trips));
    std::iota(added.begin(), added.end(), 1);
    return support::examineDesksFile(
        name, [trips](const TTripRecord& record) { return tripNumberOf(record, trips); }, added);
}

// Runs the desks once on a fresh file in `folder`; reports what they said and the file holds.
void runDesksOnce(const std::filesystem::path& folder, int run, Reporter& out,
                  FileCalls& calls = FileCalls::system()) {
    const std::string name = (folder / ("desks-" + std::to_string(run) + ".dat")).string();
    support::writeBytes(name, {});
    StartingGun gun;
    std::vector<std::unique_ptr<support::ChildProcess>> desks;
    for (int desk = 0; desk < kDesks; ++desk) {
        desks.push_back(std::make_unique<support::ChildProcess>([&, desk](Reporter& deskOut) {
            addAsADesk(name, 1 + desk * kTripsPerDesk, kTripsPerDesk, gun, deskOut, calls);
        }));
    }
    gun.fire();
    int succeeded = 0;
    for (auto& desk : desks) {
        const support::ChildReport report = desk->finish();
        if (!report.exitedNormally()) {
            out.say("problem", "a desk ended abnormally: " + report["exception"]);
        }
        for (const std::string& error : report.all("error")) {
            out.say("problem", "a desk saw " + error);
        }
        for (const std::string& message : report.all("message")) {
            out.say("problem", "a desk saw " + message);
        }
        succeeded += std::stoi("0" + report["succeeded"]);
    }
    const support::DesksFileContents contents = examine(name, kDesks * kTripsPerDesk);
    out.say("succeeded", std::to_string(succeeded));
    out.say("records", std::to_string(contents.wholeRecords));
    out.say("tail", std::to_string(contents.tailBytes));
    out.say("lost", std::to_string(contents.lost));
    out.say("duplicated", std::to_string(contents.duplicated));
    out.say("unknown", std::to_string(contents.unknown));
    std::filesystem::remove(name);
}

// Checks one set of runs as reported, and prints their figures.
void expectEveryTripOnce(const support::ChildReport& report, const std::string& where) {
    ASSERT_TRUE(report.exitedNormally()) << report["exception"];
    EXPECT_THAT(report.all("problem"), IsEmpty());
    const auto succeeded = report.all("succeeded");
    const auto records = report.all("records");
    const auto lost = report.all("lost");
    ASSERT_EQ(succeeded.size(), static_cast<std::size_t>(kRuns));
    int totalLost = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(where + ", run " + std::to_string(run + 1));
        EXPECT_EQ(succeeded[run], std::to_string(kDesks * kTripsPerDesk));
        EXPECT_EQ(records[run], std::to_string(kDesks * kTripsPerDesk));
        EXPECT_EQ(lost[run], "0");
        EXPECT_EQ(report.all("duplicated")[run], "0");
        EXPECT_EQ(report.all("unknown")[run], "0");
        EXPECT_EQ(report.all("tail")[run], "0");
        totalLost += std::stoi(lost[run]);
    }
    std::cout << where << ": " << kRuns << " runs of " << kDesks << " desks x " << kTripsPerDesk
              << " adds, " << totalLost << " trips lost\n";
}

TEST(DesksAtOnce, EveryTripOfFourDesksIsInTheFileOnceOnTheBuildFoldersFileSystem) {
    // A folder of this run's own in the build folder, which may be on another file system
    // than the temporary folder.
    const support::TempDir dir(std::filesystem::current_path());
    const std::filesystem::path& folder = dir.path();
    const support::ChildReport report = support::runInChild([&](Reporter& out) {
        for (int run = 1; run <= kRuns; ++run) {
            runDesksOnce(folder, run, out);
        }
    });
    expectEveryTripOnce(report, "build folder's file system");
}

TEST(DesksAtOnce, EveryTripOfFourDesksIsInTheFileOnceOnATmpfs) {
    support::TempDir dir;
    const std::filesystem::path folder = dir.path() / "tmpfs";
    std::filesystem::create_directory(folder);
    const support::ChildReport report = support::runInChild([&](Reporter& out) {
        std::string why = support::enterPrivateMounts();
        if (why.empty()) {
            why = support::mountTinyTmpfs(folder.string(), 16 << 20);
        }
        if (!why.empty()) {
            out.skip(why);
            return;
        }
        for (int run = 1; run <= kRuns; ++run) {
            runDesksOnce(folder, run, out);
        }
    });
    if (!report["skip"].empty()) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << report["skip"];
    }
    expectEveryTripOnce(report, "tmpfs");
}

// A desk that opens the file and loads it again and again while others add: every load holds
// only whole trips, each once.
void loadAgainAndAgain(const std::string& name, int trips, StartingGun& gun, Reporter& out) {
    support::WorkingDesk desk;
    gun.waitInChild();
    const support::FakeWindow& window = desk.window;
    const EnquiryState& state = desk.state;
    int loads = 0;
    int bad = 0;
    int mostSeen = 0;
    while (mostSeen < trips && window.errors.empty() && loads < 100000) {
        desk.open(name);
        ++loads;
        std::map<int, int> seen;
        for (int slot = 1; slot <= state.TripCount; ++slot) {
            const int n = tripNumberOf(state.TripTable[slot], trips);
            if (n == 0 || ++seen[n] > 1) {
                ++bad;
            }
        }
        mostSeen = std::max(mostSeen, state.TripCount);
    }
    out.say("loads", std::to_string(loads));
    out.say("bad slots", std::to_string(bad));
    out.say("most seen", std::to_string(mostSeen));
    for (const std::string& error : window.errors) {
        out.say("error", error);
    }
}

TEST(DesksAtOnce, LoadsWhileTwoDesksAddSeeOnlyWholeKnownTrips) {
    constexpr int kAdders = 2;
    constexpr int kTrips = kTripSlots;  // all of them fit a load
    const support::TempDir dir;
    const std::string name = dir.file("trips.dat");
    support::writeBytes(name, {});

    StartingGun gun;
    std::vector<std::unique_ptr<support::ChildProcess>> adders;
    for (int desk = 0; desk < kAdders; ++desk) {
        adders.push_back(std::make_unique<support::ChildProcess>([&, desk](Reporter& out) {
            addAsADesk(name, 1 + desk * kTrips / kAdders, kTrips / kAdders, gun, out);
        }));
    }
    support::ChildProcess loader([&](Reporter& out) { loadAgainAndAgain(name, kTrips, gun, out); });
    gun.fire();
    for (auto& adder : adders) {
        const support::ChildReport report = adder->finish();
        EXPECT_TRUE(report.exitedNormally()) << report["exception"];
        EXPECT_EQ(report["succeeded"], std::to_string(kTrips / kAdders));
        EXPECT_THAT(report.all("error"), IsEmpty());
    }
    const support::ChildReport loads = loader.finish();

    ASSERT_TRUE(loads.exitedNormally()) << loads["exception"];
    EXPECT_THAT(loads.all("error"), IsEmpty());
    EXPECT_EQ(loads["bad slots"], "0");
    EXPECT_EQ(loads["most seen"], std::to_string(kTrips));
    std::cout << loads["loads"] << " loads while " << kAdders << " desks added " << kTrips
              << " trips, " << loads["bad slots"] << " slots not a whole known trip\n";
}

// Whether somebody waits for a lock on the file `name`, as /proc/locks tells: a waiter's line
// holds "->", and every line the file's device and inode number ("08:01:1234").
bool waitsForALock(const std::string& name) {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) {
        return false;
    }
    const std::string inode = ":" + std::to_string(info.st_ino) + " ";
    return support::waitUntil(
        [&] {
            std::ifstream locks("/proc/locks");
            for (std::string line; std::getline(locks, line);) {
                if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) {
                    return true;
                }
            }
            return false;
        },
        10);
}

volatile sig_atomic_t signalsCaught = 0;
int caughtFd = -1;  // where the handler tells the parent of each signal it counted

void countSignal(int) {
    signalsCaught = signalsCaught + 1;
    const char caught = 'c';
    (void)!::write(caughtFd, &caught, 1);
}

// Whether the child told of a signal counted, within ten seconds.
bool signalCounted(int fd) {
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    char caught = 0;
    return ::poll(&ready, 1, 10'000) == 1 && ::read(fd, &caught, 1) == 1;
}

// Desks as processes of their own, each with the file open as after Open: one adds a trip,
// and the very next search of each other desk finds it, with no Open between.
TEST(DesksOnOneFile, TheOthersNextSearchFindsTheTripOneAdded) {
    constexpr int kSearchers = 3;
    support::TempDir dir;
    const std::string name = dir.file("trips.dat");
    support::writeBytes(name, support::recordsFileBytes(2));
    const TTripRecord added = support::trip("7", "экспресс", "Тверь", "8:00", "10:15");
    StartingGun gun;
    std::vector<std::unique_ptr<support::ChildProcess>> searchers;
    for (int i = 0; i < kSearchers; ++i) {
        searchers.push_back(std::make_unique<support::ChildProcess>([&](Reporter& out) {
            support::WorkingDesk desk;
            desk.open(name);
            out.say("open", std::to_string(desk.state.TripCount));
            gun.waitInChild();
            desk.window.typeSearch("Тверь", "11:00");
            desk.run(searchRoutes);
            for (const std::string& line : desk.window.list) {
                out.say("line", line);
            }
            for (const std::string& box : desk.window.messages) {
                out.say("box", box);
            }
            for (const std::string& box : desk.window.errors) {
                out.say("box", box);
            }
        }));
    }
    for (auto& searcher : searchers) {
        ASSERT_EQ(searcher->waitFor("open"), "2");
    }
    const support::ChildReport adder = support::runInChild([&](Reporter& out) {
        support::WorkingDesk desk;
        desk.open(name);
        desk.add(added);
        out.say("boxes", std::to_string(desk.window.messages.size() + desk.window.errors.size()));
    });
    ASSERT_TRUE(adder.exitedNormally()) << adder["exception"];
    ASSERT_EQ(adder["boxes"], "0");
    gun.fire();
    for (auto& searcher : searchers) {
        const support::ChildReport report = searcher->finish();
        ASSERT_TRUE(report.exitedNormally()) << report["exception"];
        EXPECT_THAT(report.all("line"), ElementsAre("7 экспресс Тверь 8:00 10:15"));
        EXPECT_THAT(report.all("box"), IsEmpty());
    }
}

// A signal that arrives while an add waits for another desk's lock interrupts the wait; the
// add waits again rather than fail.
TEST(DesksAtOnce, AnAddWaitingForTheLockOutlastsSignals) {
    constexpr int kSignals = 3;
    support::TempDir dir;
    const std::string name = dir.file("trips.dat");
    support::writeBytes(name, support::recordsFileBytes(1));
    FileCalls& calls = FileCalls::system();
    NativeFile opened = kNoFile;
    ASSERT_EQ(calls.openForUpdate(name, opened), 0);
    const FileHandle otherDesk(calls, opened);
    ASSERT_EQ(calls.lock(otherDesk.native(), LockKind::Exclusive), LockOutcome::locked());
    int caught[2] = {-1, -1};
    ASSERT_EQ(::pipe(caught), 0);

    support::ChildProcess waiting([&](Reporter& out) {
        ::close(caught[0]);
        caughtFd = caught[1];
        struct sigaction action {};
        action.sa_handler = countSignal;  // and no SA_RESTART: the wait ends with EINTR
        ::sigaction(SIGUSR1, &action, nullptr);
        support::WorkingDesk desk;
        desk.open(name);
        desk.add(numberedTrip(2));
        out.say("signals", std::to_string(signalsCaught));
        for (const std::string& error : desk.window.errors) {
            out.say("error", error);
        }
    });
    ::close(caught[1]);
    // Each signal lands while the add waits (the system's table of locks shows it waiting), and
    // is counted before the next is sent, so that no two merge into one.
    for (int i = 0; i < kSignals; ++i) {
        ASSERT_TRUE(waitsForALock(name)) << "the add never waited for the lock";
        ::kill(waiting.pid(), SIGUSR1);
        ASSERT_TRUE(signalCounted(caught[0])) << "signal " << i + 1 << " was never counted";
    }
    ::close(caught[0]);
    ASSERT_TRUE(waitsForALock(name)) << "the add stopped waiting";
    EXPECT_EQ(support::readBytes(name), support::recordsFileBytes(1)) << "the add did not wait";
    ASSERT_EQ(calls.unlock(otherDesk.native()), 0);

    const support::ChildReport report = waiting.finish();
    ASSERT_TRUE(report.exitedNormally()) << report["exception"];
    EXPECT_EQ(report["signals"], std::to_string(kSignals));
    EXPECT_THAT(report.all("error"), IsEmpty());
    EXPECT_EQ(support::readBytes(name), support::recordsFileBytes(2));
}

}  // namespace
}  // namespace busdesk
