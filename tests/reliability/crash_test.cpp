// The program killed at any moment while it adds trips: every trip whose add had returned is
// in the file, whole, and the file loads. A torn last record (a machine that stopped in the
// middle of an append) is ignored by the load and replaced by the next append. A desk killed
// while it holds the file's lock stops no other: the next round's desk, and the load that
// checks each round, would wait for it for ever.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <unistd.h>

#include "../support/command_fixture.h"
#include "../support/wait_until.h"
#include "child_process.h"

namespace busdesk {
namespace {

using support::numberedTrip;
using support::Reporter;
using ::testing::IsEmpty;

constexpr int kRounds = 50;
constexpr int kFreshFileAt = 80;        // trips in the file; a fresh one before the table fills
constexpr int kMostAddsBeforeKill = 5;  // fewer than a desk has room for after kFreshFileAt
constexpr int kLongestDelayUs = 3000;

// Opens the file as the user would and adds the next numbered trips one after another,
// telling the parent of each add once it has returned.
void addTripsUntilKilled(const std::string& name, Reporter& out) {
    support::WorkingDesk desk;
    desk.open(name);
    if (!desk.window.errors.empty()) {
        out.say("error", desk.window.errors.front());
        return;
    }
    out.say("loaded", std::to_string(desk.state.TripCount));
    for (int i = desk.state.TripCount + 1; i <= kTripSlots; ++i) {
        desk.add(numberedTrip(i));
        if (!desk.window.errors.empty()) {
            out.say("error", desk.window.errors.front());
            return;
        }
        out.say("added", std::to_string(i));
    }
}

// The trips in the file as a fresh Open loads them; fails the test on a failure or on a record
// that is not the numbered trip of its slot.
int loadAndCheck(const std::string& name) {
    support::WorkingDesk desk;
    desk.open(name);
    EXPECT_THAT(desk.window.errors, IsEmpty());
    for (int i = 1; i <= desk.state.TripCount; ++i) {
        EXPECT_EQ(recordImage(desk.state.TripTable[i]), recordImage(numberedTrip(i)))
            << "slot " << i;
    }
    return desk.state.TripCount;
}

// What a machine that stopped in the middle of an append leaves: the first `bytes` of a record
// after the last whole one, in place of whatever tail was there.
void tearTheTail(const std::string& name, std::size_t bytes) {
    auto file = support::readBytes(name);
    file.resize(file.size() / kRecordSize * kRecordSize);
    const TRecordImage stray = recordImage(numberedTrip(kTripSlots));
    file.insert(file.end(), stray.begin(), stray.begin() + static_cast<std::ptrdiff_t>(bytes));
    support::writeBytes(name, file);
}

TEST(CrashTest, EveryTripWhoseAddReturnedSurvivesAKill) {
    support::TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The kill comes once the desk has loaded the file and told of so many adds (or, for -1,
    // whenever: while it starts or loads, too), and then a little later still, wherever the
    // next add has got to by then.
    std::uniform_int_distribution<int> addsBeforeKill(-1, kMostAddsBeforeKill);
    std::uniform_int_distribution<int> laterUs(0, kLongestDelayUs);
    std::uniform_int_distribution<std::size_t> tornBytes(1, kRecordSize - 1);

    int generation = 0;
    std::string name = dir.file("trips-0.dat");
    support::writeBytes(name, {});
    int inFile = 0;
    int killedMidRun = 0;
    int addsReturned = 0;

    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (inFile >= kFreshFileAt) {
            name = dir.file("trips-" + std::to_string(++generation) + ".dat");
            support::writeBytes(name, {});
            inFile = 0;
        }
        if (round % 5 == 0) {
            tearTheTail(name, tornBytes(random));
        }

        support::ChildProcess child([&](Reporter& out) { addTripsUntilKilled(name, out); });
        int adds = addsBeforeKill(random);
        bool cameThatFar = adds < 0 || child.waitFor("loaded").has_value();
        for (; cameThatFar && adds > 0; --adds) {
            cameThatFar = child.waitFor("added").has_value();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(laterUs(random)));
        child.kill();
        const support::ChildReport report = child.finish();
        killedMidRun += report.killed() ? 1 : 0;

        ASSERT_THAT(report.all("error"), IsEmpty());
        ASSERT_TRUE(cameThatFar) << "the desk ended, or went quiet, before the kill";
        const auto added = report.all("added");
        addsReturned += static_cast<int>(added.size());
        const int lastReturned = added.empty() ? inFile : std::stoi(added.back());

        const int loaded = loadAndCheck(name);
        ASSERT_FALSE(::testing::Test::HasFailure());
        // Every add that returned is there; at most the one under way when the kill came more.
        EXPECT_GE(loaded, lastReturned);
        EXPECT_LE(loaded, lastReturned + 1);
        EXPECT_GE(loaded, inFile);
        inFile = loaded;
    }
    RecordProperty("kills_mid_run", killedMidRun);
    RecordProperty("adds_returned", addsReturned);
    EXPECT_GT(killedMidRun, 0);
    EXPECT_GT(addsReturned, 0);
}

// The holder of the lock range as another open file of `name` sees it: F_UNLCK when nobody
// holds it.
short lockRangeHolder(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = kLockRangeStart;
    range.l_len = kLockRangeLength;
    const int result = ::fcntl(fd, F_OFD_GETLK, &range);
    ::close(fd);
    return result == 0 ? range.l_type : -1;
}

TEST(CrashTest, ADeskKilledHoldingTheLockStopsNoOther) {
    support::TempDir dir;
    const std::string name = dir.file("trips.dat");
    support::writeBytes(name, support::recordsFileBytes(1));

    support::ChildProcess holder([&](Reporter&) {
        FileCalls& calls = FileCalls::system();
        NativeFile file = kNoFile;
        if (calls.openForUpdate(name, file) == 0 &&
            calls.lock(file, LockKind::Exclusive) == LockOutcome::locked()) {
            for (;;) {
                ::pause();
            }
        }
    });
    ASSERT_TRUE(support::waitUntil([&] { return lockRangeHolder(name) == F_WRLCK; }, 10))
        << "the holder never took the lock";
    holder.kill();
    EXPECT_TRUE(holder.finish().killed());
    EXPECT_EQ(lockRangeHolder(name), F_UNLCK);

    // The next desk goes on.
    support::WorkingDesk desk;
    desk.open(name);
    desk.add(numberedTrip(2));
    EXPECT_THAT(desk.window.errors, IsEmpty());
    EXPECT_EQ(support::readBytes(name), support::recordsFileBytes(2));
}

}  // namespace
}  // namespace busdesk
