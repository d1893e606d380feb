// Several desks share one records file, each a Windows process of its own, and add trips at
// the same moment: the locks between them must keep every trip, whole and once.

#include <windows.h>

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "../support/temp_dir.h"
#include "child_process.h"
#include "desk.h"

namespace busdesk::windows_tests {
namespace {

constexpr int kDesks = 4;
// Keep this at 1000 or less: the desks' first numbers lie 1000 apart, and a larger count would
// make neighbouring desks write the same trips.
constexpr int kTripsPerDesk = 250;
constexpr int kRuns = 5;
constexpr DWORD kReadyWait = 60'000;    // ms for a desk to start and open the file
constexpr DWORD kAddingWait = 300'000;  // ms for all the desks to add their trips

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// Desk d numbers its trips from d * 1000 + 1, so no two desks write the same trip.
int firstTripOf(int desk) {
    // Desk 0 writes 1001 to 1250 and desk 3 writes 4001 to 4250.
    return (desk + 1) * 1000 + 1;
}

void runDesksOnce(int run) {
    // Declared before the desks and so destroyed after them: on an early return, the child
    // processes are ended before the folder object goes.
    support::TempDir dir;
    const std::string name = dir.file("trips.dat");
    support::writeBytes(name, {});

    // Process id and run number keep the object names apart between test programs running side by
    // side and between runs.
    const std::wstring tag = std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(run);
    const std::wstring readyName = L"busdesk-desks-ready-" + tag;
    const std::wstring startName = L"busdesk-desks-start-" + tag;
    const Handle ready(::CreateSemaphoreW(nullptr, 0, kDesks, readyName.c_str()));
    // Manual reset: one SetEvent lets every desk through, even one that begins its wait a little
    // later. An auto-reset event would release a single desk.
    const Handle start(::CreateEventW(nullptr, TRUE, FALSE, startName.c_str()));
    ASSERT_TRUE(ready && start) << "error " << ::GetLastError();

    std::vector<std::unique_ptr<ChildProcess>> desks;
    for (int desk = 0; desk < kDesks; ++desk) {
        // After the --desk switch come the five arguments in the order runDesk reads them by
        // index.
        desks.push_back(std::make_unique<ChildProcess>(
            std::vector<std::wstring>{L"--desk", toWide(name), std::to_wstring(firstTripOf(desk)),
                                      std::to_wstring(kTripsPerDesk), readyName, startName}));
        ASSERT_TRUE(desks.back()->started()) << "error " << ::GetLastError();
    }
    // Each wait takes one count from the semaphore, so four successful waits mean four desks have
    // run their open command. Only then is the start given, which makes the adds overlap.
    for (int desk = 0; desk < kDesks; ++desk) {
        ASSERT_EQ(::WaitForSingleObject(ready.get(), kReadyWait), WAIT_OBJECT_0)
            << "a desk did not get ready";
    }
    ::SetEvent(start.get());

    std::vector<HANDLE> processes;
    for (const auto& desk : desks) {
        processes.push_back(desk->handle());
    }
    // TRUE waits for all the processes together, so the file is read only after the last desk has
    // exited.
    ASSERT_EQ(::WaitForMultipleObjects(kDesks, processes.data(), TRUE, kAddingWait), WAIT_OBJECT_0)
        << "the desks did not finish";
    for (int desk = 0; desk < kDesks; ++desk) {
        EXPECT_EQ(desks[desk]->exitCode(), 0u) << "desk " << desk << " saw a failure";
    }

    const std::vector<std::uint8_t> bytes = support::readBytes(name);
    // 4 desks of 250 trips make 1000 records. The check must stop the test on a mismatch, because
    // the loop below takes full records and would read past the end of a partial one.
    ASSERT_EQ(bytes.size(), std::size_t{kDesks * kTripsPerDesk} * kRecordSize);
    std::map<int, int> timesSeen;
    for (std::size_t offset = 0; offset < bytes.size(); offset += kRecordSize) {
        const TTripRecord record = recordFromImage(
            std::span<const std::uint8_t, kRecordSize>(bytes.data() + offset, kRecordSize));
        const std::string_view text = record.BusNumber.bytes();
        int number = 0;
        // Parsing stops at the first character that is not a digit; with no leading digits the
        // number stays 0, which belongs to no desk.
        std::from_chars(text.data(), text.data() + text.size(), number);
        TTripRecord expected;
        fillTrip(expected, deskTrip(number));
        // The record is compared as bytes with one built afresh from its own number, so damage in
        // any other field shows up too.
        EXPECT_EQ(recordImage(record), recordImage(expected))
            << "record " << offset / kRecordSize << " is not whole";
        ++timesSeen[number];
    }
    for (int desk = 0; desk < kDesks; ++desk) {
        for (int number = firstTripOf(desk); number < firstTripOf(desk) + kTripsPerDesk; ++number) {
            // A lost trip reads as 0, since the map creates missing entries with that value, and a
            // trip written twice reads as 2.
            EXPECT_EQ(timesSeen[number], 1) << "trip " << number;
        }
    }
}

TEST(DesksAtOnce, FourDesksAddingTogetherKeepEveryTripWholeAndOnce) {
    for (int run = 1; run <= kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        runDesksOnce(run);
        // A failed ASSERT leaves only runDesksOnce, so the loop has to check for it before
        // starting another run.
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace busdesk::windows_tests
