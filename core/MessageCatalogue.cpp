// SPDX-License-Identifier: GPL-3.0-or-later
// The Russian of the portable core's messages: each message once, under its context and its
// English text as the code writes it (see core/Messages.h). A message that names a field gets
// the field as the window labels it in Russian («Название меню») and as brastel-gen's path in
// English (menuTitle), so the Russian says no JSON key where the window has a label.
#include "core/Messages.h"

#include <array>

namespace brastel {

namespace {

constexpr std::array Catalogue = std::to_array<CatalogueMessage>({
    // Settings files (core/SettingsJson.cpp). %1 names the field.
    {"SettingsJson", "null", "null"},
    {"SettingsJson", "a boolean", "логическое значение"},
    {"SettingsJson", "a number", "число"},
    {"SettingsJson", "a string", "текст"},
    {"SettingsJson", "an array", "массив"},
    {"SettingsJson", "an object", "объект"},
    {"SettingsJson", "nothing", "ничего"},
    {"SettingsJson", "an integer", "целое число"},
    {"SettingsJson", "a boolean (true or false)", "логическое значение (true или false)"},
    {"SettingsJson", "an array of row objects", "массив строк (объектов)"},
    {"SettingsJson", "a JSON object", "объект JSON ({…})"},
    {"SettingsJson", "the settings", "файл настроек"},
    {"SettingsJson", "kind", "ключ «kind»"},
    {"SettingsJson", "wrong type for %1: expected %2, got %3", "%1: ожидается %2, а в файле %3"},
    {"SettingsJson", "value out of range for %1: %2 is outside %3..%4",
     "%1: значение %2 вне пределов от %3 до %4"},
    {"SettingsJson", "too many rows: %1 has %2 entries, at most %3 rows are allowed",
     "%1: в файле строк %2, а их может быть не больше %3"},
    {"SettingsJson", "unknown key %1", "в файле лишний ключ %1: такого поля в настройках нет"},
    {"SettingsJson", "wrong kind: %1 is \"%2\", these settings are for \"%3\"",
     "это файл настроек генератора \"%2\", а не \"%3\""},
    {"SettingsJson", "line %1, column %2", "строка %1, символ %2"},
    {"SettingsJson", "malformed JSON at line 1, column 1: the input is empty ({} gives the defaults)",
     "файл пуст: в нём нет JSON (файл из одних {} даёт значения по умолчанию)"},
    {"SettingsJson", "malformed JSON at %1: %2",
     "ошибка в записи JSON (%1): проверьте кавычки, запятые и скобки рядом с этим местом"},
    {"SettingsJson", "malformed JSON: %1", "ошибка в записи JSON: проверьте кавычки, запятые и скобки"},
    {"SettingsJson", "the settings are not UTF-8 text: byte 0x%2 at %1; save the file as UTF-8",
     "файл не в кодировке UTF-8 (байт 0x%2, %1): сохраните его в UTF-8"},
    {"SettingsJson", "the settings are UTF-16 text; save the file as UTF-8",
     "файл в кодировке UTF-16: сохраните его в UTF-8"},
    {"SettingsJson",
     "the file is larger than %1 MiB, the limit for settings files (real settings files are dozens of times "
     "smaller)",
     "файл больше %1 МиБ — предела для файлов настроек (настоящие файлы настроек в десятки раз меньше)"},
    {"SettingsJson", "the value of %1 cannot be shown in the window together with the other fields",
     "%1: значение нельзя показать в окне вместе с остальными полями"},
    {"SettingsJson", "The settings from \"%1\" were not opened: %2", "Настройки из файла «%1» не открыты: %2"},
    {"SettingsJson", "row %1", "строка %1"},
});

} // namespace

std::span<const CatalogueMessage> MessageCatalogue()
{
    return Catalogue;
}

} // namespace brastel
