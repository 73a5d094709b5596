// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/DeathRunPlugin.h"

namespace brastel {

// Chooses the label, control and role with which the window shows a DeathRun setting. A name with
// a group is a team option, and only its key is tested, so both teams get the same look; a name
// without one belongs to the whole plugin. Each half ends in an untested return, so a newly added
// field needs its own test or it will appear as the ammunition code or the HUD text.
FieldLook DeathRunPluginKind::Look(const FieldName& name)
{
    if (!name.group.empty()) {
        if (name.key == "stripWeapons")
            return {"Забрать оружие", FieldControl::CheckBox};
        if (name.key == "health")
            return {"Здоровье равно", FieldControl::DigitsEdit, FieldRole::Health};
        if (name.key == "speed")
            return {"Скорость", FieldControl::CheckBox};
        if (name.key == "gravity")
            return {"Гравитация", FieldControl::CheckBox};
        if (name.key == "giveItems")
            return {"Выдать оружие и патроны", FieldControl::CheckBox};
        if (name.key == "weaponCode")
            return {.label = "Код оружия", .hint = true};
        return {.label = "Код патронов", .hint = true}; // ammoCode
    }
    if (name.key == "pluginName")
        return {"Название плагина"};
    if (name.key == "author")
        return {"Автор"};
    if (name.key == "version")
        return {"Версия"};
    if (name.key == "command")
        return {"Команда вызова", FieldControl::Edit, FieldRole::ChatCommand};
    return {"Текст dhud", FieldControl::Edit, FieldRole::DirectorHudText}; // dhudText
}

} // namespace brastel
