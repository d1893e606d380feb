#pragma once

#include <string>
#include <vector>

#include "trip/trip_record.h"

namespace busdesk::core_win_tests {

// The desks of the desks-at-once tests, each run as a child process of its own. A desk opens
// the records file through the commands, counts itself ready on a named semaphore, waits for a
// named event to start, and does its work as fast as it can; it exits with 0 when all went as
// the user would wish, and tells what did not on its error output.

// Adds `count` trips numbered from `first`. Arguments: the file's name, first, count, the
// semaphore's name, the event's name.
int runAddingDesk(const std::vector<std::wstring>& arguments);

// Opens the file again and again until a load holds `trips` trips: every load must hold only
// whole trips of the adding desks, each once. Arguments: the file's name, trips, the
// semaphore's name, the event's name.
int runLoadingDesk(const std::vector<std::wstring>& arguments);

// The trip numbered `number`, as every desk writes it.
TripTexts deskTrip(int number);

// The number of the desk trip that `record` is, whole; 0 when it is none.
int deskTripNumber(const TTripRecord& record);

}  // namespace busdesk::core_win_tests
