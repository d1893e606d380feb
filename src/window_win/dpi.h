#pragma once

#include <windows.h>

#include "form/form_table.h"

// The form is laid out at form::kDesignDpi; on other screens every place, size and font is
// scaled by the dpi of the monitor the window is on.
namespace busdesk::win {

inline int scaled(int pixels, int dpi) {
    return MulDiv(pixels, dpi, form::kDesignDpi);
}

// The dpi of the system's screen, which a window starts at.
int systemDpi();

// The window's monitor's dpi where Windows tells it (10, version 1607 and later); the system's
// dpi before that.
int dpiOfWindow(HWND window);

// The outer size of a window whose client area has that size, at that dpi.
SIZE outerSize(SIZE client, DWORD style, DWORD exStyle, int dpi);

}  // namespace busdesk::win
