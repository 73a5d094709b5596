// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/MenuPlugin.h"

#include "core/MenuColourCodes.h"

namespace brastel {

namespace {

FieldLook RowLook(std::string_view key, const std::string& n)
{
    if (key == "enabled" && n == "1")
        return {"Пункты, строка 1", FieldControl::None};  // row 1 is always part of the menu
    if (key == "enabled")
        return {"Пункты, строка " + n, FieldControl::CheckBox, FieldRole::Text, {}, {}, RowFields, "adminOnly"};
    if (key == "itemText")
        return {"Пункт " + n};
    if (key == "color")
        return {"Цвет, строка " + n, FieldControl::EditableList, FieldRole::ColourCode, MenuColourEntries};
    if (key == "itemCommand")
        return {"Функция " + n + " пункта"};
    if (key == "adminOnly")
        return {"Только админы, строка " + n, FieldControl::CheckBox};
    if (key == "toggle")
        return {"Вкл/Выкл, строка " + n, FieldControl::CheckBox, FieldRole::Text, {}, {}, "offCommand"};
    return {"Функция " + n + " пункта(для ВЫК)"};  // offCommand
}

} // namespace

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
        return {"Цвет", FieldControl::EditableList, FieldRole::ColourCode, MenuColourEntries};
    if (name.key == "autoBind")
        return {"Автобинд", FieldControl::CheckBox};
    if (name.key == "bindKey")
        return {"Клавиша для бинда"};
    if (name.key == "hudMessage")
        return {"Включить Dhud", FieldControl::CheckBox};
    return {"Текст Dhud", FieldControl::Edit, FieldRole::HudText};  // hudText
}

} // namespace brastel
