// busdesk's start as its wWinMain does it, ending at the form's first paint, with the end of
// each stage marked: static initialisation, the common controls (after the DLL search is
// limited), the form made, shown.
#include <windows.h>

#include <commctrl.h>

#include "Unit1.h"
#include "dll_search.h"
#include "event_loop.h"
#include "first_paint_win.h"
#ifdef BUSDESK_BENCH_INNER_STAGES
#include "stage_hooks_win.h"
#endif

using busdesk::bench::markStage;

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int show) {
    markStage("static-init");
    busdesk::win::loadDllsFromSystem32Only();
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    markStage("common-controls");
#ifdef BUSDESK_BENCH_INNER_STAGES
    busdesk::bench::markInnerStages();
#endif

    TForm1 Form1;
    markStage("form-made");
    busdesk::bench::endAtFirstPaint(Form1.handle());
    Form1.show(show);
    markStage("shown");
    return busdesk::win::runEventLoop(Form1);
}
