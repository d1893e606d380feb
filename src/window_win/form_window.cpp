// The window's messages: each goes to the form's behaviour, the layout or the focus keeper.
#include "Unit1.h"

#include "form_window.h"

namespace form = busdesk::form;
using form::ControlId;

namespace busdesk::win {

void registerFormWindowClass(WNDPROC procedure) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, kFormWindowClass, &windowClass)) {
        return;
    }
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFormWindowClass;
    RegisterClassExW(&windowClass);
}

}  // namespace busdesk::win

LRESULT CALLBACK TForm1::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->Form1 = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->Form1 = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->handleMessage(message, wParam, lParam);
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
                if (const auto id = controls_.idOf(reinterpret_cast<HWND>(lParam))) {
                    press(*id);
                }
                return 0;
            }
            break;
        case WM_CTLCOLORSTATIC:
            if (const LRESULT brush =
                    labelColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))) {
                return brush;
            }
            break;
        case WM_SIZE:
            if (controls_.made()) {  // not while being made
                statusBar_.place(scaledForm_.dpi());
            }
            return 0;
        case WM_ACTIVATE:
            focus_.activated(Form1, wParam, control(ControlId::Edit1));
            return 0;
        case WM_SETFOCUS:
            focus_.restore(control(ControlId::Edit1));
            return 0;
        case WM_DPICHANGED: {
            applyDpi(LOWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(Form1, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(Form1, message, wParam, lParam);
}

// The labels in the form's colours on the button face; 0 for any other control.
LRESULT TForm1::labelColours(HDC dc, HWND label) const {
    const auto id = controls_.idOf(label);
    if (!id || form::control(*id).kind != form::Kind::Label) {
        return 0;
    }
    const form::Colour maroon = form::kMaroon;
    SetTextColor(dc, form::control(*id).font.maroon ? RGB(maroon.red, maroon.green, maroon.blue)
                                                    : GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}
