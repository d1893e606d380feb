/*
 * Creates the program's window and turns its messages into calls on the form's behaviour. The
 * constructor builds the hidden window, its controls and its scaled layout, then applies the
 * behaviour's starting state; show comes afterwards. Messages reach handleMessage through the
 * object pointer that windowProcedure stores in the window. Clicks and the keys handleKey takes
 * both end in press, whose outcome apply carries out. The remaining methods give the behaviour
 * access to texts, list, dialogs and files, converting between its narrow strings and Windows'
 * wide ones.
 */
#include "Unit1.h"

#include "dpi.h"
#include "file_dialogs.h"
#include "form/app_title.h"
#include "form/placement.h"
#include "form_window.h"
#include "wide_text.h"
#include "window_place.h"

namespace form = busdesk::form;
using busdesk::win::narrow;
using busdesk::win::scaled;
using busdesk::win::widen;
using form::ControlId;

namespace {

// Clipping the children keeps the form's background from being painted over its controls. The same
// two style values go to window creation and to both outerSize calls, and must agree or the client
// area comes out the wrong size.
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = 0;
// The timer that makes the status bar's tooltip once the form has painted.
constexpr UINT_PTR kTipTimer = 1;

std::wstring programFileName() {
    // Room for the longest path Windows handles. The returned length excludes the terminator, so
    // the resize cuts the string to the path itself; a failed call returns 0 and gives an empty
    // name.
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path;
}

}  // namespace

// The order matters: the class before the window, the window before its controls, and the controls
// before anything that scales them or sets their state.
TForm1::TForm1() {
    busdesk::win::registerFormWindowClass(&TForm1::windowProcedure);
    boxTitle_ = widen(form::applicationTitle(narrow(programFileName())));

    // Made at the form's place and unscaled size, then scaled for the monitor it lands on.
    const SIZE outer = busdesk::win::outerSize({form::kClientWidth, form::kClientHeight},
                                               kFormStyle, kFormExStyle, busdesk::form::kDesignDpi);
    // The returned handle is not needed: WM_NCCREATE arrives inside this call, and windowProcedure
    // then stores the handle in Form1 from the `this` passed as the last argument. Without
    // WS_VISIBLE the window stays hidden until show.
    CreateWindowExW(kFormExStyle, busdesk::win::kFormWindowClass, widen(form::kCaption).c_str(),
                    kFormStyle, form::kLeft, form::kTop, outer.cx, outer.cy, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
    controls_.make(Form1);
    statusBar_.attach(Form1, controls_[ControlId::StatusBar1]);

    // The dpi can be asked for now that the window exists on a monitor; the outer size is then
    // worked out again from the scaled client area.
    const int dpi = busdesk::win::dpiOfWindow(Form1);
    const SIZE size =
        busdesk::win::outerSize({scaled(form::kClientWidth, dpi), scaled(form::kClientHeight, dpi)},
                                kFormStyle, kFormExStyle, dpi);
    const form::Rect place = form::fitInside({form::kLeft, form::kTop, size.cx, size.cy},
                                             busdesk::win::workAreaAt({form::kLeft, form::kTop}));
    // Scaled before the window is resized, because the WM_SIZE that SetWindowPos can send places
    // the status bar by the dpi held in scaledForm_.
    applyDpi(dpi);
    SetWindowPos(Form1, nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    // Last, since the starting state is applied to controls that must already exist.
    apply(behaviour_.FormCreate());
}

TForm1::~TForm1() {
    // Form1 is null here if the window has already been closed, because WM_NCDESTROY clears it.
    // Otherwise the window goes now, while the members its last messages use are still alive.
    if (Form1 != nullptr) {
        DestroyWindow(Form1);
    }
}

void TForm1::show(int how) {
    ShowWindow(Form1, how);
    UpdateWindow(Form1);
    focus_.restore();
    // A timer's message comes only once no paint is waiting, so the tooltip, which nothing on
    // the screen shows until the pointer rests on its panel, is made after the first paint of
    // the form and every control instead of before it.
    SetTimer(Form1, kTipTimer, USER_TIMER_MINIMUM, nullptr);
}

// Ties the window to its object. The pointer travels in the creation parameters, is kept in the
// window's user data from WM_NCCREATE on, and is looked up there for each later message.
LRESULT CALLBACK TForm1::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->Form1 = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Windows sends WM_GETMINMAXINFO before WM_NCCREATE, when no object is attached yet, so such
    // messages get the default handling.
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // The last message a window receives. Clearing both links leaves neither side pointing at the
    // other, and tells the destructor there is nothing left to destroy.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->Form1 = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->handleMessage(message, wParam, lParam);
}

// Each message goes to the form's behaviour, the layout or the focus keeper.
LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // BN_CLICKED is 0, the same high word a menu command carries, so the non-zero lParam
            // is what shows that a control sent this.
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
                if (const auto id = controls_.idOf(reinterpret_cast<HWND>(lParam))) {
                    press(*id);
                }
                return 0;
            }
            break;
        case WM_CTLCOLORSTATIC:
            // A zero answer means the control is not one of the form's labels, and it keeps the
            // system's colours.
            if (const LRESULT brush = busdesk::win::labelColours(
                    controls_, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))) {
                return brush;
            }
            break;
        case WM_SIZE:
            if (controls_.made()) {  // not while being made
                statusBar_.place(scaledForm_.dpi());
            }
            return 0;
        case WM_TIMER:
            if (wParam == kTipTimer) {
                // A Windows timer repeats until killed; stopping it at the first tick makes the
                // tooltip once.
                KillTimer(Form1, kTipTimer);
                statusBar_.makeTip();
                return 0;
            }
            break;
        case WM_ACTIVATE:
            // Returning 0 without the default handling matters: DefWindowProcW would give the
            // keyboard focus to the form itself instead of a control.
            focus_.activated(Form1, wParam);
            return 0;
        case WM_SETFOCUS:
            focus_.restore();
            return 0;
        case WM_DPICHANGED: {
            // The new dpi is in the low word. Controls are rescaled first, then the window takes
            // the rectangle Windows suggests for the new monitor.
            applyDpi(LOWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(Form1, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_DESTROY:
            // Ends the event loop: the quit message makes GetMessageW return 0, and its 0 becomes
            // the exit code.
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(Form1, message, wParam, lParam);
}

void TForm1::applyDpi(int dpi) {
    scaledForm_.apply(controls_, dpi);
    statusBar_.setPanels(dpi);
    statusBar_.place(dpi);
}

// Keys that stand for a button go through press, just as a mouse click does, so both have the same
// effect.
bool TForm1::handleKey(MSG& message) {
    return busdesk::win::takeFormKey(Form1, controls_, message,
                                     [this](ControlId id) { press(id); });
}

void TForm1::press(ControlId id) {
    apply(behaviour_.click(id));
}

// Closing comes last because SendMessageW returns after WM_CLOSE has been handled: by default the
// window is destroyed by then and Form1 is null, so nothing after it may use the window.
void TForm1::apply(const form::Outcome& outcome) {
    if (outcome.focus) {
        focus_.moveTo(*outcome.focus);
    }
    statusBar_.setRecordsFileTip(outcome.recordsFileTip);
    if (outcome.closesWindow) {
        SendMessageW(Form1, WM_CLOSE, 0, 0);
    }
}

// The buffer has one unit more than the reported length, for the terminator, and is then cut to
// what was copied. For "abc" the length is 3, the buffer 4 and the result 3 units.
std::string TForm1::text(ControlId edit) const {
    HWND box = control(edit);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

void TForm1::setText(ControlId edit, const std::string& text) {
    SetWindowTextW(control(edit), widen(text).c_str());
}

void TForm1::clearList() {
    SendMessageW(control(ControlId::ListBox1), LB_RESETCONTENT, 0, 0);
}

void TForm1::addListLine(const std::string& line) {
    SendMessageW(control(ControlId::ListBox1), LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(widen(line).c_str()));
}

// An index outside the list makes LB_GETTEXTLEN answer LB_ERR, and the caller gets an empty
// string.
std::string TForm1::listLine(int index) const {
    HWND list = control(ControlId::ListBox1);
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) {
        return {};
    }
    std::wstring line(static_cast<std::size_t>(length) + 1, L'\0');
    line.resize(static_cast<std::size_t>(
        SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(line.data()))));
    return narrow(line);
}

void TForm1::setShown(ControlId id, bool shown) {
    ShowWindow(control(id), shown ? SW_SHOW : SW_HIDE);
}

std::optional<std::string> TForm1::showFileDialog(const form::FileDialogOffer& offer) {
    const auto typed = busdesk::win::showFileDialog(Form1, offer);
    // File names are taken strictly: a name with a broken UTF-16 unit has no UTF-8 the program
    // could open it by, and goes as a cancelled dialog rather than as another name.
    return typed ? busdesk::toUtf8(*typed, busdesk::Malformed::Refuse) : std::nullopt;
}

std::string TForm1::documentsFolder() const {
    return narrow(busdesk::win::documentsFolder());
}

bool TForm1::isFile(const std::string& name) const {
    // A name that is not valid UTF-8 counts as no file, rather than being altered into a name that
    // might belong to another one.
    const auto wide = busdesk::toUtf16(name, busdesk::Malformed::Refuse);
    if (!wide) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    // A folder exists too, so its attribute is tested as well: just an existing name that is not a
    // folder passes.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Owned by the form, the box keeps the form disabled until it is dismissed, and the call returns
// after that.
void TForm1::showMessage(const std::string& text) {
    MessageBoxW(Form1, widen(text).c_str(), boxTitle_.c_str(), MB_OK);
}

void TForm1::showError(const std::string& text) {
    MessageBoxW(Form1, widen(text).c_str(), boxTitle_.c_str(), MB_OK | MB_ICONERROR);
}
