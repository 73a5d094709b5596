// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MenuColourCodes.h"
#include "menu/MenuPlugin.h"

namespace brastel {

namespace {

// Gives the look of one column of the row table, with n as the row's number counted from 1. The
// last return takes every key not matched above it, so a new column needs its own test before that
// line or it will appear as offCommand.
FieldLook RowLook(std::string_view key, const std::string& n)
{
    // This test has to stand before the general one for "enabled", which would otherwise give row
    // 1 a check box too.
    if (key == "enabled" && n == "1")
        return {"Пункты, строка 1", FieldControl::None}; // row 1 is always part of the menu
    // The values are positional: the empty braces hold the places of members that keep their
    // defaults, so the order must follow FieldLook's declaration.
    if (key == "enabled")
        return {
            "Пункты, строка " + n, FieldControl::CheckBox, FieldRole::Text, {}, {}, RowFields, "adminOnly"};
    if (key == "itemText")
        return {"Пункт " + n};
    if (key == "color")
        return {.label = "Цвет, строка " + n,
                .control = FieldControl::EditableList,
                .role = FieldRole::ColourCode,
                .choices = MenuColourEntries,
                .named = "«Цвет» пункта " + n};
    if (key == "itemCommand")
        return {"Функция " + n + " пункта"};
    if (key == "adminOnly")
        return {"Только админы, строка " + n, FieldControl::CheckBox};
    if (key == "toggle")
        return {"Вкл/Выкл, строка " + n, FieldControl::CheckBox, FieldRole::Text, {}, {}, "offCommand"};
    return {"Функция " + n + " пункта(для ВЫК)"}; // offCommand
}

} // namespace

// Rows are sorted out first by their group, then the single fields by key. The row in name counts
// from 0 and the captions from 1, so row 0 becomes "1", the number RowLook tests for.
FieldLook MenuPluginKind::Look(const FieldName& name)
{
    if (name.group == "rows")
        return RowLook(name.key, std::to_string(name.row + 1));
    if (name.key == "pluginName")
        return {"Название плагина"};
    if (name.key == "version")
        return {"Версия"};
    if (name.key == "author")
        return {"Автор"};
    if (name.key == "accessFlag")
        return {"Флаг доступа админов", FieldControl::Edit, FieldRole::AccessFlag};
    if (name.key == "command")
        return {"Команда вызова меню", FieldControl::Edit, FieldRole::ChatCommand};
    if (name.key == "menuTitle")
        return {"Название меню"};
    if (name.key == "titleColor")
        return {.label = "Цвет",
                .control = FieldControl::EditableList,
                .role = FieldRole::ColourCode,
                .choices = MenuColourEntries,
                .named = "«Цвет» названия меню"};
    if (name.key == "autoBind")
        return {"Автобинд", FieldControl::CheckBox};
    if (name.key == "bindKey")
        return {.label = "Клавиша для бинда", .named = "Клавиша под «Автобинд»", .hint = true};
    if (name.key == "hudMessage")
        return {"Включить Dhud", FieldControl::CheckBox};
    // Reached by every name not matched above, so a new field needs its own test before this one.
    return {.label = "Текст Dhud",
            .role = FieldRole::HudText,
            .named = "Текст под «Включить Dhud»"}; // hudText
}

} // namespace brastel
