/*
 * Acts on windows of another thread or process by messages, and reads back what they show. Clicks,
 * characters and keys are posted, so those calls return before the window has handled them, and a
 * caller must wait for the effect with waitUntil. Texts are asked for with sent messages, which
 * block until the window answers. Dialogs are found among a thread's windows and controls among a
 * parent's descendants, by callbacks that stop at the first match. Only holdCtrl leaves something
 * in force between calls: holding must be followed by letting go, from the same calling thread.
 */
#include "user_input.h"

#include <oleacc.h>

#include "../support/utf16.h"

namespace user_input {

namespace {

// The first visible dialog, into the HWND that `result` points to.
BOOL CALLBACK findVisibleDialog(HWND window, LPARAM result) {
    // #32770 is the system's class for dialogs, message boxes included. Returning FALSE ends the
    // enumeration, so the first match stands.
    if (IsWindowVisible(window) && classOf(window) == L"#32770") {
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
    }
    return TRUE;
}

// Carries the condition in and the match out through the callback's single LPARAM. It only points
// to the condition, which lives long enough because EnumChildWindows returns after its last
// callback.
struct Search {
    const std::function<bool(HWND)>* wanted;
    HWND found;
};

BOOL CALLBACK findWanted(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if ((*search->wanted)(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// Asked of the window itself: for a window of another process, GetWindowTextW gives only the
// text the system keeps, never what an edit box holds once typed into.
std::wstring textOf(HWND window) {
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    // One character more than the length, for the null that WM_GETTEXT writes. Its result leaves
    // the null out, so the text "abc" is read into 4 characters and cut to 3.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

std::wstring classOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// GetFocus sees only the calling thread's own focus; this asks about any thread. The call fails
// unless cbSize is set.
HWND focusIn(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

HWND dialogOf(DWORD thread) {
    HWND found = nullptr;
    EnumThreadWindows(thread, findVisibleDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Each try stores what it found, so a wait that runs out returns null.
HWND waitForDialog(DWORD thread) {
    HWND dialog = nullptr;
    waitUntil([&] { return (dialog = dialogOf(thread)) != nullptr; });
    return dialog;
}

namespace {

// Packs a repeat count of 1 in the low bits and the scan code from bit 16. Enter, scan code 0x1C,
// gives 0x001C0001 going down and 0xC01C0001 going up.
LPARAM keyData(WPARAM key, bool up) {
    const auto scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), 0));
    // A key going up has its previous-state and transition bits (30 and 31) set.
    const auto upBits = static_cast<LPARAM>(0xC0000000U);
    return 1 | scan << 16 | (up ? upBits : 0);
}

}  // namespace

void click(HWND control) {
    // A client rectangle starts at 0,0, so half of right and bottom is the middle: 80 by 24 gives
    // 40,12.
    RECT client;
    GetClientRect(control, &client);
    const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(control, WM_LBUTTONUP, 0, middle);
}

// Characters are posted ready-made, without key presses, so Cyrillic can be typed whatever the
// keyboard layout.
void type(HWND control, std::wstring_view text) {
    for (const wchar_t character : text) {
        PostMessageW(control, WM_CHAR, character, 1);
    }
}

void pressKey(HWND control, WPARAM key) {
    PostMessageW(control, WM_KEYDOWN, key, keyData(key, false));
    PostMessageW(control, WM_KEYUP, key, keyData(key, true));
}

void holdCtrl(DWORD thread, bool held) {
    // Threads attached share one keyboard state: this thread's is the window's.
    AttachThreadInput(GetCurrentThreadId(), thread, TRUE);
    // The whole state is read first so that only the Ctrl entries change. The high bit, 0x80,
    // marks a key as down.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE state = held ? 0x80 : 0;
    keys[VK_CONTROL] = state;
    keys[VK_LCONTROL] = state;
    SetKeyboardState(keys);
    // The threads stay attached while Ctrl is held, since the shared state is what the window
    // reads.
    if (!held) {
        AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
    }
}

void pressAltEnter(HWND control) {
    // Bit 29 of a key message says that Alt is down.
    constexpr LPARAM kAltDown = LPARAM{1} << 29;
    PostMessageW(control, WM_SYSKEYDOWN, VK_RETURN, keyData(VK_RETURN, false) | kAltDown);
    PostMessageW(control, WM_SYSKEYUP, VK_RETURN, keyData(VK_RETURN, true) | kAltDown);
}

void pressAlt(HWND control, wchar_t letter) {
    constexpr LPARAM kAltDown = LPARAM{1} << 29;
    PostMessageW(control, WM_SYSCHAR, letter, 1 | kAltDown);
}

HWND findDescendant(HWND parent, const std::function<bool(HWND)>& wanted) {
    Search search{&wanted, nullptr};
    EnumChildWindows(parent, findWanted, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

Box readBox(HWND box) {
    Box seen;
    seen.title = textOf(box);
    GetWindowRect(box, &seen.place);
    // Used to visit every child: the callback never accepts one, so the walk does not stop early.
    // The first visible static that is not an icon gives the text.
    findDescendant(box, [&seen](HWND child) {
        if (classOf(child) != L"Static" || !IsWindowVisible(child)) {
            return false;
        }
        const auto style = GetWindowLongW(child, GWL_STYLE);
        // The type is a value in the low style bits, so it is masked out before comparing.
        if ((style & SS_TYPEMASK) == SS_ICON) {
            seen.hasIcon = seen.hasIcon || SendMessageW(child, STM_GETICON, 0, 0) != 0;
        } else if (seen.text.empty()) {
            seen.text = textOf(child);
        }
        return false;
    });
    return seen;
}

RECT workAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

}  // namespace user_input

namespace user_input {

namespace {

using AccessibleObjectFromWindowFunction = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);

// oleacc.dll is not among the DLLs that Windows loads from System32 alone, which are all that
// the build's programs import: it is loaded from System32 by its full name.
AccessibleObjectFromWindowFunction accessibleObjectFromWindow() {
    // Looked up once and kept. The library is never freed, so the pointer stays valid; it is null
    // if the library or the function is not found.
    static const auto function = [] {
        std::wstring folder(MAX_PATH, L'\0');
        folder.resize(GetSystemDirectoryW(folder.data(), MAX_PATH));
        HMODULE oleacc = LoadLibraryW((folder + L"\\oleacc.dll").c_str());
        const FARPROC address =
            oleacc != nullptr ? GetProcAddress(oleacc, "AccessibleObjectFromWindow") : nullptr;
        return reinterpret_cast<AccessibleObjectFromWindowFunction>(
            reinterpret_cast<void (*)()>(address));
    }();
    return function;
}

}  // namespace

std::string accessibleName(HWND control) {
    const auto fromWindow = accessibleObjectFromWindow();
    IAccessible* accessible = nullptr;
    if (fromWindow == nullptr ||
        FAILED(fromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                          reinterpret_cast<void**>(&accessible)))) {
        return "(no accessible object)";
    }
    // CHILDID_SELF asks for the name of the control itself, not of one of its parts.
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string found;
    // A control without a name gives an empty string, unlike the text returned above when there is
    // no accessible object.
    if (accessible->get_accName(self, &name) == S_OK && name != nullptr) {
        found = busdesk::support::toUtf8(name);
    }
    SysFreeString(name);
    accessible->Release();
    return found;
}

}  // namespace user_input
