/*
 * Holds the whole form as constant data: its controls, status panels and file dialogs, with
 * functions that look them up or put them in order. Small constexpr builders fill the rows, one
 * builder for each common kind of control, so that a row gives only what differs. A row's position
 * is its identifier's index, which control() relies on and a static_assert checks. Tab order and
 * creation order are derived from the rows, so neither depends on how the rows are arranged.
 */
#include "form/form_table.h"

#include <algorithm>
#include <array>

namespace busdesk::form {

namespace {

// The rows of underscores that rule off the two halves of the form.
constexpr std::string_view kUnderscores =
    "______________________________________________________________________________________"
    "_________________________";
// Pins a length that is hard to count by eye. Label2 takes the first 95 underscores in the bold
// font and Label8 all 111 in the default one, both in a width of 666.
static_assert(kUnderscores.size() == 111);

// The values are positional, and those left out keep Font's own defaults: kText13 sets the first
// member only, kBold11 the first two.
constexpr Font kDefault{};
constexpr Font kText13{13};
constexpr Font kBold11{11, true};
constexpr Font kHeading{16, true, false, true};
constexpr Font kBoldItalic13{13, true, true};

constexpr Control label(ControlId id, int left, int top, int width, int height,
                        std::string_view caption, Font font) {
    // kNoTabStop keeps labels out of tabOrder(). The members after it are left out and take
    // Control's defaults.
    return {id, nameOf(id), Kind::Label, left, top, width, height, caption, font, kNoTabStop};
}

// Named on the screen by `label`; Enter in it presses `enterPresses`.
constexpr Control edit(ControlId id, int left, int top, int width, int height, int tabOrder,
                       ControlId label, std::string_view accessibleName, ControlId enterPresses) {
    // The caption slot holds the control's own name, not the wording the operator sees beside it.
    // That wording is the label's, often padded with dashes, so accessibleName gives it again in
    // plain form: "Номер автобуса" for Edit1.
    return {id,         nameOf(id), Kind::Edit, left,           top,   width,       height,
            nameOf(id), kDefault,   tabOrder,   accessibleName, label, enterPresses};
}

// Enter on a focused button presses it.
constexpr Control button(ControlId id, int left, int top, int width, int height,
                         std::string_view caption, int tabOrder) {
    // The two empty slots are the accessible name and the label: a button is named by its caption,
    // and creationOrder() puts no label in front of it. The last slot is the button's own
    // identifier.
    return {id,      nameOf(id), Kind::Button, left, top, width, height,
            caption, kDefault,   tabOrder,     {},   {},  id};
}

// Named on the screen by `label`.
constexpr Control listBox(ControlId id, int left, int top, int width, int height, int tabOrder,
                          ControlId label, std::string_view accessibleName) {
    // The Enter target is left out here, unlike in an edit box or a button.
    return {id, nameOf(id), Kind::ListBox, left,           top,  width, height,
            "", kDefault,   tabOrder,      accessibleName, label};
}

constexpr Control closeButton(ControlId id, int left, int top, int width, int height,
                              std::string_view caption, int tabOrder) {
    // Everything but the kind is a push button's, so Enter on it leads to its own identifier, and
    // EnquiryForm::click answers that with closesWindow.
    Control made = button(id, left, top, width, height, caption, tabOrder);
    made.kind = Kind::CloseButton;
    return made;
}

// The captions are the operators' own, letter for letter, as their desks have always shown them:
// "Пункт пазначения" is what they read there. Do not correct them.
constexpr std::array kControls = {
    label(ControlId::Label2, 0, 8, 666, 13, kUnderscores.substr(0, 95), kBold11),
    label(ControlId::Label1, 8, 24, 646, 20,
          "Создание файла записей, содержащих информацию о движении автобусов", kHeading),
    label(ControlId::Label3, 8, 48, 206, 16, "Номер автобуса - - - - - - - - - - - - - -", kText13),
    edit(ControlId::Edit1, 216, 48, 121, 21, 0, ControlId::Label3, "Номер автобуса",
         ControlId::Button1),
    label(ControlId::Label4, 8, 72, 205, 16, "Тип автобуса - - - - - - - - - - - - - - - - ",
          kText13),
    edit(ControlId::Edit2, 216, 72, 121, 21, 1, ControlId::Label4, "Тип автобуса",
         ControlId::Button1),
    label(ControlId::Label5, 8, 96, 206, 16, "Пункт пазначения - - - - - - - - - - - -", kText13),
    edit(ControlId::Edit3, 216, 96, 121, 21, 2, ControlId::Label5, "Пункт назначения",
         ControlId::Button1),
    label(ControlId::Label6, 8, 120, 206, 16, "Время отправления (чч:мм) - - - -", kText13),
    edit(ControlId::Edit4, 216, 120, 121, 21, 3, ControlId::Label6, "Время отправления",
         ControlId::Button1),
    label(ControlId::Label7, 8, 144, 204, 16, "Время прибытия (чч:мм) - - - - - - -", kText13),
    edit(ControlId::Edit5, 216, 144, 121, 21, 4, ControlId::Label7, "Время прибытия",
         ControlId::Button1),
    button(ControlId::Button2, 8, 176, 113, 25, "Создать", 6),
    button(ControlId::Button1, 256, 176, 129, 25, "Записать", 5),
    button(ControlId::Button3, 528, 176, 113, 25, "Открыть", 7),
    label(ControlId::Label8, 0, 200, 666, 13, kUnderscores, kDefault),
    label(ControlId::Label11, 8, 224, 269, 20, "Поиск справочной информации", kHeading),
    label(ControlId::Label9, 8, 256, 368, 16,
          "Введите требуемый Вам пункт назначения - - - - - - - - - - - -", kText13),
    edit(ControlId::Edit6, 384, 256, 121, 21, 8, ControlId::Label9, "Пункт назначения для поиска",
         ControlId::Button4),
    edit(ControlId::Edit7, 384, 280, 121, 21, 9, ControlId::Label10, "Время прибытия для поиска",
         ControlId::Button4),
    label(ControlId::Label10, 8, 288, 371, 16,
          "Введите устраивающее Вас время прибытия (чч:мм) - - - - ", kText13),
    label(ControlId::Label13, 512, 288, 148, 16, "В 24-часовом формате", kText13),
    button(ControlId::Button4, 8, 320, 169, 25, "Обработать данные", 10),
    button(ControlId::Button5, 392, 320, 121, 25, "Сохранить", 11),
    label(ControlId::Label12, 8, 352, 255, 16, "Возможные варианты маршрутов", kBoldItalic13),
    listBox(ControlId::ListBox1, 8, 368, 617, 81, 14, ControlId::Label12,
            "Возможные варианты маршрутов"),
    closeButton(ControlId::BitBtn1, 520, 464, 105, 25, "&Close", 12),
    Control{ControlId::StatusBar1, "StatusBar1", Kind::StatusBar, 0, 491, 668, 19, "", kDefault,
            kNoTabStop},
};

// Each row stands at its identifier's place.
constexpr bool eachRowAtItsPlace() {
    // Row 0 is Label2, so indexOf(ControlId::Label2) must be 0, row 1 is Label1, and so on. A new
    // control therefore needs its identifier and its row at the same position.
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        if (indexOf(kControls[i].id) != i) {
            return false;
        }
    }
    // The loop sees only the rows that exist; the count catches an identifier at the end that has
    // no row.
    return kControls.size() == kControlCount;
}
// Two swapped rows stop the build here; without this, control() would return the wrong control.
static_assert(eachRowAtItsPlace());

constexpr std::array kStatusPanels = {
    StatusPanel{200, "Разработал Тилмарус"},
    StatusPanel{320, "Вас приветствует справочная служба автобусного парка"},
    StatusPanel{100, ""},
};

constexpr std::array kRecordsFilters = {
    FileFilter{"Файл данных", "*.dat"},
    FileFilter{"Все файлы", "*.*"},
};
constexpr std::array kResultsFilters = {
    FileFilter{"Файл данных", "*.txt"},
};

// The default extension is written without its dot, because nameWithExtension adds one.
constexpr FileDialog kOpenDialog{"OpenDialog1", kRecordsFilters, "dat"};
constexpr FileDialog kSaveDialog{"SaveDialog1", kResultsFilters, "txt"};

}  // namespace

std::span<const Control> controls() {
    return kControls;
}

const Control& control(ControlId id) {
    // Indexed without a bounds test, so `id` must be one of the table's identifiers. The reference
    // points into constant data and stays valid for the whole run.
    return kControls[indexOf(id)];
}

std::vector<ControlId> tabOrder() {
    std::vector<ControlId> stops;
    for (const Control& each : kControls) {
        if (each.tabOrder != kNoTabStop) {
            stops.push_back(each.id);
        }
    }
    // Sorted by the number, not by the row: Button2 stands before Button1 in the table, but 6
    // comes after 5. A gap does no harm, as between the close button's 12 and the list's 14. The
    // numbers must differ, since this sort does not keep the order of equal ones.
    std::ranges::sort(stops, {}, [](ControlId id) { return control(id).tabOrder; });
    return stops;
}

std::vector<ControlId> creationOrder() {
    std::vector<ControlId> order;
    for (const ControlId stop : tabOrder()) {
        // Places a label directly before the control it names, wherever its row is: Label10 stands
        // after Edit7 in the table but comes before it here. The order thus begins Label3, Edit1,
        // Label4, Edit2.
        if (const auto label = control(stop).label) {
            order.push_back(*label);
        }
        order.push_back(stop);
    }
    for (const Control& each : kControls) {
        // Adds what the first loop left, in row order: the labels that name no control, such as
        // Label2 and Label13, and the status bar. The search keeps a control already placed from
        // appearing twice.
        if (std::ranges::find(order, each.id) == order.end()) {
            order.push_back(each.id);
        }
    }
    return order;
}

std::span<const StatusPanel> statusPanels() {
    return kStatusPanels;
}

// Create and Open both use this dialog; FileDialogOffer keeps a reference to it, which the
// constant's lifetime allows.
const FileDialog& openDialog() {
    return kOpenDialog;
}

const FileDialog& saveDialog() {
    return kSaveDialog;
}

}  // namespace busdesk::form
