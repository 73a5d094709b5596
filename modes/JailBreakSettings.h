#pragma once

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
    std::string weaponName = "Выберите";  // the text the weapon list shows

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

} // namespace brastel
