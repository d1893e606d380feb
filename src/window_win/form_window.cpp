/*
 * Registers the window class the form is created from and supplies the colours its labels are
 * painted with. Both use the button face colour, so that labels blend into the form.
 */
#include "form_window.h"

namespace busdesk::win {

void registerFormWindowClass(WNDPROC procedure) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    // Success means the class already exists in this program; registering it again would fail.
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
    // Windows expects a system colour index plus one here, so that index 0 is not mistaken for no
    // brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFormWindowClass;
    RegisterClassExW(&windowClass);
}

LRESULT labelColours(const FormControls& controls, HDC dc, HWND label) {
    const auto id = controls.idOf(label);
    // Read-only and disabled edit boxes send the same message, so the control's kind is checked
    // too.
    if (!id || form::control(*id).kind != form::Kind::Label) {
        return 0;
    }
    const form::Colour maroon = form::kMaroon;
    SetTextColor(dc, form::control(*id).font.maroon ? RGB(maroon.red, maroon.green, maroon.blue)
                                                    : GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // A system brush, owned by Windows and not to be deleted.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace busdesk::win
