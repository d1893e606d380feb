#pragma once

#include <string>
#include <string_view>

#include "commands/joined_text.h"
#include "trip/trip_table.h"

namespace busdesk::message {

// These texts, like the form's caption "Пункт пазначения" (src/form/form_table.cpp), are the
// depot operators' own, letter for letter, mistakes included: "Неверно заданно время" and
// "Извените, ничего подходящего на сегодня нет" stay as they are. Nobody corrects them.

inline constexpr const char* kBadTime = "Неверно заданно время";
inline constexpr const char* kNoBusNumber = "Номер автобуса не задан";
inline constexpr const char* kNoBusType = "Тип автобуса не задан";
inline constexpr const char* kNoDestination = "Пункт назначения не задан";
inline constexpr const char* kNothingFound = "Извените, ничего подходящего на сегодня нет";
// The two that name the trip table's limit take it from the table.
inline constexpr auto kTripLimit = text::decimal<kTripSlots>();
inline constexpr auto kFileOverLimitText =
    text::join(text::Literal("В файле больше "), kTripLimit,
               text::Literal(" рейсов: загружены первые "), kTripLimit);
inline constexpr const char* kFileOverLimit = kFileOverLimitText.c_str();
inline constexpr auto kTableFullText = text::join(
    text::Literal("Таблица рейсов заполнена: не более "), kTripLimit, text::Literal(" рейсов"));
inline constexpr const char* kTableFull = kTableFullText.c_str();

// What a desk that shares its records file with other desks says of it, each once.
inline constexpr const char* kFileChanged =
    "Файл рейсов изменён на другом рабочем месте или другой программой: его создали заново, "
    "укоротили или заменили. Рейсы загружены из файла заново, поиск идёт по тому, что в нём "
    "сейчас. Если файл заменили по ошибке, восстановите его из резервной копии.";
inline constexpr auto kMoreThanTheTableTakesText = text::join(
    text::Literal("Таблица программы заполнена ("), kTripLimit,
    text::Literal(" рейсов): рейсы, добавленные в файл на других местах, в поиск больше не "
                  "попадают. Сообщите об этом администратору."));
inline constexpr const char* kMoreThanTheTableTakes = kMoreThanTheTableTakesText.c_str();

// Every message above, for the operator's guide's test (tests/guide/), which wants each of them
// explained in the guide.
inline constexpr const char* kAll[] = {kBadTime,       kNoBusNumber,  kNoBusType,
                                       kNoDestination, kNothingFound, kFileOverLimit,
                                       kTableFull,     kFileChanged,  kMoreThanTheTableTakes};

// The records-file panel's tooltip while no records file is open.
inline constexpr const char* kNoRecordsFileTip = "Файл записей не открыт";

// The type column of the file dialogs' detail view, for a drive and for a folder.
inline constexpr const char* kDriveType = "Диск";
inline constexpr const char* kFolderType = "Папка";

// The Windows window's error box when one of Windows' own DLLs, or a function in it, that the
// file dialogs load when they first open is missing; in English, as the file failure texts.
inline std::string systemDllMissing(std::string_view dll) {
    return "Windows' " + std::string(dll) + " cannot be loaded";
}
inline std::string systemFunctionMissing(std::string_view dll, std::string_view function) {
    return "Windows' " + std::string(dll) + " has no " + std::string(function);
}

}  // namespace busdesk::message
