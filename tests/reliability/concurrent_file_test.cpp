// Other programs at work on the records file while busdesk has it open: one that shortens it
// as a load begins, and one that appends between a load and an add.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "../support/command_fixture.h"
#include "../support/forwarding_calls.h"
#include "child_process.h"

namespace busdesk {
namespace {

using support::numberedTrip;
using support::readBytes;
using support::recordsFileBytes;
using support::Reporter;
using support::writeBytes;
using ::testing::IsEmpty;

// The system's calls, except that the first time the load has taken its lock, another process
// truncates the file: the shrink lands between the lock and the read, which luck alone would
// rarely hit.
class ShrinkAfterLock : public support::ForwardingCalls {
  public:
    ShrinkAfterLock(std::string name, off_t shrinkTo) : name_(std::move(name)), to_(shrinkTo) {}

    LockOutcome lock(NativeFile file, LockKind kind) override {
        const LockOutcome outcome = real.lock(file, kind);
        if (!done_) {
            done_ = true;
            const support::ChildReport shrink = support::runInChild([&](Reporter& out) {
                out.say("truncated", std::to_string(::truncate(name_.c_str(), to_)));
            });
            EXPECT_EQ(shrink["truncated"], "0") << "the other process could not shrink the file";
        }
        return outcome;
    }

  private:
    std::string name_;
    off_t to_;
    bool done_ = false;
};

struct ShrinkCase {
    const char* name;
    off_t shrinkTo;
    int slotsKept;

    friend std::ostream& operator<<(std::ostream& out, const ShrinkCase& c) {
        return out << c.name;
    }
};

class ShrinkWhileLoading : public ::testing::TestWithParam<ShrinkCase> {
  protected:
    support::TempDir dir;
    std::string name = dir.file("trips.dat");
};

// The load measures the file by its one read, so it takes the whole records that are left as
// the file, with no failure.
TEST_P(ShrinkWhileLoading, TakesTheWholeRecordsLeft) {
    const ShrinkCase& c = GetParam();
    writeBytes(name, recordsFileBytes(10));
    ShrinkAfterLock calls(name, c.shrinkTo);
    support::FakeWindow window;
    EnquiryState state(calls);
    startUp(window, state);
    state.TripCount = 7;  // an earlier load's trips, which the Open forgets

    window.answers.push_back(name);
    runCommand(window, state, openRecordsFile);

    ASSERT_THAT(window.errors, IsEmpty());
    EXPECT_THAT(window.messages, IsEmpty());
    EXPECT_TRUE(window.addButtonVisible);
    ASSERT_EQ(state.TripCount, c.slotsKept);
    for (int i = 1; i <= c.slotsKept; ++i) {
        EXPECT_EQ(recordImage(state.TripTable[i]), recordImage(numberedTrip(i))) << "slot " << i;
    }
    EXPECT_EQ(readBytes(name).size(), static_cast<std::size_t>(c.shrinkTo));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShrinkWhileLoading,
                         ::testing::Values(ShrinkCase{"ToNothing", 0, 0},
                                           ShrinkCase{"ToThreeRecords", 3 * 780, 3},
                                           ShrinkCase{"IntoTheFifthRecord", 4 * 780 + 100, 4},
                                           ShrinkCase{"ByOneByte", 10 * 780 - 1, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// What another program leaves at the end of the file: whole records of its own, and perhaps
// part of one more (it was stopped in the middle of a write).
struct OtherAppendCase {
    const char* name;
    int wholeRecords;
    std::size_t partialBytes;

    friend std::ostream& operator<<(std::ostream& out, const OtherAppendCase& c) {
        return out << c.name;
    }
};

class AppendedMeanwhile : public support::CommandTest,
                          public ::testing::WithParamInterface<OtherAppendCase> {};

TEST_P(AppendedMeanwhile, EveryRecordOfBothStaysWhole) {
    const OtherAppendCase& c = GetParam();
    const std::string name = dir.file("trips.dat");
    writeBytes(name, recordsFileBytes(2));
    openFile(name);
    ASSERT_EQ(state.TripCount, 2);

    // Another process appends trips 51, 52, ... as any program would: O_APPEND writes.
    const support::ChildReport other = support::runInChild([&](Reporter& out) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND);
        for (int i = 0; i < c.wholeRecords; ++i) {
            const TRecordImage image = recordImage(numberedTrip(51 + i));
            out.say("wrote", std::to_string(::write(fd, image.data(), image.size())));
        }
        const TRecordImage part = recordImage(numberedTrip(99));
        if (c.partialBytes > 0) {
            out.say("wrote", std::to_string(::write(fd, part.data(), c.partialBytes)));
        }
        ::close(fd);
    });
    ASSERT_TRUE(other.exitedNormally());

    add("3", "городской", "Москва", "6:00", "3:00");
    ASSERT_THAT(window.errors, IsEmpty());

    std::vector<std::uint8_t> expected = recordsFileBytes(2);
    for (int i = 0; i < c.wholeRecords; ++i) {
        const TRecordImage image = recordImage(numberedTrip(51 + i));
        expected.insert(expected.end(), image.begin(), image.end());
    }
    const TRecordImage mine = recordImage(numberedTrip(3));
    expected.insert(expected.end(), mine.begin(), mine.end());
    EXPECT_EQ(readBytes(name), expected);
}

INSTANTIATE_TEST_SUITE_P(Others, AppendedMeanwhile,
                         ::testing::Values(OtherAppendCase{"TwoWholeRecords", 2, 0},
                                           OtherAppendCase{"OneAndAPart", 1, 300},
                                           OtherAppendCase{"OnlyAPart", 0, 779}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace busdesk
