// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/DeathRunPlugin.h"

namespace brastel {

namespace {

FieldDescription DescribeDeathRunField(const FieldName& name)
{
    if (!name.group.empty()) {
        const std::string team = name.group == "terrorists" ? " в «Что сделать с Т?»" : " в «Что сделать с СТ?»";
        const DeathRunTeamOptions hints;
        if (name.key == "health")
            return {"«Здоровье равно»" + team, FieldRole::Health};
        if (name.key == "weaponCode")
            return {"Код оружия" + team, FieldRole::Text, hints.weaponCode};
        return {"Код патронов" + team, FieldRole::Text, hints.ammoCode};  // ammoCode
    }
    if (name.key == "dhudText")
        return {"Текст dhud", FieldRole::DirectorHudText};
    return QuotedLabel(DeathRunPluginKind::Look(name));  // pluginName, author, version, command
}

} // namespace

std::vector<Finding> DeathRunPluginKind::Check(const Settings& settings, const CharacterEncoding& encoding)
{
    return CheckGeneratedPlugin(settings, GenerateDeathRunPlugin, DescribeDeathRunField, encoding);
}

} // namespace brastel
