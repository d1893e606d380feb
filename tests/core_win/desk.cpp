/*
 * Does the work of one desk inside a child process, either adding numbered trips or loading the
 * file over and over. Both kinds count themselves ready on a semaphore and wait for the parent's
 * event, so all desks begin together. The adding desk opens the file before that, the loading desk
 * only afterwards, once per round. A trip's number fixes all its fields, so a reader can rebuild
 * the expected record and tell a whole trip from a damaged one. The result goes back as an exit
 * code: 0 for success, 1 for a failure seen at work, 2 when the desk could not begin.
 */
#include "desk.h"

#include <windows.h>

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <set>
#include <type_traits>

#include "../support/utf16.h"
#include "../support/working_desk.h"
#include "child_process.h"
#include "commands/enquiry_commands.h"
#include "commands/messages.h"
#include "commands/trip_fields.h"

namespace busdesk::core_win_tests {

namespace {

constexpr DWORD kStartWait = 60'000;  // ms: the other desks have opened the file by then
constexpr int kMostLoads = 100'000;   // a loading desk that never sees every trip gives up

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// Counts itself ready and waits for the start; false when the start never came.
bool readyAndWait(const std::wstring& readyName, const std::wstring& startName) {
    const Handle ready(::OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, readyName.c_str()));
    const Handle start(::OpenEventW(SYNCHRONIZE, FALSE, startName.c_str()));
    if (!ready || !start) {
        std::fprintf(stderr, "desk: no semaphore or event (error %lu)\n", ::GetLastError());
        return false;
    }
    ::ReleaseSemaphore(ready.get(), 1, nullptr);
    // The desk has already been counted by now, so the parent sets the event only after every desk
    // has reached this point or is about to.
    return ::WaitForSingleObject(start.get(), kStartWait) == WAIT_OBJECT_0;
}

// What the desk's boxes showed; true when they showed nothing.
bool reportBoxes(const support::FakeWindow& window) {
    for (const std::string& text : window.errors) {
        std::fprintf(stderr, "desk: error box: %s\n", text.c_str());
    }
    for (const std::string& text : window.messages) {
        std::fprintf(stderr, "desk: message box: %s\n", text.c_str());
    }
    return window.errors.empty() && window.messages.empty();
}

}  // namespace

TripTexts deskTrip(int number) {
    return {.BusNumber = std::to_string(number),
            .BusType = "городской",
            .Destination = "Москва",
            .DepartureTime = "6:00",
            .ArrivalTime = "7:30"};
}

// Reads the number, builds the trip that number should give, and compares the full images. A
// number of "12a" fails at the end check, and "007" parses as 7 but differs from the stored "7",
// so both give 0.
int deskTripNumber(const TTripRecord& record) {
    const std::string_view text = record.BusNumber.bytes();
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number <= 0) {
        return 0;
    }
    TTripRecord expected;
    fillTrip(expected, deskTrip(number));
    return recordImage(record) == recordImage(expected) ? number : 0;
}

int runAddingDesk(const std::vector<std::wstring>& arguments) {
    if (arguments.size() != 5) {
        std::fprintf(stderr, "adding desk: expected 5 arguments\n");
        return 2;
    }
    const int first = std::stoi(arguments[1]);
    const int count = std::stoi(arguments[2]);
    support::WorkingDesk desk;
    desk.open(support::toUtf8(arguments[0]));
    if (!readyAndWait(arguments[3], arguments[4])) {
        return 2;
    }
    // Covers first to first + count - 1: 1001 and 250 give trips 1001 to 1250.
    for (int number = first; number < first + count; ++number) {
        // The file is under test, not the desk's table of 100: it is emptied before each add,
        // and an add that the other desks' trips filled it for is made again.
        const std::size_t told = desk.window.messages.size();
        // Exactly one new message, and that one "table full", means the trip was not stored, so it
        // is tried again. The resize drops that refusal, or reportBoxes would count it as a
        // failure. Any other box ends the retries and stays to be reported.
        do {
            desk.window.messages.resize(told);
            desk.state.TripCount = 0;
            showTripTexts(desk.window, deskTrip(number));
            desk.run(addTrip);
        } while (desk.window.errors.empty() && desk.window.messages.size() == told + 1 &&
                 desk.window.messages.back() == message::kTableFull);
    }
    return reportBoxes(desk.window) ? 0 : 1;
}

int runLoadingDesk(const std::vector<std::wstring>& arguments) {
    if (arguments.size() != 4) {
        std::fprintf(stderr, "loading desk: expected 4 arguments\n");
        return 2;
    }
    const std::string name = support::toUtf8(arguments[0]);
    const int trips = std::stoi(arguments[1]);
    support::WorkingDesk desk;
    if (!readyAndWait(arguments[2], arguments[3])) {
        return 2;
    }
    const EnquiryState& state = desk.state;
    int loads = 0;
    int badSlots = 0;
    int mostSeen = 0;
    // Ends when one load has held enough trips, when the load limit is reached, or at the first
    // error box.
    while (mostSeen < trips && loads < kMostLoads && desk.window.errors.empty()) {
        desk.open(name);
        ++loads;
        // New for each load: the same trip rightly comes back in later loads, but twice within one
        // load is a fault.
        std::set<int> seen;
        // Slots in the trip table count from 1.
        for (int slot = 1; slot <= state.TripCount; ++slot) {
            const int number = deskTripNumber(state.TripTable[slot]);
            if (number == 0 || !seen.insert(number).second) {
                ++badSlots;
            }
        }
        mostSeen = std::max(mostSeen, state.TripCount);
    }
    std::printf("loading desk: %d loads, %d slots not a whole trip of the desks, most seen %d\n",
                loads, badSlots, mostSeen);
    // reportBoxes stands first so that the boxes are printed even when another check fails. Giving
    // up at the load limit leaves mostSeen below trips and so counts as failure.
    return reportBoxes(desk.window) && badSlots == 0 && mostSeen == trips ? 0 : 1;
}

}  // namespace busdesk::core_win_tests
