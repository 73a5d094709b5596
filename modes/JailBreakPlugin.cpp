// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/JailBreakPlugin.h"

namespace brastel {

namespace {

// Writes the Pawn source of the JailBreak plugin: includes, defines and plugin_init first, then
// the command handler that loops over the players and applies their team's options. Each line
// begins with its CRLF instead of ending with one, so pieces join without extra care and the text
// opens with a line break. The two halves are tied by the handler name igrajb, registered in the
// first and defined in the second.
void AppendHeader(const JailBreakSettings& s, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "#include <amxmodx>"});
    b.AppendFragment({CRLF, "#include <cstrike>"});
    b.AppendFragment({CRLF, "#include <amxmisc>"});
    b.AppendFragment({CRLF, "#include <engine>"});
    b.AppendFragment({CRLF, "#include <fun>"});
    b.AppendFragment({CRLF, "#include <hamsandwich>"});
    b.AppendFragment(CRLF);
    b.AppendFragment({CRLF, "#define PLUGIN \"", s.pluginName, "\""});
    b.AppendFragment({CRLF, "#define VERSION \"1.0\""});
    b.AppendFragment({CRLF, "#define AUTHOR \"", s.author, "\""});
    b.AppendFragment(CRLF);
    b.AppendFragment({CRLF, "public plugin_init() {"});
    b.AppendFragment({CRLF, "register_plugin(PLUGIN, VERSION, AUTHOR)"});
    b.AppendFragment({CRLF, "register_clcmd(\"", s.command, "\", \"igrajb\")"});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment(CRLF);
}

// Weapons are taken before any is given, so a player who gets both keeps the new weapon.
void AppendTeamOptions(const JailBreakTeamOptions& team, CodeBuffer& b)
{
    // Health and armor are written for every team; the other options add a line only when ticked.
    // Default health gives "set_user_health(Players[i], 100)".
    b.AppendFragment({CRLF, "set_user_health(Players[i], ", team.health, ")"});
    if (team.stripWeapons)
        b.AppendFragment({CRLF, "strip_user_weapons(Players[i])"});
    if (team.giveWeapon)
        b.AppendFragment({CRLF, "give_item(Players[i], \"", team.weaponName, "\")"});
    if (team.speed)
        b.AppendFragment({CRLF, "set_user_maxspeed(Players[i],100.0)  "});
    // The value is a multiplier of normal gravity, so 0.5 halves it.
    if (team.gravity)
        b.AppendFragment({CRLF, "set_user_gravity(Players[i],0.5)"});
    // Additive rendering at amount 3 of 255 leaves the model barely visible rather than removing
    // it.
    if (team.invisibility)
        b.AppendFragment(
            {CRLF, "set_user_rendering(Players[i], kRenderFxNone, 0, 0, 0, kRenderTransAdd, 3)"});
    b.AppendFragment({CRLF, "set_user_armor(Players[i],", team.armor, ")"});
}

// Both teams' options refer to Players[i], so they have to be written inside the loop this opens.
void AppendGameCommand(const JailBreakSettings& s, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "public igrajb(id)"});
    b.AppendFragment({CRLF, "{"});
    // The generated plugin does not register this command itself, so it has an effect only on a
    // server that knows it.
    b.AppendFragment({CRLF, "server_cmd(\"block_weapons\")"});
    b.AppendFragment({CRLF, "new Players[32]"});
    b.AppendFragment({CRLF, "new playerCount, i"});
    // Flag "a" leaves out dead players and "c" leaves out bots, so only living humans get the
    // options.
    b.AppendFragment({CRLF, "get_players(Players, playerCount, \"ac\")"});
    b.AppendFragment({CRLF, "for (i=0; i<playerCount; i++)"});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "if(cs_get_user_team(Players[i]) == CS_TEAM_CT || !is_user_alive(Players[i]))"});
    b.AppendFragment({CRLF, "{"});
    AppendTeamOptions(s.counterTerrorists, b);
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment(
        {CRLF, "else if(cs_get_user_team(Players[i]) == CS_TEAM_T || !is_user_alive(Players[i]))"});
    b.AppendFragment({CRLF, "{"});
    AppendTeamOptions(s.terrorists, b);
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment(CRLF);
    b.AppendFragment(CRLF);
    b.AppendFragment(CRLF);
    b.AppendFragment(CRLF);
}

} // namespace

void GenerateJailBreakPlugin(const JailBreakSettings& settings, CodeBuffer& buffer)
{
    // The header comes first because the handler calls natives that its includes declare.
    AppendHeader(settings, buffer);
    AppendGameCommand(settings, buffer);
}

} // namespace brastel
