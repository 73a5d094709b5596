// SPDX-License-Identifier: GPL-3.0-or-later
#include "vip/VipMenuPlugin.h"
#include "vip/VipTables.h"

#include <vector>

namespace brastel {

namespace {

// Tells the settings window how to show each VIP menu field. Look tests the group and then the key
// of a field name, and returns its label, control, role and choices. The ability choices come from
// VipAbilityTable in table order, so a position in the list is the index that a row stores.
std::span<const std::string_view> AbilityCaptions()
{
    // Built on the first call and kept until the program ends, because the returned span only
    // points into this vector.
    static const std::vector<std::string_view> captions = [] {
        std::vector<std::string_view> result;
        for (const VipAbilityEntry& entry : VipAbilityTable)
            result.push_back(entry.caption);
        return result;
    }();
    return captions;
}

} // namespace

FieldLook VipMenuPluginKind::Look(const FieldName& name)
{
    if (name.group == "rows") {
        // Rows count from 0 in the settings and from 1 on screen: row 0 is labelled 1, row 8 is
        // labelled 9.
        const std::string n = std::to_string(name.row + 1);
        if (name.key == "itemText")
            return {.label = "Пункты, строка " + n, .named = "«Пункты», строка " + n};
        if (name.key == "enabled")
            return {"Пункт " + n + " в меню", FieldControl::CheckBox};
        if (name.key == "ability")
            return {"Возможности, строка " + n, FieldControl::ChoiceIndex, FieldRole::Text,
                    AbilityCaptions()};
        if (name.key == "weaponIndex")
            return {"Оружие, строка " + n, FieldControl::SameList, FieldRole::Text, VipWeaponList,
                    "weaponText"};
        return {.label = "Оружие, строка " + n,
                .control = FieldControl::EditableList,
                .choices = VipWeaponList,
                .named = "«Оружие», строка " + n,
                .hint = true}; // weaponText
    }
    if (name.key == "command")
        return {"Команда вызова меню", FieldControl::Edit, FieldRole::ChatCommand};
    if (name.key == "accessFlag")
        return {"Флаг доступа", FieldControl::Edit, FieldRole::AccessFlag};
    if (name.key == "menuTitle")
        return {"Название меню"};
    // No key is tested here, so a name outside the rows that matched nothing above also gets this
    // label.
    return {"Если нет прав, вывести сообщение"}; // deniedMessage
}

} // namespace brastel
