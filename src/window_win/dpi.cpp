/*
 * Answers dpi and frame-size questions with the per-monitor functions of user32 where they exist,
 * and with the system-wide ones elsewhere. Each optional function is looked up once, at first use,
 * and kept in a static.
 */
#include "dpi.h"

#include "system_function.h"

namespace busdesk::win {

namespace {

// Functions of user32 that Windows 7 lacks.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

}  // namespace

int systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int dpiOfWindow(HWND window) {
    static const auto getDpiForWindow =
        loadedFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        // GetDpiForWindow returns 0 for an invalid window, which then gets the system's dpi.
        if (dpi != 0) {
            return static_cast<int>(dpi);
        }
    }
    return systemDpi();
}

SIZE outerSize(SIZE client, DWORD style, DWORD exStyle, int dpi) {
    static const auto adjustForDpi =
        loadedFunction<AdjustWindowRectExForDpiFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
    // The rectangle grows outwards from the client area, so left and top can turn negative. With
    // edges at -8 and 408 around a client 400 wide, the outer width is 416.
    RECT frame{0, 0, client.cx, client.cy};
    if (adjustForDpi != nullptr) {
        adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace busdesk::win
