// What any start costs before its own work: an empty process with the window's system DLLs
// (user32 and gdi32, as the floor has) that makes no window and ends at its entry point. Under
// Wine, making a process is most of a start; the other programs' whole starts less this one's
// are what their DLLs and their own work cost.
#include <windows.h>

#include "first_paint_win.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
    busdesk::bench::endNow();
}
