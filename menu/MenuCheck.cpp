// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/MenuPlugin.h"

#include "core/check/FieldRules.h"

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

// An item of the menu whose command is empty: choosing it runs nothing. A switch runs its off
// command while it shows [Выкл] and its item command while it shows [Вкл].
void CheckEmptyCommands(const MenuSettings& settings, std::vector<Finding>& findings)
{
    std::vector<CheckedField> fields;  // for the record order, once there is something to add
    const auto warn = [&](int index, std::string_view key, const std::string& what) {
        if (fields.empty())
            fields = TextFieldsOf(settings, DescribeMenuField);
        const FieldName name{"rows", index, key};
        InsertInFieldOrder(findings,
                           {Severity::Warning, "empty-item-command",
                            "rows[" + std::to_string(index) + "]." + std::string(key),
                            DescribeMenuField(name).label + ": поле пустое, и " + what},
                           fields);
    };
    for (int index = 0; index < MenuRowCount; ++index) {
        const MenuRow& row = settings.rows[index];
        if (!settings.IsRowEnabled(index))
            continue;
        const bool emptyCommand = plugin_check::Trimmed(row.itemCommand).empty();
        if (!row.toggle && emptyCommand)
            warn(index, "itemCommand", "выбор пункта в игре ничего не сделает. Впишите команду для консоли игрока, "
                                       "например say /rules.");
        if (row.toggle && emptyCommand)
            warn(index, "itemCommand", "выбор пункта, пока он [Вкл], ничего не сделает: эта команда выключает, и "
                                       "пункт станет [Выкл]. Впишите её, например cl_showfps 0.");
        if (row.toggle && plugin_check::Trimmed(row.offCommand).empty())
            warn(index, "offCommand", "выбор пункта, пока он [Выкл], ничего не сделает: эта команда включает, и "
                                      "пункт станет [Вкл]. Впишите её, например cl_showfps 1.");
    }
}

} // namespace

std::vector<Finding> MenuPluginKind::Check(const Settings& settings, const CharacterEncoding& encoding)
{
    std::vector<Finding> findings = CheckGeneratedPlugin(settings, GenerateMenuPlugin, DescribeMenuField, encoding);
    CheckEmptyCommands(settings, findings);
    return findings;
}

} // namespace brastel
