// The floor for busdesk's start on Windows: the least window that still pays for the system's
// fonts, an empty window of the form's client size with one label of Cyrillic text in the
// form's face and pixel size, ending at its first paint. It carries busdesk's manifest, so both
// are the same kind of program (the system's current controls, per-monitor dpi).
#include <windows.h>

#include "first_paint_win.h"

using busdesk::bench::markStage;

namespace {

constexpr int kClientWidth = 668;
constexpr int kClientHeight = 510;
constexpr int kFontPixels = 11;
constexpr int kLeft = 191;  // the form's place on the screen
constexpr int kTop = 168;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int show) {
    markStage("static-init");
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BusdeskFloor";
    RegisterClassExW(&windowClass);

    constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    HWND window =
        CreateWindowExW(0, L"BusdeskFloor", L"Form1", kStyle, kLeft, kTop, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    HWND label = CreateWindowExW(0, L"STATIC", L"Поиск справочной информации",
                                 WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 8, 24,
                                 269, 20, window, nullptr, instance, nullptr);
    HFONT font = CreateFontW(-kFontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    markStage("form-made");

    busdesk::bench::endAtFirstPaint(window);
    ShowWindow(window, show);
    UpdateWindow(window);
    markStage("shown");
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
