/*
 * Registers the common controls' bar classes, status bar and tooltip among them, before the form
 * is made, then returns its event loop's result as the exit code.
 */
#include <windows.h>

#include <commctrl.h>

#include "Unit1.h"
#include "dll_search.h"
#include "event_loop.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int show) {
    busdesk::win::loadDllsFromSystem32Only();
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    TForm1 Form1;
    Form1.show(show);
    return busdesk::win::runEventLoop(Form1);
}
