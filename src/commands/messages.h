#pragma once

namespace busdesk::message {

// These texts, like the form's caption "Пункт пазначения" (src/form/form_table.cpp), are the
// depot operators' own, letter for letter, mistakes included: "Неверно заданно время" and
// "Извените, ничего подходящего на сегодня нет" stay as they are. Nobody corrects them.

inline constexpr const char* kBadTime = "Неверно заданно время";
inline constexpr const char* kNoBusNumber = "Номер автобуса не задан";
inline constexpr const char* kNoBusType = "Тип автобуса не задан";
inline constexpr const char* kNoDestination = "Пункт назначения не задан";
inline constexpr const char* kNothingFound = "Извените, ничего подходящего на сегодня нет";
inline constexpr const char* kFileOverLimit = "В файле больше 100 рейсов: загружены первые 100";
inline constexpr const char* kTableFull = "Таблица рейсов заполнена: не более 100 рейсов";

// What a desk that shares its records file with other desks says of it, each once.
inline constexpr const char* kFileChanged =
    "Файл рейсов изменён на другом рабочем месте или другой программой: его создали заново, "
    "укоротили или заменили. Рейсы загружены из файла заново, поиск идёт по тому, что в нём "
    "сейчас. Если файл заменили по ошибке, восстановите его из резервной копии.";
inline constexpr const char* kMoreThanTheTableTakes =
    "Таблица программы заполнена (100 рейсов): рейсы, добавленные в файл на других местах, в "
    "поиск больше не попадают. Разделите рейсы по нескольким файлам.";

// Every message above, for the operator's guide's test (tests/guide/), which wants each of them
// explained in the guide.
inline constexpr const char* kAll[] = {kBadTime,       kNoBusNumber,  kNoBusType,
                                       kNoDestination, kNothingFound, kFileOverLimit,
                                       kTableFull,     kFileChanged,  kMoreThanTheTableTakes};

}  // namespace busdesk::message
