#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "../support/wait_until.h"

// What a user does to a window on another thread, of this process or another, done with the
// messages that the mouse and the keyboard send, and what the user sees of it.
namespace user_input {

using busdesk::support::waitUntil;

// The window's text, asked with WM_GETTEXT, which Windows copies between processes.
std::wstring textOf(HWND window);
std::wstring classOf(HWND window);

// The control that has the keyboard focus in that thread.
HWND focusIn(DWORD thread);

// The visible dialog (a message box or a file dialog) that the thread shows, or null.
HWND dialogOf(DWORD thread);
HWND waitForDialog(DWORD thread);

// A left click at the middle of the control.
void click(HWND control);
// Each character as typed.
void type(HWND control, std::wstring_view text);
void pressKey(HWND control, WPARAM key);
// Ctrl held down, or let go, as the thread's keyboard state tells it to the window that reads
// the keys held with a key press.
void holdCtrl(DWORD thread, bool held);
// Enter with Alt held, as the system sends it: a system key flagged with Alt.
void pressAltEnter(HWND control);
// Alt and the letter, as the system passes them to the window.
void pressAlt(HWND control, wchar_t letter);

// The first descendant for which `wanted` holds, or null.
HWND findDescendant(HWND parent, const std::function<bool(HWND)>& wanted);

// What a message box shows.
struct Box {
    std::wstring title;
    std::wstring text;
    bool hasIcon = false;
    RECT place{};
};
Box readBox(HWND box);

// The name a screen reader hears for the control, as the system's accessibility proxy gives it.
std::string accessibleName(HWND control);

// The work area of the monitor the window is on.
RECT workAreaOf(HWND window);

}  // namespace user_input
