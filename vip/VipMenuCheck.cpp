// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/FieldRules.h"
#include "core/check/KindCheck.h"
#include "core/WeaponList.h"
#include "vip/VipMenuPlugin.h"

#include <algorithm>

namespace brastel {

namespace {

constexpr std::array OwnMessages = std::to_array<CatalogueMessage>({
    {"vip", "a VIP menu of abilities and weapons", "VIP-меню способностей и оружия"},
    {"vip", "%1 is no weapon of the list, and give_item gives nothing. Choose a weapon from the list.",
     "%1 — такого оружия нет в списке, и give_item ничего не выдаст. Выберите оружие из списка."},
    {"vip",
     "%1 is typed but not chosen from the list, and the plugin gives no weapon. "
     "Choose a weapon from the list.",
     "%1 вписано, но не выбрано из списка, и плагин не выдаст оружие. Выберите оружие из списка."},
    {"vip",
     "the field is empty, and a player without the access flag gets an empty line in the chat. "
     "Type a message, for example \"Menu for VIP only\".",
     "поле пустое, и игрок без флага доступа получит в чат пустую строку. "
     "Впишите сообщение, например «Меню только для VIP»."},
    {"vip",
     "no item of the menu is ticked, and the game shows no menu to a player with the access flag. "
     "Tick the items that belong in the menu.",
     "в меню не отмечен ни один пункт, и игра не покажет его игроку с флагом доступа. "
     "Отметьте пункты, которые должны быть в меню."},
});

bool IsListedWeapon(const std::string& text)
{
    return std::find(WeaponList.begin(), WeaponList.end(), text) != WeaponList.end();
}

// A weapon typed into the list instead of chosen from it: the item's case gives nothing, either
// because the plugin gets no give line (nothing chosen) or because the game has no such weapon.
void CheckTypedWeapons(const VipMenuSettings& settings, std::vector<Finding>& findings)
{
    for (int index = 0; index < VipMenuRowCount; ++index) {
        const VipMenuRow& row = settings.rows[index];
        if (!row.enabled || row.weaponText == VipMenuRow().weaponText)
            continue;
        const bool chosen = row.weaponIndex != -1;
        if (chosen ? IsListedWeapon(row.weaponText) : plugin_check::Trimmed(row.weaponText).empty())
            continue; // a weapon of the list, or none at all
        const FieldDescription& field = CheckDescription<VipMenuPluginKind>(
            FieldPath(RowPath("rows", std::size_t(index)), "weaponText"));
        const std::string_view why =
            chosen
                ? "%1 is no weapon of the list, and give_item gives nothing. Choose a weapon from the list."
                : "%1 is typed but not chosen from the list, and the plugin gives no weapon. Choose a weapon "
                  "from the list.";
        InsertInFieldOrder(findings,
                           FieldFinding(Severity::Warning, "weapon-typed", field,
                                        FormatMessage(KindMessage<VipMenuPluginKind>(why),
                                                      {plugin_check::Shown(row.weaponText)})),
                           CheckDescriptions<VipMenuPluginKind>());
    }
}

// The chat line for players without the flag: an empty one is an empty line in their chat.
void CheckEmptyMessage(const VipMenuSettings& settings, std::vector<Finding>& findings)
{
    if (!plugin_check::Trimmed(settings.deniedMessage).empty())
        return;
    InsertInFieldOrder(
        findings,
        FieldFinding(Severity::Warning, "empty-message", CheckDescription<VipMenuPluginKind>("deniedMessage"),
                     KindMessage<VipMenuPluginKind>(
                         "the field is empty, and a player without the access flag gets an empty line in "
                         "the chat. Type a message, for example \"Menu for VIP only\".")),
        CheckDescriptions<VipMenuPluginKind>());
}

// No row ticked: the menu has no item, and the game shows holders of the flag nothing.
void CheckNoItems(const VipMenuSettings& settings, std::vector<Finding>& findings)
{
    if (std::any_of(settings.rows.begin(), settings.rows.end(),
                    [](const VipMenuRow& row) { return row.enabled; }))
        return;
    findings.push_back(
        FieldFinding(Severity::Warning, "no-items", CheckDescription<VipMenuPluginKind>("rows[0].enabled"),
                     KindMessage<VipMenuPluginKind>(
                         "no item of the menu is ticked, and the game shows no menu to a player with the "
                         "access flag. Tick the items that belong in the menu.")));
}

} // namespace

std::span<const CatalogueMessage> VipMenuPluginKind::Messages()
{
    return OwnMessages;
}

std::vector<Finding> VipMenuPluginKind::Check(const Settings& settings, const CharacterEncoding& encoding,
                                              AmxModXVersion version)
{
    std::vector<Finding> findings = CheckKindPlugin<VipMenuPluginKind>(settings, GenerateVipMenuPlugin,
                                                                       encoding, version);
    CheckEmptyMessage(settings, findings);
    CheckTypedWeapons(settings, findings);
    CheckNoItems(settings, findings); // a flag of the rows: after every text field
    return findings;
}

} // namespace brastel
