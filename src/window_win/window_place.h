#pragma once

#include <windows.h>

#include "form/placement.h"

namespace busdesk::win {

// The work area (the screen without the task bar) of the monitor at that point, or the
// nearest one.
form::Rect workAreaAt(POINT point);

}  // namespace busdesk::win
