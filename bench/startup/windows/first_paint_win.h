#pragma once

#include <windows.h>

// What a Windows start-up program of the benchmark shares: a clock started in the program's
// earliest initialiser, marks of its stages, and the end of the process once its window has
// been painted for the first time, with a report of what the start cost.
namespace busdesk::bench {

// Marks the end of one stage of the start (the time since the clock started), by a short name
// without spaces; the report lists the marks in order.
void markStage(const char* name);

// Ends the process once `window` and every window of the thread have been painted for the
// first time: watches, from outside the window's code, every window procedure of the thread
// return from WM_PAINT. Then it writes its report to standard output and ends the process
// without tearing anything down. Call it before the window is shown.
void endAtFirstPaint(HWND window);

// Writes the report now, as if the first paint had just ended, and ends the process: for a
// program that makes no window.
[[noreturn]] void endNow();

}  // namespace busdesk::bench
