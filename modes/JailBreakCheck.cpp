// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/JailBreakPlugin.h"

namespace brastel {

namespace {

FieldDescription DescribeJailBreakField(const FieldName& name)
{
    if (!name.group.empty()) {
        const bool terrorists = name.group == "terrorists";
        const std::string team = terrorists ? " в «Команды Т»" : " в «Команды КТ»";
        if (name.key == "health")
            return {(terrorists ? "«Хп»" : "«ХП»") + team, FieldRole::Health};
        if (name.key == "armor")
            return {"«Броня»" + team, FieldRole::WholeNumber};
        return {"Оружие под «Выдать оружие»" + team, FieldRole::Text, JailBreakTeamOptions().weaponName};  // weaponName
    }
    return QuotedLabel(JailBreakPluginKind::Look(name));  // pluginName, command, author
}

} // namespace

std::vector<Finding> JailBreakPluginKind::Check(const Settings& settings, const CharacterEncoding& encoding)
{
    return CheckGeneratedPlugin(settings, GenerateJailBreakPlugin, DescribeJailBreakField, encoding);
}

} // namespace brastel
