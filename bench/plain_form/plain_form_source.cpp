// Build tool: writes the plain form, the start-up floor that makes busdesk's form the plainest
// way, one control after another in main (Qt) or wWinMain (the Windows API), with no table, no
// core and no window interface in the program it writes. Its controls, captions, fonts, places
// and start-up state come from the form's table and from FormCreate here, at build time, so that
// the floor cannot drift from the form.
// Usage: plain_form_source qt|windows OUT.cpp
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "form/enquiry_form.h"
#include "form/form_table.h"
#include "form/form_view.h"

namespace form = busdesk::form;
using form::ControlId;

namespace {

// What FormCreate leaves on the window: the edit boxes' texts, what it hides, the focus.
class StartState : public form::FormView {
  public:
    // Holds only what setText was given. A control with no entry keeps its table caption, while an
    // entry holding an empty string blanks it, so absence and emptiness must stay distinct.
    std::map<ControlId, std::string> texts;
    // A control not in the set is shown. Both writers ask only whether an id is contained here.
    std::set<ControlId> hidden;
    std::string refusal;  // a box FormCreate showed, which a start never does

    void clearList() override {}
    // The writers produce no list lines, so a line added at start could not reach the plain form.
    // It is kept as a refusal instead, and startOfForm then gives up.
    void addListLine(const std::string& line) override { refusal = "a list line: " + line; }
    std::string listLine(int /*index*/) const override { return {}; }
    // The call returns as if the box had been closed, and FormCreate runs on to its end. The
    // refusal is looked at only afterwards, and a later box replaces the text of an earlier one.
    void showMessage(const std::string& text) override { refusal = text; }
    void showError(const std::string& text) override { refusal = text; }

  protected:
    // Reads back what FormCreate itself has set so far, and otherwise the table's caption, so code
    // that reads a box before writing to it sees its initial text.
    std::string text(ControlId edit) const override {
        const auto found = texts.find(edit);
        return found != texts.end() ? found->second : std::string(form::control(edit).caption);
    }
    void setText(ControlId edit, const std::string& text) override { texts[edit] = text; }
    // The last call for a control decides: hiding and then showing it leaves no entry, and showing
    // one that was never hidden changes nothing.
    void setShown(ControlId control, bool shown) override {
        if (shown) {
            hidden.erase(control);
        } else {
            hidden.insert(control);
        }
    }
    // Nobody can answer a dialog during a build, so no file is ever chosen. The two answers below
    // are fixed as well, which keeps the written source independent of the disk of the machine
    // that builds it.
    std::optional<std::string> showFileDialog(const form::FileDialogOffer& /*offer*/) override {
        return std::nullopt;
    }
    bool isFile(const std::string& /*name*/) const override { return false; }
    std::string documentsFolder() const override { return {}; }
};

struct Start {
    std::map<ControlId, std::string> texts;
    std::set<ControlId> hidden;
    // Not optional, since startOfForm refuses a start without a focus. The writers can therefore
    // name this control's variable without checking.
    ControlId focus;
};

// Runs the real FormCreate against the recording view, so the start-up rules are not repeated
// here. An empty result means that nothing may be written, and main turns it into exit code 1.
std::optional<Start> startOfForm() {
    StartState view;
    form::EnquiryForm behaviour(view);
    const form::Outcome outcome = behaviour.FormCreate();
    // Both conditions must hold before anything is copied: no box or list line was recorded, and a
    // control was given the focus. If only the focus is missing, the printed reason is empty.
    if (!view.refusal.empty() || !outcome.focus) {
        std::fprintf(stderr, "plain_form_source: FormCreate did not start cleanly: %s\n",
                     view.refusal.c_str());
        return std::nullopt;
    }
    // The texts and ids are copied, so the result outlives the view and the form, which end with
    // this function.
    return Start{view.texts, view.hidden, *outcome.focus};
}

// A C++ string literal's body: the UTF-8 as it is, quotes and backslashes escaped.
std::string literal(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // For example, a"b\c becomes a\"b\\c. Working byte by byte is right for UTF-8, because
        // every byte of a multi-byte character is 0x80 or above and cannot equal either of these
        // two. Line breaks are not escaped, so a text must not hold one.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string variableOf(ControlId id) {
    std::string name(form::nameOf(id));
    // Needs a name that starts with a capital from A to Z: Edit6 becomes edit6. Declarations and
    // later uses both go through this function, so they always agree. A result must not equal a
    // name the written program already uses, such as window or maroon.
    name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
}

std::string shownText(const form::Control& entry, const Start& start) {
    // Looks for an entry, not for a non-empty text, so a box that FormCreate emptied is written
    // empty and does not get its caption back.
    const auto found = start.texts.find(entry.id);
    return found != start.texts.end() ? found->second : std::string(entry.caption);
}

bool isDefault(const form::Font& font) {
    // The size compared here is the one writeQt gives to the application's font. Widgets inherit
    // that font, so a control that passes this test needs no font lines of its own.
    return font.pixels == form::kFontPixels && !font.bold && !font.italic && !font.maroon;
}

// ---- Qt -------------------------------------------------------------------------------------

const char* qtClass(form::Kind kind) {
    switch (kind) {
        case form::Kind::Label:
            return "QLabel";
        case form::Kind::Edit:
            return "QLineEdit";
        case form::Kind::Button:
        case form::Kind::CloseButton:
            return "QPushButton";
        case form::Kind::ListBox:
            return "QListWidget";
        case form::Kind::StatusBar:
            return "QStatusBar";
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // checks switches over enums can warn when a new kind is left out.
    return "QWidget";
}

// Writes one widget from its creation to its hiding. The lines rely on names that writeQt has
// declared earlier in the same main: window, and maroon for coloured labels.
void writeQtControl(std::ostream& out, const form::Control& entry, const Start& start) {
    const std::string v = variableOf(entry.id);
    out << "    auto* " << v << " = new " << qtClass(entry.kind) << "(&window);\n";
    out << "    " << v << "->setGeometry(" << entry.left << ", " << entry.top << ", " << entry.width
        << ", " << entry.height << ");\n";
    if (!isDefault(entry.font)) {
        // The written braces give each control its own scope, so the name font can be used again
        // for the next one. Starting from the widget's current font means that only the differing
        // properties have to be set.
        out << "    {\n        QFont font = " << v << "->font();\n";
        if (entry.font.pixels != form::kFontPixels) {
            out << "        font.setPixelSize(" << entry.font.pixels << ");\n";
        }
        if (entry.font.bold) {
            out << "        font.setBold(true);\n";
        }
        if (entry.font.italic) {
            out << "        font.setItalic(true);\n";
        }
        out << "        " << v << "->setFont(font);\n    }\n";
    }
    if (entry.font.maroon) {
        out << "    " << v << "->setPalette(maroon);\n";
    }
    if (!entry.accessibleName.empty()) {
        out << "    " << v << "->setAccessibleName(QStringLiteral(\""
            << literal(entry.accessibleName) << "\"));\n";
    }
    const std::string text = shownText(entry, start);
    switch (entry.kind) {
        case form::Kind::Label:
            // By default a QLabel guesses whether its text is rich text, and a caption that looks
            // like markup would be rendered as such. Plain text shows it as it stands.
            out << "    " << v << "->setTextFormat(Qt::PlainText);\n";
            out << "    " << v << "->setText(QStringLiteral(\"" << literal(text) << "\"));\n";
            break;
        case form::Kind::Edit:
            // A new QLineEdit is already empty, so an empty text needs no call.
            if (!text.empty()) {
                out << "    " << v << "->setText(QStringLiteral(\"" << literal(text) << "\"));\n";
            }
            break;
        case form::Kind::Button:
        case form::Kind::CloseButton:
            // Qt turns this on by itself only for buttons inside a QDialog, and these sit in a
            // plain QWidget.
            out << "    " << v << "->setAutoDefault(true);\n";
            out << "    " << v << "->setText(QStringLiteral(\"" << literal(text) << "\"));\n";
            if (entry.kind == form::Kind::CloseButton) {
                out << "    " << v << "->setIcon(closeGlyph());\n";
                out << "    QObject::connect(" << v
                    << ", &QPushButton::clicked, &window, &QWidget::close);\n";
            }
            break;
        case form::Kind::ListBox:
            out << "    " << v << "->setSelectionMode(QAbstractItemView::SingleSelection);\n";
            // Lets the list take one row's size for all of them and not measure each item.
            out << "    " << v << "->setUniformItemSizes(true);\n";
            break;
        case form::Kind::StatusBar:
            for (const form::StatusPanel& panel : form::statusPanels()) {
                // Each panel gets its own scope, because every one of them is named panel in the
                // written code. The status bar adds widgets from left to right, so the table's
                // order is the order on screen.
                out << "    {\n        auto* panel = new QLabel(QStringLiteral(\""
                    << literal(panel.text) << "\"), " << v << ");\n";
                out << "        panel->setTextFormat(Qt::PlainText);\n";
                out << "        panel->setFixedWidth(" << panel.width << ");\n";
                out << "        " << v << "->addWidget(panel);\n    }\n";
            }
            break;
    }
    if (start.hidden.contains(entry.id)) {
        // An explicit hide is needed: showing a window also shows its children, except those that
        // were hidden explicitly.
        out << "    " << v << "->hide();\n";
    }
}

// The order of the parts matters: the application and its font come before any widget, the widgets
// before the tab order and focus that name them, and the event loop last.
void writeQt(std::ostream& out, const Start& start) {
    // A raw string ends at the first closing bracket directly followed by a double quote, so that
    // pair must not occur inside the fixed text. Anything that depends on the table is written
    // between such strings.
    out << R"(// Written by plain_form_source from the form's table at build time: busdesk's form made
// the plainest way, one widget after another, ending at its first paint.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

#include <cmath>

#include "first_paint.h"

namespace {

QPainterPath taperedStroke(QPointF from, QPointF to, qreal width0, qreal width1) {
    const QPointF along = to - from;
    const qreal length = std::hypot(along.x(), along.y());
    const QPointF across(-along.y() / length, along.x() / length);
    QPainterPath path;
    path.moveTo(from + across * (width0 / 2));
    path.lineTo(to + across * (width1 / 2));
    path.lineTo(to - across * (width1 / 2));
    path.lineTo(from - across * (width0 / 2));
    path.closeSubpath();
    return path;
}

// The close glyph as busdesk draws it, at the buttons' icon size.
QIcon closeGlyph() {
    constexpr int kSize = 16;
    QPixmap drawn(kSize, kSize);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kSize, kSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(QRectF(0.3, 0.82, 0.45, 0.08));
    painter.setBrush(QColor(0x1a, 0x1a, 0x1a));
    painter.drawPath(taperedStroke({0.25, 0.15}, {0.8, 0.8}, 0.05, 0.16));
    painter.drawPath(taperedStroke({0.72, 0.15}, {0.1, 0.85}, 0.14, 0.06));
    painter.end();
    return QIcon(drawn);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
)";
    // The test for the font family is written into the program and not made here, since the fonts
    // that count are those of the machine that runs it.
    out << "    QFont formFont(QFontDatabase::hasFamily(QStringLiteral(\""
        << literal(form::kFontFamily) << "\")) ? QStringLiteral(\"" << literal(form::kFontFamily)
        << "\") : QStringLiteral(\"Carlito\"));\n";
    out << "    formFont.setPixelSize(" << form::kFontPixels << ");\n";
    out << "    QApplication::setFont(formFont);\n\n";
    out << "    QWidget window;\n";
    out << "    window.setWindowTitle(QStringLiteral(\"" << literal(form::kCaption) << "\"));\n";
    out << "    window.move(" << form::kLeft << ", " << form::kTop << ");\n";
    out << "    window.resize(" << form::kClientWidth << ", " << form::kClientHeight << ");\n";
    // Starts from the window's own palette and changes only WindowText, the role a QLabel draws
    // its text with, so all other colours stay as they are.
    out << "    QPalette maroon = window.palette();\n";
    out << "    maroon.setColor(QPalette::WindowText, QColor(" << form::kMaroon.red << ", "
        << form::kMaroon.green << ", " << form::kMaroon.blue << "));\n\n";
    for (const form::Control& entry : form::controls()) {
        writeQtControl(out, entry, start);
        out << "\n";
    }
    const auto stops = form::tabOrder();
    // Links neighbours into a chain: stops a, b and c give (a, b) and then (b, c), and Qt needs
    // the pairs in that order. Starting at 1 writes nothing for an empty list or a single stop.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        out << "    QWidget::setTabOrder(" << variableOf(stops[i - 1]) << ", "
            << variableOf(stops[i]) << ");\n";
    }
    out << "    " << variableOf(start.focus) << "->setFocus();\n";
    out << "    return execUntilFirstPaint(window);\n}\n";
}

// ---- Windows --------------------------------------------------------------------------------

struct WinKind {
    // These fields are pieces of C++ source and not values. This one carries its own L and quotes
    // when it is a literal, because the status bar's class is a macro name that must be pasted
    // without them.
    const char* className;
    const char* style;
    // An argument of its own in the written call, so a kind with no extended style needs "0" and
    // not an empty string.
    const char* exStyle;
};

WinKind winKind(form::Kind kind) {
    switch (kind) {
        case form::Kind::Label:
            // SS_NOPREFIX shows an ampersand as a character; without it, Windows would drop it and
            // underline the next letter.
            return {"L\"STATIC\"", "SS_LEFTNOWORDWRAP | SS_NOPREFIX", "0"};
        case form::Kind::Edit:
            return {"L\"EDIT\"", "WS_TABSTOP | ES_AUTOHSCROLL", "WS_EX_CLIENTEDGE"};
        case form::Kind::Button:
        case form::Kind::CloseButton:
            return {"L\"BUTTON\"", "WS_TABSTOP | BS_PUSHBUTTON", "0"};
        case form::Kind::ListBox:
            // LBS_NOINTEGRALHEIGHT keeps the height the table gives. Otherwise Windows would
            // shrink the box to a whole number of rows.
            return {"L\"LISTBOX\"", "WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT",
                    "WS_EX_CLIENTEDGE"};
        case form::Kind::StatusBar:
            // CCS_NORESIZE and CCS_NOPARENTALIGN keep the bar at the table's place and size, where
            // it would otherwise fit itself to the parent's edge.
            return {"STATUSCLASSNAMEW", "SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN", "0"};
    }
    return {"L\"STATIC\"", "0", "0"};
}

// The fonts of the form, each made once, by a variable's name.
std::string fontVariable(const form::Font& font) {
    // A bold font of 16 pixels gives font16Bold. Maroon is left out on purpose: a Windows font has
    // no colour, so fonts that differ only in it share one handle.
    std::ostringstream name;
    name << "font" << font.pixels << (font.bold ? "Bold" : "") << (font.italic ? "Italic" : "");
    return name.str();
}

// Writes the creation of one control and the messages that finish it. The font it names must
// already be declared, which is why writeWindows writes all fonts first.
void writeWindowsControl(std::ostream& out, const form::Control& entry, const Start& start) {
    const std::string v = variableOf(entry.id);
    const WinKind kind = winKind(entry.kind);
    // Brings its own separator, so the chain of flags stays valid when it is empty. Showing the
    // parent does not make a child without WS_VISIBLE appear.
    const std::string visible = start.hidden.contains(entry.id) ? "" : " | WS_VISIBLE";
    // A list box does not draw its window text, so that text can carry the accessible name.
    const std::string text = entry.kind == form::Kind::ListBox ? std::string(entry.accessibleName)
                                                               : shownText(entry, start);
    // The text is UTF-8 inside a wide literal, so the compiler that builds the written source has
    // to read it as UTF-8.
    out << "    HWND " << v << " = CreateWindowExW(" << kind.exStyle << ", " << kind.className
        << ", L\"" << literal(text) << "\",\n        WS_CHILD" << visible << " | WS_CLIPSIBLINGS | "
        << kind.style << ", " << entry.left << ", " << entry.top << ", " << entry.width << ", "
        << entry.height << ", window, nullptr, instance, nullptr);\n";
    out << "    SendMessageW(" << v << ", WM_SETFONT, reinterpret_cast<WPARAM>("
        << fontVariable(entry.font) << "), FALSE);\n";
    switch (entry.kind) {
        case form::Kind::Label:
            if (entry.font.maroon) {
                // A static control has no text colour setting. It asks its parent through
                // WM_CTLCOLORSTATIC, and the written window procedure looks the handle up in this
                // list.
                out << "    maroonLabels.push_back(" << v << ");\n";
            }
            break;
        case form::Kind::Edit:
            out << "    SendMessageW(" << v << ", EM_SETLIMITTEXT, " << form::kEditLimit
                << ", 0);\n";
            break;
        case form::Kind::CloseButton:
            out << "    SendMessageW(" << v
                << ", BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(closeGlyph(16)));\n";
            break;
        case form::Kind::ListBox:
            out << "    SendMessageW(" << v << ", LB_SETITEMHEIGHT, 0, MAKELPARAM("
                << form::kListRowHeight << ", 0));\n";
            break;
        case form::Kind::StatusBar: {
            out << "    {\n        int rightEdges[] = {";
            // SB_SETPARTS takes the right edge of each part and not its width, so the widths are
            // summed: 100, 50 and 80 would give 100, 150, 230.
            int right = 0;
            const char* comma = "";
            for (const form::StatusPanel& panel : form::statusPanels()) {
                right += panel.width;
                out << comma << right;
                comma = ", ";
            }
            // The 3 is the number of edges the message reads from the array, so it has to match
            // the number of panels in the table.
            out << "};\n        SendMessageW(" << v
                << ", SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rightEdges));\n";
            // Parts are numbered from 0 in the same order as the edges above. They have to exist
            // before their texts are sent.
            std::size_t part = 0;
            for (const form::StatusPanel& panel : form::statusPanels()) {
                out << "        SendMessageW(" << v << ", SB_SETTEXTW, " << part++
                    << ", reinterpret_cast<LPARAM>(L\"" << literal(panel.text) << "\"));\n";
            }
            out << "    }\n";
            break;
        }
        case form::Kind::Button:
            break;
    }
    if (entry.id == start.focus) {
        // The fixed text at the end of the program calls SetFocus(focus), so this name must be
        // declared exactly once. That holds as long as the focused control occurs once in the
        // order of creation.
        out << "    HWND focus = " << v << ";\n";
    }
}

// Writes the window procedure and helpers, then the window, the fonts, the controls and the
// message loop. Fixed text is interrupted wherever a value from the table belongs.
void writeWindows(std::ostream& out, const Start& start) {
    out << R"(// Written by plain_form_source from the form's table at build time: busdesk's form made
// the plainest way, one CreateWindowExW after another, ending at its first paint.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <vector>

#include "first_paint_win.h"

using busdesk::bench::markStage;

namespace {

std::vector<HWND> maroonLabels;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CTLCOLORSTATIC: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            bool maroon = false;
            for (HWND label : maroonLabels) {
                maroon = maroon || label == reinterpret_cast<HWND>(lParam);
            }
)";
    out << "            SetTextColor(dc, maroon ? RGB(" << form::kMaroon.red << ", "
        << form::kMaroon.green << ", " << form::kMaroon.blue
        << ") : GetSysColor(COLOR_WINDOWTEXT));\n";
    // The glyph is drawn white on black with grey smoothing, so a pixel's low byte is its
    // coverage. That byte becomes the opacity and the button text colour replaces the rest: with
    // black ink, 0x00808080 turns into 0x80000000. GdiFlush has to come first, since GDI may still
    // hold back drawing when the bits are read directly.
    out << R"(            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The close glyph as busdesk draws it: Marlett's cross, its coverage made the opacity.
HICON closeGlyph(int size) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size;
    format.bmiHeader.biHeight = -size;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, colour);
    HFONT marlett = CreateFontW(-size, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                DEFAULT_PITCH, L"Marlett");
    HGDIOBJ oldFont = SelectObject(dc, marlett);
    RECT box{0, 0, size, size};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, L"r", 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    GdiFlush();
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(marlett);
    DeleteDC(dc);
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    auto* pixel = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < size * size; ++i) {
        pixel[i] = (pixel[i] & 0xFF) << 24 | std::uint32_t{GetRValue(ink)} << 16 |
                   std::uint32_t{GetGValue(ink)} << 8 | GetBValue(ink);
    }
    ICONINFO parts{};
    parts.fIcon = TRUE;
    parts.hbmColor = colour;
    parts.hbmMask = mask;
    HICON glyph = CreateIconIndirect(&parts);
    DeleteObject(colour);
    DeleteObject(mask);
    return glyph;
}

HFONT makeFont(int pixels, bool bold, bool italic) {
    return CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE,
                       RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
)";
    // Ends makeFont. Its negative height asks for the height of the characters without the
    // internal leading, which is what a font size in pixels means.
    out << "                       DEFAULT_PITCH | FF_SWISS, L\"" << literal(form::kFontFamily)
        << "\");\n}\n\n}  // namespace\n\n";
    // The common controls are initialised before any control is made, because the status bar's
    // window class does not exist until then. The 1 added to COLOR_BTNFACE is how a window class
    // tells a system colour from a brush handle.
    out << R"(int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int show) {
    markStage("static-init");
    const INITCOMMONCONTROLSEX commonControls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&commonControls);
    markStage("common-controls");

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BusdeskPlainForm";
    RegisterClassExW(&windowClass);
    constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
)";
    // The table gives the client area, while CreateWindowExW takes the outer size. The adjusted
    // rectangle grows on both sides, so its left edge turns negative: with borders of 8, a client
    // width of 400 becomes 408 - (-8) = 416.
    out << "    RECT frame{0, 0, " << form::kClientWidth << ", " << form::kClientHeight << "};\n";
    out << "    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);\n";
    out << "    HWND window = CreateWindowExW(0, L\"BusdeskPlainForm\", L\""
        << literal(form::kCaption) << "\", kStyle, " << form::kLeft << ", " << form::kTop
        << ",\n        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, "
           "instance, nullptr);\n";
    std::set<std::string> fonts;
    for (const form::Control& entry : form::controls()) {
        const std::string name = fontVariable(entry.font);
        // The insertion succeeds only for the first control with a given font, so each variable is
        // declared once however many controls share it.
        if (fonts.insert(name).second) {
            out << "    HFONT " << name << " = makeFont(" << entry.font.pixels << ", "
                << (entry.font.bold ? "true" : "false") << ", "
                << (entry.font.italic ? "true" : "false") << ");\n";
        }
    }
    out << "\n";
    // In the form's order of making, which the dialog keys and screen readers follow.
    for (const ControlId id : form::creationOrder()) {
        writeWindowsControl(out, form::control(id), start);
        out << "\n";
    }
    // endAtFirstPaint is called before the window is shown because UpdateWindow has the first
    // WM_PAINT handled at once. IsDialogMessageW provides the Tab key between controls. Comparing
    // with > 0 ends the loop both on WM_QUIT and on the -1 that GetMessageW returns for an error.
    out << R"(    markStage("form-made");

    busdesk::bench::endAtFirstPaint(window);
    ShowWindow(window, show);
    UpdateWindow(window);
    SetFocus(focus);
    markStage("shown");
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
)";
}

}  // namespace

// Exit code 2 means wrong arguments and 1 that the start or the writing failed, so a build step
// can stop on either.
int main(int argc, char* argv[]) {
    // A wrong number of arguments becomes an empty word, which the next test refuses just like an
    // unknown system. argv[2] is therefore present whenever it is used below.
    const std::string_view system = argc == 3 ? argv[1] : "";
    if (system != "qt" && system != "windows") {
        std::fprintf(stderr, "Usage: %s qt|windows OUT.cpp\n", argv[0]);
        return 2;
    }
    const std::optional<Start> start = startOfForm();
    if (!start) {
        return 1;
    }
    // The whole text is built in memory first, so the output file is opened, and an older one
    // emptied, only once the source is complete.
    std::ostringstream source;
    if (system == "qt") {
        writeQt(source, *start);
    } else {
        writeWindows(source, *start);
    }
    // Binary mode keeps line ends as they were written, so the same form gives the same bytes on
    // Windows and elsewhere.
    std::ofstream out(argv[2], std::ios::binary);
    out << source.str();
    return out.good() ? 0 : 1;
}
