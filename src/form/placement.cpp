#include "form/placement.h"

#include <algorithm>

namespace busdesk::form {

namespace {

// One axis: the start and length of the window within [areaStart, areaStart + areaLength).
void fitAxis(int& start, int& length, int areaStart, int areaLength) {
    length = std::min(length, areaLength);
    start = std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

Rect fitInside(const Rect& wanted, const Rect& area) {
    Rect fitted = wanted;
    fitAxis(fitted.left, fitted.width, area.left, area.width);
    fitAxis(fitted.top, fitted.height, area.top, area.height);
    return fitted;
}

}  // namespace busdesk::form
