#include "window_place.h"

#include <algorithm>

namespace busdesk::win {

namespace {

// One axis: the start and length of the window within [areaStart, areaEnd).
void fitAxis(LONG& start, LONG& length, LONG areaStart, LONG areaEnd) {
    length = std::min(length, areaEnd - areaStart);
    start = std::clamp(start, areaStart, areaEnd - length);
}

}  // namespace

RECT placeWindow(POINT wanted, SIZE size, const RECT& workArea) {
    LONG left = wanted.x;
    LONG top = wanted.y;
    LONG width = size.cx;
    LONG height = size.cy;
    fitAxis(left, width, workArea.left, workArea.right);
    fitAxis(top, height, workArea.top, workArea.bottom);
    return {left, top, left + width, top + height};
}

RECT workAreaAt(POINT point) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

}  // namespace busdesk::win
