#include "Unit1.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

#include "close_glyph.h"
#include "commands/enquiry_commands.h"
#include "dpi.h"
#include "file_dialogs.h"
#include "form/app_title.h"
#include "wide_text.h"
#include "window_place.h"

namespace form = busdesk::form;
using busdesk::win::narrow;
using busdesk::win::scaled;
using busdesk::win::widen;

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL, which dialog keys send
constexpr int kCloseGlyphSize = 16;
constexpr COLORREF kMaroon = RGB(128, 0, 0);
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = 0;
constexpr UINT_PTR kRecordsFilePanel = 2;  // the third, whose text stays empty

struct WindowKind {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

// Labels neither wrap nor take "&" as a mnemonic; every control clips its siblings so that the
// labels, lowest of all, never paint over a button.
WindowKind windowKind(form::Kind kind) {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    switch (kind) {
        case form::Kind::Label:
            return {L"STATIC", child | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
        case form::Kind::Edit:
            return {L"EDIT", child | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case form::Kind::Button:
        case form::Kind::CloseButton:
            return {L"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON, 0};
        case form::Kind::ListBox:
            return {L"LISTBOX", child | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                    WS_EX_CLIENTEDGE};
        case form::Kind::StatusBar:
            return {STATUSCLASSNAMEW, child | SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN, 0};
    }
    return {L"STATIC", child, 0};
}

// Focusable controls first, in their tab order, since the dialog keys follow the order in which
// controls were made; then the rest, top to bottom.
std::vector<std::size_t> creationOrder() {
    std::vector<std::size_t> order = form::tabOrder();
    const auto table = form::controls();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].tabOrder == form::kNoTabStop) {
            order.push_back(i);
        }
    }
    return order;
}

std::wstring programFileName() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path;
}

void registerWindowClass(WNDPROC procedure) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, kWindowClass, &windowClass)) {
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
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
}

}  // namespace

TForm1::TForm1() {
    registerWindowClass(&TForm1::windowProcedure);
    boxTitle_ = widen(form::applicationTitle(narrow(programFileName())));

    // Made at the form's place and 96-dpi size, then scaled for the monitor it lands on.
    const SIZE outer = busdesk::win::outerSize({form::kClientWidth, form::kClientHeight},
                                               kFormStyle, kFormExStyle, busdesk::win::kDesignDpi);
    CreateWindowExW(kFormExStyle, kWindowClass, widen(form::kCaption).c_str(), kFormStyle,
                    form::kLeft, form::kTop, outer.cx, outer.cy, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
    createControls();
    createRecordsFileTip();

    const int dpi = busdesk::win::dpiOfWindow(Form1);
    const SIZE size =
        busdesk::win::outerSize({scaled(form::kClientWidth, dpi), scaled(form::kClientHeight, dpi)},
                                kFormStyle, kFormExStyle, dpi);
    const POINT wanted{form::kLeft, form::kTop};
    const RECT place = busdesk::win::placeWindow(wanted, size, busdesk::win::workAreaAt(wanted));
    applyDpi(dpi);
    SetWindowPos(Form1, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);

    FormCreate();
}

// The status bar's third panel names the current records file in its tooltip.
void TForm1::createRecordsFileTip() {
    recordsFileTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Form1, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = control("StatusBar1");
    tool.uId = kRecordsFilePanel;
    std::wstring tip = widen(form::kNoRecordsFileTip);
    tool.lpszText = tip.data();
    SendMessageW(recordsFileTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm1::showRecordsFileTip() {
    const std::wstring text =
        widen(State.RecordsFile.isOpen() ? State.RecordsFileName : form::kNoRecordsFileTip);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = control("StatusBar1");
    tool.uId = kRecordsFilePanel;
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(recordsFileTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

TForm1::~TForm1() {
    if (Form1 != nullptr) {
        DestroyWindow(Form1);
    }
    deleteFonts();
    if (closeGlyph_ != nullptr) {
        DestroyIcon(closeGlyph_);
    }
}

void TForm1::show(int how) {
    ShowWindow(Form1, how);
    UpdateWindow(Form1);
    restoreFocus();
}

void TForm1::createControls() {
    const auto table = form::controls();
    controls_.assign(table.size(), nullptr);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const std::size_t i : creationOrder()) {
        const form::Control& entry = table[i];
        const WindowKind kind = windowKind(entry.kind);
        const auto id = static_cast<INT_PTR>(kFirstControlId + i);
        controls_[i] = CreateWindowExW(kind.exStyle, kind.className, widen(entry.caption).c_str(),
                                       kind.style, entry.left, entry.top, entry.width, entry.height,
                                       Form1, reinterpret_cast<HMENU>(id), instance, nullptr);
    }
    // The operator may type any length; the system's default stops at 32,767 characters.
    for (const form::Control& entry : table) {
        if (entry.kind == form::Kind::Edit) {
            SendMessageW(control(entry.name), EM_SETLIMITTEXT, 0, 0);
        }
    }
}

void TForm1::applyDpi(int dpi) {
    dpi_ = dpi;
    // The controls let go of the old fonts before these are deleted.
    std::vector<ScaledFont> oldFonts = std::move(fonts_);
    fonts_.clear();
    const auto table = form::controls();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const form::Control& entry = table[i];
        SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(entry.font)), TRUE);
        if (entry.kind != form::Kind::StatusBar) {
            SetWindowPos(controls_[i], nullptr, scaled(entry.left, dpi), scaled(entry.top, dpi),
                         scaled(entry.width, dpi), scaled(entry.height, dpi),
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    for (const ScaledFont& each : oldFonts) {
        DeleteObject(each.handle);
    }
    SendMessageW(control("ListBox1"), LB_SETITEMHEIGHT, 0,
                 MAKELPARAM(scaled(form::kListRowHeight, dpi), 0));

    HICON oldGlyph = closeGlyph_;
    closeGlyph_ = busdesk::win::makeCloseGlyph(scaled(kCloseGlyphSize, dpi));
    SendMessageW(control("BitBtn1"), BM_SETIMAGE, IMAGE_ICON,
                 reinterpret_cast<LPARAM>(closeGlyph_));
    if (oldGlyph != nullptr) {
        DestroyIcon(oldGlyph);
    }

    HWND statusBar = control("StatusBar1");
    std::vector<int> rightEdges;
    int right = 0;
    for (const form::StatusPanel& panel : form::statusPanels()) {
        right += panel.width;
        rightEdges.push_back(scaled(right, dpi));
    }
    SendMessageW(statusBar, SB_SETPARTS, rightEdges.size(),
                 reinterpret_cast<LPARAM>(rightEdges.data()));
    const auto panels = form::statusPanels();
    for (std::size_t part = 0; part < panels.size(); ++part) {
        SendMessageW(statusBar, SB_SETTEXTW, part,
                     reinterpret_cast<LPARAM>(widen(panels[part].text).c_str()));
    }
    placeStatusBar();
}

// The status bar alone follows the window's edges; every other control keeps its place.
void TForm1::placeStatusBar() {
    if (controls_.empty()) {
        return;  // sized while being made, before its controls exist
    }
    RECT client;
    GetClientRect(Form1, &client);
    const form::Control& entry = form::control("StatusBar1");
    const int height = scaled(entry.height, dpi_);
    HWND statusBar = control("StatusBar1");
    SetWindowPos(statusBar, nullptr, 0, client.bottom - height, client.right, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = statusBar;
    tool.uId = kRecordsFilePanel;
    SendMessageW(statusBar, SB_GETRECT, kRecordsFilePanel, reinterpret_cast<LPARAM>(&tool.rect));
    SendMessageW(recordsFileTip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

HFONT TForm1::fontFor(const form::Font& font) {
    for (const ScaledFont& each : fonts_) {
        if (each.font.pixels == font.pixels && each.font.bold == font.bold &&
            each.font.italic == font.italic) {
            return each.handle;
        }
    }
    HFONT handle = CreateFontW(-scaled(font.pixels, dpi_), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
                               font.italic, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                               widen(form::kFontFamily).c_str());
    fonts_.push_back({font, handle});
    return handle;
}

void TForm1::deleteFonts() {
    for (const ScaledFont& each : fonts_) {
        DeleteObject(each.handle);
    }
    fonts_.clear();
}

HWND TForm1::control(std::string_view name) const {
    const auto table = form::controls();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].name == name) {
            return controls_[i];
        }
    }
    return nullptr;
}

const form::Control* TForm1::entryOf(HWND window) const {
    const auto found = std::find(controls_.begin(), controls_.end(), window);
    if (window == nullptr || found == controls_.end()) {
        return nullptr;
    }
    return &form::controls()[static_cast<std::size_t>(found - controls_.begin())];
}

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
                buttonClicked(reinterpret_cast<HWND>(lParam));
                return 0;
            }
            break;
        case WM_CTLCOLORSTATIC: {
            const form::Control* entry = entryOf(reinterpret_cast<HWND>(lParam));
            if (entry != nullptr && entry->kind == form::Kind::Label) {
                auto* dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, entry->font.maroon ? kMaroon : GetSysColor(COLOR_WINDOWTEXT));
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            break;
        }
        case WM_SIZE:
            placeStatusBar();
            return 0;
        // A plain window forgets its focused control when a box or dialog takes over; keep it,
        // as a dialog does, so that the operator types on where they left off.
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focused = GetFocus();
                if (focused != nullptr && IsChild(Form1, focused)) {
                    focusedControl_ = focused;
                }
            } else if (HIWORD(wParam) == 0) {  // not while minimised
                restoreFocus();
            }
            return 0;
        case WM_SETFOCUS:
            restoreFocus();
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

void TForm1::restoreFocus() {
    if (focusedControl_ == nullptr || !IsWindow(focusedControl_) ||
        !IsWindowVisible(focusedControl_)) {
        focusedControl_ = control("Edit1");
    }
    SetFocus(focusedControl_);
}

void TForm1::buttonClicked(HWND button) {
    const form::Control* entry = entryOf(button);
    if (entry == nullptr) {
        return;
    }
    if (entry->name == "Button1") {
        Button1Click();
    } else if (entry->name == "Button2") {
        Button2Click();
    } else if (entry->name == "Button3") {
        Button3Click();
    } else if (entry->name == "Button4") {
        Button4Click();
    } else if (entry->name == "Button5") {
        Button5Click();
    } else if (entry->kind == form::Kind::CloseButton) {
        SendMessageW(Form1, WM_CLOSE, 0, 0);
    }
}

bool TForm1::handleKey(MSG& message) {
    if (Form1 == nullptr) {
        return false;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
        (message.hwnd == Form1 || IsChild(Form1, message.hwnd))) {
        // Pressed without taking the focus, so that a refused trip leaves it where it was.
        if (HWND button = enterTarget(message.hwnd)) {
            buttonClicked(button);
        }
        return true;
    }
    return IsDialogMessageW(Form1, &message) != FALSE;
}

// Enter on a push button presses it; in the five trip fields it presses "Записать" while that
// is shown; in the two search fields it presses "Обработать данные".
HWND TForm1::enterTarget(HWND focused) const {
    const form::Control* entry = entryOf(focused);
    if (entry == nullptr) {
        return nullptr;
    }
    if (entry->kind == form::Kind::Button || entry->kind == form::Kind::CloseButton) {
        return focused;
    }
    if (focused == edit(busdesk::Field::Edit6) || focused == edit(busdesk::Field::Edit7)) {
        return control("Button4");
    }
    if (entry->kind == form::Kind::Edit) {
        HWND addButton = control("Button1");
        return IsWindowVisible(addButton) ? addButton : nullptr;
    }
    return nullptr;
}

void TForm1::FormCreate() {
    busdesk::runCommand(*this, State, busdesk::startUp);
    showRecordsFileTip();
}

void TForm1::Button1Click() {
    const auto tripsBefore = State.TripCount;
    // The next trip is typed at once; a refused or failed one leaves the focus where it was.
    if (busdesk::runCommand(*this, State, busdesk::addTrip) && State.TripCount > tripsBefore) {
        SetFocus(edit(busdesk::Field::Edit1));
    }
}

void TForm1::Button2Click() {
    busdesk::runCommand(*this, State, busdesk::createRecordsFile);
    showRecordsFileTip();
}

void TForm1::Button3Click() {
    busdesk::runCommand(*this, State, busdesk::openRecordsFile);
    showRecordsFileTip();
}

void TForm1::Button4Click() {
    busdesk::runCommand(*this, State, busdesk::searchRoutes);
}

void TForm1::Button5Click() {
    busdesk::runCommand(*this, State, busdesk::saveResults);
}

HWND TForm1::edit(busdesk::Field field) const {
    static constexpr std::array<std::string_view, 7> kNames = {"Edit1", "Edit2", "Edit3", "Edit4",
                                                               "Edit5", "Edit6", "Edit7"};
    return control(kNames[static_cast<std::size_t>(field)]);
}

std::string TForm1::fieldText(busdesk::Field field) const {
    HWND box = edit(field);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

void TForm1::setFieldText(busdesk::Field field, const std::string& text) {
    SetWindowTextW(edit(field), widen(text).c_str());
}

void TForm1::clearList() {
    SendMessageW(control("ListBox1"), LB_RESETCONTENT, 0, 0);
}

void TForm1::addListLine(const std::string& line) {
    SendMessageW(control("ListBox1"), LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(widen(line).c_str()));
}

std::string TForm1::listLine(int index) const {
    HWND list = control("ListBox1");
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) {
        return {};
    }
    std::wstring line(static_cast<std::size_t>(length) + 1, L'\0');
    line.resize(static_cast<std::size_t>(
        SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(line.data()))));
    return narrow(line);
}

void TForm1::setAddButtonVisible(bool visible) {
    ShowWindow(control("Button1"), visible ? SW_SHOW : SW_HIDE);
}

std::optional<std::string> TForm1::askRecordsFileName(busdesk::RecordsDialog dialog) {
    // Create never offers a name, so that one Enter cannot empty the file last opened.
    const bool create = dialog == busdesk::RecordsDialog::Create;
    std::wstring name = create ? std::wstring() : recordsFileName_;
    const std::wstring title = create ? widen(form::kCreateTitle) : std::wstring();
    if (!busdesk::win::askFileName(Form1, busdesk::win::FileDialogKind::Open, form::openDialog(),
                                   title, name)) {
        return std::nullopt;
    }
    recordsFileName_ = name;
    return narrow(name);
}

std::optional<std::string> TForm1::askResultsFileName() {
    if (!busdesk::win::askFileName(Form1, busdesk::win::FileDialogKind::Save, form::saveDialog(),
                                   std::wstring(), resultsFileName_)) {
        return std::nullopt;
    }
    return narrow(resultsFileName_);
}

void TForm1::showMessage(const std::string& text) {
    MessageBoxW(Form1, widen(text).c_str(), boxTitle_.c_str(), MB_OK);
}

void TForm1::showError(const std::string& text) {
    MessageBoxW(Form1, widen(text).c_str(), boxTitle_.c_str(), MB_OK | MB_ICONERROR);
}
