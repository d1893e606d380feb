// Several desks share one records file, each a Windows process of its own, and add trips at
// the same moment, or load while others add: the locks between them must keep every trip,
// whole and once, and show no load a trip half written.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "../support/desks_file.h"
#include "../support/temp_dir.h"
#include "../support/utf16.h"
#include "child_process.h"
#include "desk.h"
#include "trip/trip_table.h"

namespace busdesk::core_win_tests {
namespace {

constexpr int kRuns = 5;
constexpr DWORD kReadyWait = 60'000;    // ms for a desk to start and open the file
constexpr DWORD kFinishWait = 300'000;  // ms for all the desks to do their work

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// Desks started as child processes that wait for one start, so that they work at once.
class DeskRace {
  public:
    DeskRace() {
        static int races = 0;
        const std::wstring tag =
            std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++races);
        readyName_ = L"busdesk-desks-ready-" + tag;
        startName_ = L"busdesk-desks-start-" + tag;
        ready_.reset(::CreateSemaphoreW(nullptr, 0, 64, readyName_.c_str()));
        start_.reset(::CreateEventW(nullptr, TRUE, FALSE, startName_.c_str()));
    }

    // A desk in `role` with `arguments`, followed by the names it waits on.
    bool add(const std::wstring& role, std::vector<std::wstring> arguments) {
        arguments.insert(arguments.begin(), role);
        arguments.push_back(readyName_);
        arguments.push_back(startName_);
        desks_.push_back(std::make_unique<ChildProcess>(arguments));
        return ready_ && start_ && desks_.back()->started();
    }

    // Starts the desks once all are ready and waits until every one has ended; false when one
    // never got ready or the desks did not end in time.
    bool run() {
        for (std::size_t i = 0; i < desks_.size(); ++i) {
            if (::WaitForSingleObject(ready_.get(), kReadyWait) != WAIT_OBJECT_0) {
                return false;
            }
        }
        ::SetEvent(start_.get());
        std::vector<HANDLE> processes;
        for (const auto& desk : desks_) {
            processes.push_back(desk->handle());
        }
        return ::WaitForMultipleObjects(static_cast<DWORD>(processes.size()), processes.data(),
                                        TRUE, kFinishWait) == WAIT_OBJECT_0;
    }

    DWORD exitCode(std::size_t desk) const { return desks_.at(desk)->exitCode(); }

  private:
    std::wstring readyName_;
    std::wstring startName_;
    Handle ready_;
    Handle start_;
    std::vector<std::unique_ptr<ChildProcess>> desks_;
};

// Desk d numbers its trips from d * 1000 + 1, so no two desks write the same trip.
int firstTripOf(int desk) {
    return (desk + 1) * 1000 + 1;
}

// What the file holds against the trips the desks added.
support::DesksFileContents examine(const std::string& name, int desks, int tripsPerDesk) {
    std::vector<int> added;
    for (int desk = 0; desk < desks; ++desk) {
        for (int n = firstTripOf(desk); n < firstTripOf(desk) + tripsPerDesk; ++n) {
            added.push_back(n);
        }
    }
    return support::examineDesksFile(name, deskTripNumber, added);
}

// Where the desks' file lies: the system's temporary folder, on the disk, and a tmpfs (Wine's
// drive Z: is the Unix root), where writes are quicker and so races closer.
struct FolderCase {
    const char* name;
    std::function<std::filesystem::path()> base;

    friend std::ostream& operator<<(std::ostream& out, const FolderCase& c) {
        return out << c.name;
    }
};

class FourDesksAddingTogether : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FourDesksAddingTogether, KeepEveryTripWholeAndOnce) {
    constexpr int kDesks = 4;
    constexpr int kTripsPerDesk = 250;
    const std::filesystem::path base = GetParam().base();
    if (!std::filesystem::is_directory(base)) {
        GTEST_SKIP() << base.string() << " is not here";
    }
    int totalLost = 0;
    for (int run = 1; run <= kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const support::TempDir folder(base);
        const std::string name = folder.file("trips.dat");
        support::writeBytes(name, {});

        DeskRace race;
        for (int desk = 0; desk < kDesks; ++desk) {
            ASSERT_TRUE(race.add(L"--adding-desk",
                                 {support::toWide(name), std::to_wstring(firstTripOf(desk)),
                                  std::to_wstring(kTripsPerDesk)}))
                << "error " << ::GetLastError();
        }
        ASSERT_TRUE(race.run()) << "the desks did not all start and finish";
        for (int desk = 0; desk < kDesks; ++desk) {
            EXPECT_EQ(race.exitCode(desk), 0u) << "desk " << desk << " saw a failure";
        }

        const support::DesksFileContents contents = examine(name, kDesks, kTripsPerDesk);
        EXPECT_EQ(contents.wholeRecords, std::size_t{kDesks * kTripsPerDesk});
        EXPECT_EQ(contents.tailBytes, 0u);
        EXPECT_EQ(contents.lost, 0);
        EXPECT_EQ(contents.duplicated, 0);
        EXPECT_EQ(contents.unknown, 0);
        totalLost += contents.lost;
    }
    std::cout << base.string() << ": " << kRuns << " runs of " << kDesks << " desks x "
              << kTripsPerDesk << " adds, " << totalLost << " trips lost\n";
}

INSTANTIATE_TEST_SUITE_P(
    DesksAtOnce, FourDesksAddingTogether,
    ::testing::Values(FolderCase{"TempFolder",
                                 [] { return std::filesystem::temp_directory_path(); }},
                      FolderCase{"Tmpfs", [] { return std::filesystem::path("Z:\\dev\\shm"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesksAtOnce, LoadsWhileTwoDesksAddSeeOnlyWholeTripsEachOnce) {
    constexpr int kAdders = 2;
    constexpr int kTrips = kTripSlots;  // all of them fit a load
    support::TempDir dir;
    const std::string name = dir.file("trips.dat");
    support::writeBytes(name, {});

    DeskRace race;
    for (int desk = 0; desk < kAdders; ++desk) {
        ASSERT_TRUE(
            race.add(L"--adding-desk", {support::toWide(name), std::to_wstring(firstTripOf(desk)),
                                        std::to_wstring(kTrips / kAdders)}));
    }
    ASSERT_TRUE(race.add(L"--loading-desk", {support::toWide(name), std::to_wstring(kTrips)}));
    ASSERT_TRUE(race.run()) << "the desks did not all start and finish";
    for (int desk = 0; desk < kAdders; ++desk) {
        EXPECT_EQ(race.exitCode(desk), 0u) << "adding desk " << desk << " saw a failure";
    }
    EXPECT_EQ(race.exitCode(kAdders), 0u) << "a load held a trip that is not whole, or twice";
    const support::DesksFileContents contents = examine(name, kAdders, kTrips / kAdders);
    EXPECT_EQ(contents.lost + contents.duplicated + contents.unknown, 0);
}

}  // namespace
}  // namespace busdesk::core_win_tests
