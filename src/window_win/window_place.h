#pragma once

#include <windows.h>

namespace busdesk::win {

// Where the window goes on the screen: at `wanted` when all of it fits inside the work area
// there; otherwise moved, and shrunk if it is larger, so that all of it is inside.
RECT placeWindow(POINT wanted, SIZE size, const RECT& workArea);

// The work area (the screen without the task bar) of the monitor at that point, or the
// nearest one.
RECT workAreaAt(POINT point);

}  // namespace busdesk::win
