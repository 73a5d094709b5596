// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WeaponList.h"
#include "modes/JailBreakPlugin.h"

namespace brastel {

// Maps a settings field to the label, control and role its window shows. A non-empty group means a
// team field and both teams share those rows; an empty group means a field of the plugin itself.
// Keys are tested one by one, and the last row of each branch answers without a test.
FieldLook JailBreakPluginKind::Look(const FieldName& name)
{
    if (!name.group.empty()) {
        if (name.key == "stripWeapons")
            return {"Забрать оружие", FieldControl::CheckBox};
        if (name.key == "speed")
            return {"Скорость", FieldControl::CheckBox};
        if (name.key == "gravity")
            return {"Гравитация", FieldControl::CheckBox};
        if (name.key == "invisibility")
            return {"Невидемость", FieldControl::CheckBox};
        // The one row that looks at which team it is: the two labels differ only in letter case.
        if (name.key == "health")
            return {name.group == "terrorists" ? "Хп" : "ХП", FieldControl::Edit, FieldRole::Health};
        if (name.key == "armor")
            return {"Броня", FieldControl::Edit, FieldRole::WholeNumber};
        if (name.key == "giveWeapon")
            return {"Выдать оружие", FieldControl::CheckBox};
        // Reached by whatever team key was not matched above, so a new team field needs its own
        // test before this.
        return {.label = "Оружие",
                .control = FieldControl::EditableList,
                .choices = WeaponList,
                .named = "Оружие под «Выдать оружие»",
                .hint = true}; // weaponName
    }
    if (name.key == "pluginName")
        return {"Название плагина"};
    if (name.key == "command")
        return {"Команда вызова", FieldControl::Edit, FieldRole::ChatCommand};
    return {"Автор"}; // author
}

} // namespace brastel
