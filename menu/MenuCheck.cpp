// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/MenuPlugin.h"

namespace brastel {

namespace {

std::string RowNumber(const FieldName& name)
{
    return std::to_string(name.row + 1);
}

FieldDescription DescribeMenuField(const FieldName& name)
{
    if (name.group == "rows") {
        const std::string n = RowNumber(name);
        if (name.key == "itemText")
            return {"«Пункт " + n + "»"};
        if (name.key == "color")
            return {"«Цвет» пункта " + n, FieldRole::ColourCode};
        if (name.key == "itemCommand")
            return {"«Функция " + n + " пункта»"};
        return {"«Функция " + n + " пункта(для ВЫК)»"};  // offCommand
    }
    if (name.key == "pluginName")
        return {"«Название плагина»"};
    if (name.key == "version")
        return {"«Версия»"};
    if (name.key == "author")
        return {"«Автор»"};
    if (name.key == "accessFlag")
        return {"«Флаг доступа админов»", FieldRole::AccessFlag};
    if (name.key == "command")
        return {"«Команда вызова меню»", FieldRole::ChatCommand};
    if (name.key == "menuTitle")
        return {"«Название меню»"};
    if (name.key == "titleColor")
        return {"«Цвет» названия меню", FieldRole::ColourCode};
    if (name.key == "bindKey")
        return {"Клавиша под «Автобинд»"};
    return {"Текст под «Включить Dhud»", FieldRole::HudText};  // hudText
}

} // namespace

std::vector<Finding> MenuPluginKind::Check(const Settings& settings, const CharacterEncoding& encoding)
{
    return CheckGeneratedPlugin(settings, GenerateMenuPlugin, DescribeMenuField, encoding);
}

} // namespace brastel
