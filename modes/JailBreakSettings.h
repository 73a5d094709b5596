// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FieldList.h"

#include <string>

namespace brastel {

// What happens to the players of one team when the JailBreak game starts.
struct JailBreakTeamOptions {
    bool stripWeapons = false;
    bool speed = false;
    bool gravity = false;
    bool invisibility = false;
    std::string health = "100";
    std::string armor = "0";
    bool giveWeapon = false;
    std::string weaponName = "Выберите"; // the text the weapon list shows

    bool operator==(const JailBreakTeamOptions&) const = default;
};

// Everything the JailBreak emitter needs; defaults are the window's initial values.
struct JailBreakSettings {
    std::string pluginName;
    std::string command;
    std::string author;
    JailBreakTeamOptions terrorists;
    JailBreakTeamOptions counterTerrorists = CounterTerroristDefaults();

    bool operator==(const JailBreakSettings&) const = default;

    static JailBreakTeamOptions CounterTerroristDefaults()
    {
        JailBreakTeamOptions options;
        options.armor = "100";
        return options;
    }
};

template <RecordOf<JailBreakTeamOptions> Team, typename Visitor>
void VisitFields(Team& team, Visitor& visit)
{
    visit("stripWeapons", team.stripWeapons);
    visit("speed", team.speed);
    visit("gravity", team.gravity);
    visit("invisibility", team.invisibility);
    visit("health", team.health);
    visit("armor", team.armor);
    visit("giveWeapon", team.giveWeapon);
    visit("weaponName", team.weaponName);
}

template <RecordOf<JailBreakSettings> Settings, typename Visitor>
void VisitFields(Settings& settings, Visitor& visit)
{
    visit("pluginName", settings.pluginName);
    visit("command", settings.command);
    visit("author", settings.author);
    visit("terrorists", settings.terrorists);
    visit("counterTerrorists", settings.counterTerrorists);
}

} // namespace brastel
