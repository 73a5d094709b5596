// SPDX-License-Identifier: GPL-3.0-or-later
#include "vip/VipMenuPlugin.h"

#include "core/WeaponList.h"
#include "core/check/FieldRules.h"

#include <algorithm>

namespace brastel {

namespace {

FieldDescription DescribeVipMenuField(const FieldName& name)
{
    if (name.group == "rows") {
        const std::string n = std::to_string(name.row + 1);
        if (name.key == "itemText")
            return {"«Пункты», строка " + n};
        return {"«Оружие», строка " + n, FieldRole::Text, VipMenuRow().weaponText};  // weaponText
    }
    return QuotedLabel(VipMenuPluginKind::Look(name));  // command, accessFlag, menuTitle, deniedMessage
}

bool IsListedWeapon(const std::string& text)
{
    return std::find(WeaponList.begin(), WeaponList.end(), text) != WeaponList.end();
}

// A weapon typed into the list instead of chosen from it: the item's case gives nothing, either
// because the plugin gets no give line (nothing chosen) or because the game has no such weapon.
void CheckTypedWeapons(const VipMenuSettings& settings, std::vector<Finding>& findings)
{
    const std::vector<CheckedField> fields = TextFieldsOf(settings, DescribeVipMenuField);
    for (int index = 0; index < VipMenuRowCount; ++index) {
        const VipMenuRow& row = settings.rows[index];
        if (!row.enabled || row.weaponText == VipMenuRow().weaponText)
            continue;
        const bool chosen = row.weaponIndex != -1;
        if (chosen ? IsListedWeapon(row.weaponText) : plugin_check::Trimmed(row.weaponText).empty())
            continue;  // a weapon of the list, or none at all
        const std::string path = "rows[" + std::to_string(index) + "].weaponText";
        const std::string label = DescribeVipMenuField({"rows", index, "weaponText"}).label;
        const std::string why = chosen ? " — такого оружия нет в списке, и give_item ничего не выдаст"
                                       : " вписано, но не выбрано из списка, и плагин не выдаст оружие";
        InsertInFieldOrder(findings,
                           {Severity::Warning, "weapon-typed", path,
                            label + ": " + plugin_check::Shown(row.weaponText) + why + ". Выберите оружие из списка."},
                           fields);
    }
}

// The chat line for players without the flag: an empty one is an empty line in their chat.
void CheckEmptyMessage(const VipMenuSettings& settings, std::vector<Finding>& findings)
{
    if (!plugin_check::Trimmed(settings.deniedMessage).empty())
        return;
    const std::string label = DescribeVipMenuField({"", -1, "deniedMessage"}).label;
    InsertInFieldOrder(findings,
                       {Severity::Warning, "empty-message", "deniedMessage",
                        label + ": поле пустое, и игрок без флага доступа получит в чат пустую строку. Впишите "
                                "сообщение, например «Меню только для VIP»."},
                       TextFieldsOf(settings, DescribeVipMenuField));
}

// No row ticked: the menu has no item, and the game shows holders of the flag nothing.
void CheckNoItems(const VipMenuSettings& settings, std::vector<Finding>& findings)
{
    if (std::any_of(settings.rows.begin(), settings.rows.end(), [](const VipMenuRow& row) { return row.enabled; }))
        return;
    const FieldLook look = VipMenuPluginKind::Look({"rows", 0, "enabled"});
    findings.push_back({Severity::Warning, "no-items", "rows[0].enabled",
                        QuotedLabel(look).label + ": в меню не отмечен ни один пункт, и игра не покажет его игроку "
                                                  "с флагом доступа. Отметьте пункты, которые должны быть в меню."});
}

} // namespace

std::vector<Finding> VipMenuPluginKind::Check(const Settings& settings, const CharacterEncoding& encoding)
{
    std::vector<Finding> findings = CheckGeneratedPlugin(settings, GenerateVipMenuPlugin, DescribeVipMenuField, encoding);
    CheckEmptyMessage(settings, findings);
    CheckTypedWeapons(settings, findings);
    CheckNoItems(settings, findings);  // a flag of the rows: after every text field
    return findings;
}

} // namespace brastel
