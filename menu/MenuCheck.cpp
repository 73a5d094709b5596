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
        if (name.key == "color")
            return {"«Цвет» пункта " + n, FieldRole::ColourCode};
        return QuotedLabel(MenuPluginKind::Look(name));  // itemText, itemCommand, offCommand
    }
    if (name.key == "titleColor")
        return {"«Цвет» названия меню", FieldRole::ColourCode};
    if (name.key == "bindKey")
        return {"Клавиша под «Автобинд»", FieldRole::Text, MenuSettings().bindKey};
    if (name.key == "hudText")
        return {"Текст под «Включить Dhud»", FieldRole::HudText};
    return QuotedLabel(MenuPluginKind::Look(name));
}

} // namespace

std::vector<Finding> MenuPluginKind::Check(const Settings& settings, const CharacterEncoding& encoding)
{
    return CheckGeneratedPlugin(settings, GenerateMenuPlugin, DescribeMenuField, encoding);
}

} // namespace brastel
