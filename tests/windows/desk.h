#pragma once

#include <string>
#include <vector>

#include "trip/trip_record.h"

namespace busdesk::windows_tests {

// One desk of the desks-at-once test, run as a child process: it opens the records file through
// the commands, says it is ready, waits for the start and adds its trips as fast as it can.
// Its arguments: the file's name, the first trip's number, the number of trips, the name of the
// semaphore that counts the desks ready and the name of the event that starts them. Exits with
// 0 when every add succeeded, as the user would have seen it.
int runDesk(const std::vector<std::wstring>& arguments);

// The trip numbered `number`, as every desk writes it.
TripTexts deskTrip(int number);

}  // namespace busdesk::windows_tests
