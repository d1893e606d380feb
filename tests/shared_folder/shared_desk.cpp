// busdesk_shared_desk: one desk on a records file, a long-lived process that does what it is
// told on its standard input, one command a line, and answers each on its standard output. It
// runs the program's own commands (Open, Create, the add, the load) through the form, as the
// window does, on Linux and, built for Windows, under Wine, so that desks of both systems can
// share one file in a shared folder while another program watches what each was told.
//
//   open NAME       "opened", or "error TEXT"
//   create NAME     "created", or "error TEXT"
//   add N           "added N" once the add returned without a box, or "error TEXT"
//   adds FIRST K    adds FIRST, FIRST + 1 ... as add does, "added N" each, stopping at the
//                   first failure; then "done"
//   loads N         Open's load again and again until one holds N trips, or 10,000 loads, or
//                   a failure: "loads L BAD MOST", BAD counting the slots that were no whole
//                   numbered trip or one seen twice in a load, MOST the most trips one held
//                   (a file of more than 100 loads 100); or "error TEXT"
//   search          the route search for Москва by 24:00, where every numbered trip goes:
//                   "found F", F the route lines it found, or "error TEXT"
//   time-searches K K searches in a row: "microseconds M", what each took on the mean
//   time-adds K N   K adds of trips N onwards, the same
//   count           "count C": the trips in the desk's table
//   overlaps        "overlaps K": the locks this desk was granted while another desk held one
//                   that excluded it (lock_witness.h)
//
// The desk's table holds 100 trips; a full one is emptied before an add, since the file is under
// test here, not the table.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/trips.h"
#include "../support/working_desk.h"
#include "commands/enquiry_commands.h"
#include "commands/messages.h"
#include "lock_witness.h"

namespace busdesk {
namespace {

void answer(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The first box the desk showed since the last command, or "" when it showed none; the desk
// then starts afresh.
std::string takeBox(support::FakeWindow& window) {
    std::string box;
    if (!window.errors.empty()) {
        box = window.errors.front();
    } else if (!window.messages.empty()) {
        box = window.messages.front();
    }
    window.errors.clear();
    window.messages.clear();
    return box;
}

// The number of the numbered trip that the record is, whole; 0 when it is none.
int tripNumber(const TTripRecord& record) {
    const std::string number = record.BusNumber.text();
    if (number.empty() || number.size() > 6 ||
        number.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const int n = std::stoi(number);
    return n > 0 && recordImage(record) == recordImage(support::numberedTrip(n)) ? n : 0;
}

// Whether the add was refused for a full table, the other desks' trips having filled it.
bool refusedAsFull(const support::FakeWindow& window) {
    const std::vector<std::string>& told = window.messages;
    return window.errors.empty() &&
           std::find(told.begin(), told.end(), message::kTableFull) != told.end() &&
           std::all_of(told.begin(), told.end(), [](const std::string& text) {
               return text == message::kTableFull || text == message::kMoreThanTheTableTakes;
           });
}

// Adds trip n; true when the add returned without a box. A full table is emptied first, and an
// add that the other desks' trips filled it for is made again.
bool add(support::WorkingDesk& desk, int n) {
    if (desk.state.TripCount == kTripSlots) {
        desk.state.TripCount = 0;
    }
    desk.add(support::numberedTrip(n));
    while (refusedAsFull(desk.window)) {
        desk.state.TripCount = 0;
        desk.window.messages.clear();
        desk.add(support::numberedTrip(n));
    }
    const std::string box = takeBox(desk.window);
    answer(box.empty() ? "added " + std::to_string(n) : "error " + box);
    return box.empty();
}

void loads(support::WorkingDesk& desk, const std::string& name, int trips) {
    constexpr int kMostLoads = 10'000;
    int count = 0;
    int bad = 0;
    int most = 0;
    while (most < trips && count < kMostLoads) {
        desk.open(name);
        ++count;
        // A file of more than 100 trips is told in a message box, and loads the first 100.
        if (!desk.window.errors.empty()) {
            answer("error " + takeBox(desk.window));
            return;
        }
        takeBox(desk.window);
        std::set<int> seen;
        for (int slot = 1; slot <= desk.state.TripCount; ++slot) {
            const int n = tripNumber(desk.state.TripTable[slot]);
            if (n == 0 || !seen.insert(n).second) {
                ++bad;
            }
        }
        most = std::max(most, desk.state.TripCount);
    }
    answer("loads " + std::to_string(count) + " " + std::to_string(bad) + " " +
           std::to_string(most));
}

// The microseconds that each of `count` searches (each with its look for other desks' trips)
// took on the mean.
std::string timeSearches(support::WorkingDesk& desk, int count) {
    using Clock = std::chrono::steady_clock;
    desk.window.typeSearch("Москва", "24:00");
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        desk.run(searchRoutes);
    }
    const auto spent = Clock::now() - start;
    if (const std::string box = takeBox(desk.window); !box.empty()) {
        return "error " + box;
    }
    return "microseconds " +
           std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(spent).count() /
                          count);
}

// The same for `count` adds of trips first, first + 1 ...
std::string timeAdds(support::WorkingDesk& desk, int count, int first) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (int n = first; n < first + count; ++n) {
        if (desk.state.TripCount == kTripSlots) {
            desk.state.TripCount = 0;
        }
        desk.add(support::numberedTrip(n));
    }
    const auto spent = Clock::now() - start;
    if (const std::string box = takeBox(desk.window); !box.empty()) {
        return "error " + box;
    }
    return "microseconds " +
           std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(spent).count() /
                          count);
}

int runDesk() {
    static support::LockWitness calls;
    support::WorkingDesk desk(calls);
    std::string name;
    for (std::string line; std::getline(std::cin, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "open" || command == "create") {
            std::getline(words >> std::ws, name);
            if (command == "open") {
                desk.open(name);
            } else {
                desk.create(name);
            }
            const std::string box = takeBox(desk.window);
            answer(!box.empty() ? "error " + box : command == "open" ? "opened" : "created");
        } else if (command == "add") {
            int n = 0;
            words >> n;
            add(desk, n);
        } else if (command == "adds") {
            int first = 0;
            int count = 0;
            words >> first >> count;
            for (int n = first; n < first + count && add(desk, n); ++n) {
            }
            answer("done");
        } else if (command == "loads") {
            int trips = 0;
            words >> trips;
            loads(desk, name, trips);
        } else if (command == "search") {
            // Every numbered trip goes to Москва and arrives by 24:00.
            desk.window.typeSearch("Москва", "24:00");
            desk.run(searchRoutes);
            const std::string box = takeBox(desk.window);
            answer(box.empty() ? "found " + std::to_string(desk.state.FoundCount) : "error " + box);
        } else if (command == "time-searches") {
            int count = 0;
            words >> count;
            answer(timeSearches(desk, count));
        } else if (command == "time-adds") {
            int count = 0;
            int first = 0;
            words >> count >> first;
            answer(timeAdds(desk, count, first));
        } else if (command == "count") {
            answer("count " + std::to_string(desk.state.TripCount));
        } else if (command == "overlaps") {
            answer("overlaps " + std::to_string(calls.overlaps));
        } else {
            answer("error unknown command: " + line);
        }
    }
    return 0;
}

}  // namespace
}  // namespace busdesk

int main() {
    return busdesk::runDesk();
}
