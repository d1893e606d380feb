#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

// The main window's form: every control with its place, caption, font and tab stop, the
// status bar's panels and the two file dialogs. Plain data, no toolkit: the Qt window and the
// Windows window both build themselves from it. Places are in pixels at 96 dpi, within the
// window's client area; texts are UTF-8.
namespace busdesk::form {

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

struct Font {
    int pixels = kFontPixels;
    bool bold = false;
    bool italic = false;
    bool maroon = false;  // red 128, green 0, blue 0
};

inline constexpr int kNoTabStop = -1;

struct Control {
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
    // What a screen reader says for an edit box, whose label is a separate control.
    std::string_view accessibleName = {};
};

// Top to bottom, as they stand on the form.
std::span<const Control> controls();

// The control of that name; the name must be one of the table's.
const Control& control(std::string_view name);

// The controls that take the focus, as places in controls(), in their tab order.
std::vector<std::size_t> tabOrder();

inline constexpr int kListRowHeight = 13;

struct StatusPanel {
    int width;
    std::string_view text;
};

// Left to right; their texts never change.
std::span<const StatusPanel> statusPanels();

// The third panel's tooltip while no records file is open; otherwise it names the file.
inline constexpr std::string_view kNoRecordsFileTip = "Файл записей не открыт";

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
