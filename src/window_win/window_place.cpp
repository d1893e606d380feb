/*
 * Turns the edges of the nearest monitor's work area into position and size: left 1920 and right
 * 3840 give width 1920.
 */
#include "window_place.h"

namespace busdesk::win {

form::Rect workAreaAt(POINT point) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

}  // namespace busdesk::win
