#pragma once

namespace busdesk::form {

// A rectangle on the screen, in pixels: its left and top edges and its size.
struct Rect {
    int left;
    int top;
    int width;
    int height;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// `wanted` where it lies wholly inside `area`; otherwise moved, and shrunk only where it is
// larger than `area`, so that all of it is inside. Both windows keep the form inside the work
// area of its screen with it.
Rect fitInside(const Rect& wanted, const Rect& area);

}  // namespace busdesk::form
