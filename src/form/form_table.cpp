#include "form/form_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace busdesk::form {

namespace {

// The rows of underscores that rule off the two halves of the form.
constexpr std::string_view kUnderscores =
    "______________________________________________________________________________________"
    "_________________________";
static_assert(kUnderscores.size() == 111);

constexpr Font kDefault{};
constexpr Font kText13{13};
constexpr Font kBold11{11, true};
constexpr Font kHeading{16, true, false, true};
constexpr Font kBoldItalic13{13, true, true};

constexpr std::array kControls = {
    Control{"Label2", Kind::Label, 0, 8, 666, 13, kUnderscores.substr(0, 95), kBold11, kNoTabStop},
    Control{"Label1", Kind::Label, 8, 24, 646, 20,
            "Создание файла записей, содержащих информацию о движении автобусов", kHeading,
            kNoTabStop},
    Control{"Label3", Kind::Label, 8, 48, 206, 16, "Номер автобуса - - - - - - - - - - - - - -",
            kText13, kNoTabStop},
    Control{"Edit1", Kind::Edit, 216, 48, 121, 21, "Edit1", kDefault, 0, "Номер автобуса"},
    Control{"Label4", Kind::Label, 8, 72, 205, 16, "Тип автобуса - - - - - - - - - - - - - - - - ",
            kText13, kNoTabStop},
    Control{"Edit2", Kind::Edit, 216, 72, 121, 21, "Edit2", kDefault, 1, "Тип автобуса"},
    Control{"Label5", Kind::Label, 8, 96, 206, 16, "Пункт пазначения - - - - - - - - - - - -",
            kText13, kNoTabStop},
    Control{"Edit3", Kind::Edit, 216, 96, 121, 21, "Edit3", kDefault, 2, "Пункт назначения"},
    Control{"Label6", Kind::Label, 8, 120, 206, 16, "Время отправления (чч:мм) - - - -", kText13,
            kNoTabStop},
    Control{"Edit4", Kind::Edit, 216, 120, 121, 21, "Edit4", kDefault, 3, "Время отправления"},
    Control{"Label7", Kind::Label, 8, 144, 204, 16, "Время прибытия (чч:мм) - - - - - - -", kText13,
            kNoTabStop},
    Control{"Edit5", Kind::Edit, 216, 144, 121, 21, "Edit5", kDefault, 4, "Время прибытия"},
    Control{"Button2", Kind::Button, 8, 176, 113, 25, "Создать", kDefault, 6},
    Control{"Button1", Kind::Button, 256, 176, 129, 25, "Записать", kDefault, 5},
    Control{"Button3", Kind::Button, 528, 176, 113, 25, "Открыть", kDefault, 7},
    Control{"Label8", Kind::Label, 0, 200, 666, 13, kUnderscores, kDefault, kNoTabStop},
    Control{"Label11", Kind::Label, 8, 224, 269, 20, "Поиск справочной информации", kHeading,
            kNoTabStop},
    Control{"Label9", Kind::Label, 8, 256, 368, 16,
            "Введите требуемый Вам пункт назначения - - - - - - - - - - - -", kText13, kNoTabStop},
    Control{"Edit6", Kind::Edit, 384, 256, 121, 21, "Edit6", kDefault, 8,
            "Пункт назначения для поиска"},
    Control{"Edit7", Kind::Edit, 384, 280, 121, 21, "Edit7", kDefault, 9,
            "Время прибытия для поиска"},
    Control{"Label10", Kind::Label, 8, 288, 371, 16,
            "Введите устраивающее Вас время прибытия (чч:мм) - - - - ", kText13, kNoTabStop},
    Control{"Label13", Kind::Label, 512, 288, 148, 16, "В 24-часовом формате", kText13, kNoTabStop},
    Control{"Button4", Kind::Button, 8, 320, 169, 25, "Обработать данные", kDefault, 10},
    Control{"Button5", Kind::Button, 392, 320, 121, 25, "Сохранить", kDefault, 11},
    Control{"Label12", Kind::Label, 8, 352, 255, 16, "Возможные варианты маршрутов", kBoldItalic13,
            kNoTabStop},
    Control{"ListBox1", Kind::ListBox, 8, 368, 617, 81, "", kDefault, 14},
    Control{"BitBtn1", Kind::CloseButton, 520, 464, 105, 25, "&Close", kDefault, 12},
    Control{"StatusBar1", Kind::StatusBar, 0, 491, 668, 19, "", kDefault, kNoTabStop},
};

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

constexpr FileDialog kOpenDialog{"OpenDialog1", kRecordsFilters, "dat"};
constexpr FileDialog kSaveDialog{"SaveDialog1", kResultsFilters, "txt"};

}  // namespace

std::span<const Control> controls() {
    return kControls;
}

const Control& control(std::string_view name) {
    for (const Control& each : kControls) {
        if (each.name == name) {
            return each;
        }
    }
    std::abort();  // a name not on the form is the program's own mistake
}

std::vector<std::size_t> tabOrder() {
    std::vector<std::size_t> stops;
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        if (kControls[i].tabOrder != kNoTabStop) {
            stops.push_back(i);
        }
    }
    std::ranges::sort(stops, {}, [](std::size_t i) { return kControls[i].tabOrder; });
    return stops;
}

std::span<const StatusPanel> statusPanels() {
    return kStatusPanels;
}

const FileDialog& openDialog() {
    return kOpenDialog;
}

const FileDialog& saveDialog() {
    return kSaveDialog;
}

}  // namespace busdesk::form
