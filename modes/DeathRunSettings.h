#pragma once

#include <string>

namespace brastel {

// What happens to one team when the DeathRun mode starts.
struct DeathRunTeamOptions {
    bool stripWeapons = false;
    std::string health = "100";
    bool speed = false;
    bool gravity = false;
    bool giveItems = false;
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

} // namespace brastel
