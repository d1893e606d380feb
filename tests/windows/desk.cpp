/*
 * Plays one desk in a process of its own: it opens the shared records file through a fake window,
 * reports over a semaphore, waits for an event and then runs the add command once per trip. The
 * exit code carries the outcome to the parent: 2 when setup or the wait for the start fails, 1
 * when the window collected a box, 0 when it collected none.
 */
#include "desk.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <type_traits>

#include "../support/fake_window.h"
#include "child_process.h"
#include "commands/enquiry_commands.h"
#include "commands/trip_fields.h"

namespace busdesk::windows_tests {

namespace {

constexpr DWORD kStartWait = 60'000;  // ms: the other desks have opened the file by then

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

}  // namespace

// Trips differ only in the bus number, so a number read back from the file is enough to rebuild
// the whole expected trip.
TripTexts deskTrip(int number) {
    return {.BusNumber = std::to_string(number),
            .BusType = "городской",
            .Destination = "Москва",
            .DepartureTime = "6:00",
            .ArrivalTime = "7:30"};
}

int runDesk(const std::vector<std::wstring>& arguments) {
    if (arguments.size() != 5) {
        std::fprintf(stderr, "desk: expected 5 arguments\n");
        return 2;
    }
    const std::string name = toUtf8(arguments[0]);
    const int first = std::stoi(arguments[1]);
    const int count = std::stoi(arguments[2]);
    // Both objects are opened by name, never created here, so they must exist before the desk is
    // launched.
    const Handle ready(::OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, arguments[3].c_str()));
    const Handle start(::OpenEventW(SYNCHRONIZE, FALSE, arguments[4].c_str()));
    if (!ready || !start) {
        std::fprintf(stderr, "desk: no semaphore or event (error %lu)\n", ::GetLastError());
        return 2;
    }

    support::FakeWindow window;
    EnquiryState state;
    startUp(window, state);
    // The command takes no file name, so the name is queued as the window's answer before it runs.
    window.answers.push_back(name);
    runCommand(window, state, openRecordsFile);

    ::ReleaseSemaphore(ready.get(), 1, nullptr);
    if (::WaitForSingleObject(start.get(), kStartWait) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "desk %d: never started\n", first);
        return 2;
    }
    for (int number = first; number < first + count; ++number) {
        // The table holds 100 trips; emptied before each add, so that every trip of the desk
        // goes to the file rather than stopping at "table full".
        state.TripCount = 0;
        showTripTexts(window, deskTrip(number));
        runCommand(window, state, addTrip);
    }

    // Boxes from opening the file count too, since the window gathers them from startup on.
    for (const std::string& text : window.errors) {
        std::fprintf(stderr, "desk %d: error box: %s\n", first, text.c_str());
    }
    for (const std::string& text : window.messages) {
        std::fprintf(stderr, "desk %d: message box: %s\n", first, text.c_str());
    }
    return window.errors.empty() && window.messages.empty() ? 0 : 1;
}

}  // namespace busdesk::windows_tests
