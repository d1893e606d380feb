#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The main window's form: every control with its place, caption, font and tab stop, the
// status bar's panels and the two file dialogs. Plain data, no toolkit: the Qt window and the
// Windows window both build themselves from it. Places are in pixels at kDesignDpi, within the
// window's client area; texts are UTF-8.
namespace busdesk::form {

// The screen the form is laid out for: 96 pixels to the inch.
inline constexpr int kDesignDpi = 96;

inline constexpr std::string_view kCaption = "Form1";
inline constexpr int kLeft = 191;  // on the screen, when the whole window fits there
inline constexpr int kTop = 168;
inline constexpr int kOuterWidth = 676;
inline constexpr int kOuterHeight = 544;
inline constexpr int kClientWidth = 668;
inline constexpr int kClientHeight = 510;

inline constexpr std::string_view kFontFamily = "MS Sans Serif";
inline constexpr int kFontPixels = 11;

enum class Kind { Label, Edit, Button, CloseButton, ListBox, StatusBar };

// Every control of the form, in the table's order, named as on the form. One list for the
// typed identifiers and their names, so that the two cannot disagree.
#define BUSDESK_FORM_CONTROLS(X) \
    X(Label2)                    \
    X(Label1)                    \
    X(Label3)                    \
    X(Edit1)                     \
    X(Label4)                    \
    X(Edit2)                     \
    X(Label5)                    \
    X(Edit3)                     \
    X(Label6)                    \
    X(Edit4)                     \
    X(Label7)                    \
    X(Edit5)                     \
    X(Button2)                   \
    X(Button1)                   \
    X(Button3)                   \
    X(Label8)                    \
    X(Label11)                   \
    X(Label9)                    \
    X(Edit6)                     \
    X(Edit7)                     \
    X(Label10)                   \
    X(Label13)                   \
    X(Button4)                   \
    X(Button5)                   \
    X(Label12)                   \
    X(ListBox1)                  \
    X(BitBtn1)                   \
    X(StatusBar1)

// A control of the form: a misspelt control does not compile.
enum class ControlId {
#define BUSDESK_CONTROL_ID(name) name,
    BUSDESK_FORM_CONTROLS(BUSDESK_CONTROL_ID)
#undef BUSDESK_CONTROL_ID
};
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(ControlId::StatusBar1) + 1;

inline constexpr std::size_t indexOf(ControlId id) {
    return static_cast<std::size_t>(id);
}

// "Edit1" for ControlId::Edit1.
constexpr std::string_view nameOf(ControlId id) {
    constexpr std::string_view kNames[] = {
#define BUSDESK_CONTROL_NAME(name) #name,
        BUSDESK_FORM_CONTROLS(BUSDESK_CONTROL_NAME)
#undef BUSDESK_CONTROL_NAME
    };
    return kNames[indexOf(id)];
}

struct Colour {
    int red;
    int green;
    int blue;
};
// The headings' colour.
inline constexpr Colour kMaroon{128, 0, 0};

struct Font {
    int pixels = kFontPixels;
    bool bold = false;
    bool italic = false;
    bool maroon = false;  // kMaroon, else the system's window-text colour
};

inline constexpr int kNoTabStop = -1;

struct Control {
    ControlId id;
    std::string_view name;  // as on the form: "Edit1", "Button4", ...
    Kind kind;
    int left;
    int top;
    int width;
    int height;
    // A label's or button's caption; an edit box's designer text, emptied at start-up.
    std::string_view caption;
    Font font;
    int tabOrder;  // 0 first; kNoTabStop for controls that take no focus
    // What a screen reader says for a control whose name is not its own caption.
    std::string_view accessibleName = {};
    // The label that names this control on the screen, which screen readers take its name from.
    std::optional<ControlId> label = {};
    // The button that Enter presses while this control has the focus (enterTarget).
    std::optional<ControlId> enterPresses = {};
};

// Top to bottom, as they stand on the form; controls()[indexOf(id)].id == id.
std::span<const Control> controls();

const Control& control(ControlId id);

// The controls that take the focus, in their tab order.
std::vector<ControlId> tabOrder();

// The order in which a window makes its controls where that order is what the system reads:
// the focusable controls in their tab order, each right after the label that names it, then
// the other labels and the status bar.
std::vector<ControlId> creationOrder();

// The most characters an edit box takes, typed or pasted. A record keeps 255 characters of a
// text and cuts what is longer as it is stored; a search cuts its destination the same way, so
// a box takes more than that, and what the operator typed is what the search compares.
// 32,767 is both toolkits' own limit of a one-line box.
inline constexpr int kEditLimit = 32767;

inline constexpr int kListRowHeight = 13;

struct StatusPanel {
    int width;
    std::string_view text;
};

// Left to right; their texts never change.
std::span<const StatusPanel> statusPanels();

// The panel whose tooltip names the current records file (recordsFileTip); its text stays
// empty.
inline constexpr std::size_t kRecordsFilePanel = 2;

struct FileFilter {
    std::string_view name;     // "Файл данных"
    std::string_view pattern;  // "*.dat"
};

struct FileDialog {
    std::string_view name;  // "OpenDialog1"
    std::span<const FileFilter> filters;
    std::string_view defaultExtension;  // without the dot
};

// Used by Create (titled kCreateTitle) and by Open (with the toolkit's own title).
const FileDialog& openDialog();
inline constexpr std::string_view kCreateTitle = "Создать новый файл";

// Used by Save.
const FileDialog& saveDialog();

}  // namespace busdesk::form
