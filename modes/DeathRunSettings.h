// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FieldList.h"

#include <string>

namespace brastel {

// What happens to one team when the DeathRun mode starts.
struct DeathRunTeamOptions {
    bool stripWeapons = false;
    // Held as text, so an entry that is not a number can still be stored; nothing here parses it
    // or limits its range.
    std::string health = "100";
    bool speed = false;
    bool gravity = false;
    bool giveItems = false;
    // The default is a Russian prompt, not an item name, so an untouched team carries this text
    // rather than an empty string.
    std::string weaponCode = "Код оружия";
    std::string ammoCode = "Код патронов";

    bool operator==(const DeathRunTeamOptions&) const = default;
};

// Everything the DeathRun emitter needs; defaults are the window's initial values.
struct DeathRunSettings {
    std::string pluginName;
    std::string author;
    std::string version;
    std::string command;
    DeathRunTeamOptions terrorists;
    DeathRunTeamOptions counterTerrorists;
    std::string dhudText = "Текст dhud";

    bool operator==(const DeathRunSettings&) const = default;
};

// A new team field has to be listed here by hand, while the defaulted operator== picks it up by
// itself. The keys must equal those BoundControls in modes/Unit5.cpp uses.
template <RecordOf<DeathRunTeamOptions> Team, typename Visitor>
void VisitFields(Team& team, Visitor& visit)
{
    visit("stripWeapons", team.stripWeapons);
    visit("health", team.health);
    visit("speed", team.speed);
    visit("gravity", team.gravity);
    visit("giveItems", team.giveItems);
    visit("weaponCode", team.weaponCode);
    visit("ammoCode", team.ammoCode);
}

template <RecordOf<DeathRunSettings> Settings, typename Visitor>
void VisitFields(Settings& settings, Visitor& visit)
{
    visit("pluginName", settings.pluginName);
    visit("author", settings.author);
    visit("version", settings.version);
    visit("command", settings.command);
    // Each team is handed over whole, so its own fields are reached through the team overload
    // above.
    visit("terrorists", settings.terrorists);
    visit("counterTerrorists", settings.counterTerrorists);
    visit("dhudText", settings.dhudText);
}

} // namespace brastel
