#include "stage_hooks_win.h"

#include <windows.h>

#include <commctrl.h>

#include "first_paint_win.h"

namespace busdesk::bench {

namespace {

HHOOK creationHook = nullptr;
HHOOK messageHook = nullptr;
HWND form = nullptr;
bool childMade = false;

// Each message marks the end of the stage before it, the first time it is sent.
struct FirstMessage {
    UINT message;
    const char* stageBefore;
    bool seen;
};
FirstMessage firstMessages[] = {
    // The controls made, the form's place worked out; the layout begins with the fonts.
    {WM_SETFONT, "controls-and-place", false},
    {LB_SETITEMHEIGHT, "fonts-and-places", false},
    {BM_SETIMAGE, "close-glyph", false},
    {SB_SETPARTS, "glyph-set", false},
    {WM_PAINT, "show", false},  // the form made and shown, its first paint begins
};

LRESULT CALLBACK onCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const auto* creation = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
        HWND parent = creation->lpcs->hwndParent;
        if (form == nullptr && parent == nullptr) {
            form = reinterpret_cast<HWND>(wParam);
            markStage("class-and-title");
        } else if (!childMade && parent == form) {
            childMade = true;
            markStage("form-window");
        }
    }
    return CallNextHookEx(creationHook, code, wParam, lParam);
}

LRESULT CALLBACK onMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && form != nullptr) {
        for (FirstMessage& first : firstMessages) {
            if (!first.seen && call->message == first.message &&
                (call->hwnd == form || GetParent(call->hwnd) == form)) {
                first.seen = true;
                markStage(first.stageBefore);
            }
        }
    }
    return CallNextHookEx(messageHook, code, wParam, lParam);
}

}  // namespace

void markInnerStages() {
    creationHook = SetWindowsHookExW(WH_CBT, onCreation, nullptr, GetCurrentThreadId());
    messageHook = SetWindowsHookExW(WH_CALLWNDPROC, onMessage, nullptr, GetCurrentThreadId());
}

}  // namespace busdesk::bench
