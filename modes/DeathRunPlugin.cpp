// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/DeathRunPlugin.h"

namespace brastel {

namespace {

// The director HUD message as AMX Mod X 1.8.3 and later send it (set_dhudmessage only keeps the
// look, show_dhudmessage sends one SVC_DIRECTOR message of the director's message command 6), for
// servers of 1.8.2. Its functions have names of their own, so that a newer compiler, whose
// amxmodx.inc declares the natives, builds the plugin for such a server too.
void AppendDirectorHudFunctions(CodeBuffer& b)
{
    // These globals carry the look from set_director_hud to show_director_hud, so the plugin has
    // to call the first before the second; the look then stays until it is set again.
    b.AppendFragment({CRLF,
                      "new dhud_colour, dhud_effect, Float:dhud_x, Float:dhud_y, Float:dhud_effect_time, "
                      "Float:dhud_hold_time, Float:dhud_fade_in, Float:dhud_fade_out"});
    b.AppendFragment({CRLF, "stock set_director_hud(red = 200, green = 100, blue = 0, Float:x = -1.0, "
                            "Float:y = 0.35, effects = 0, Float:fxtime = 6.0, Float:holdtime = 12.0, "
                            "Float:fadeintime = 0.1, Float:fadeouttime = 0.2)"});
    b.AppendFragment({CRLF, "{"});
    // Packs the colour as 0xRRGGBB: the defaults 200, 100, 0 give 13107200 + 25600 + 0 = 13132800,
    // which is 0xC86400.
    b.AppendFragment({CRLF, "dhud_colour = blue + green * 256 + red * 65536"});
    b.AppendFragment({CRLF, "dhud_x = x"});
    b.AppendFragment({CRLF, "dhud_y = y"});
    b.AppendFragment({CRLF, "dhud_effect = effects"});
    b.AppendFragment({CRLF, "dhud_effect_time = fxtime"});
    b.AppendFragment({CRLF, "dhud_hold_time = holdtime"});
    b.AppendFragment({CRLF, "dhud_fade_in = fadeintime"});
    b.AppendFragment({CRLF, "dhud_fade_out = fadeouttime"});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment({CRLF, "stock show_director_hud(index, const message[], any:...)"});
    b.AppendFragment({CRLF, "{"});
    // At most 128 characters, as the natives cut the text; "%" formats as in show_dhudmessage.
    b.AppendFragment({CRLF, "new text[129]"});
    // The 3 is the position of the first variable argument, after index and message. The returned
    // length is needed below for the size byte.
    b.AppendFragment({CRLF, "new length = vformat(text, charsmax(text), message, 3)"});
    // Index 0 sends to everyone, any other index to that one player.
    b.AppendFragment(
        {CRLF, "message_begin(index ? MSG_ONE_UNRELIABLE : MSG_BROADCAST, SVC_DIRECTOR, _, index)"});
    // Counts the bytes that follow: two single bytes, seven longs of four bytes, the text and its
    // closing zero, so 2 + 28 + 1 = 31 plus the text. "Hello" gives 36, and the longest text 128 +
    // 31 = 159, which still fits in a byte. Adding or removing a write below must change the 31.
    b.AppendFragment({CRLF, "write_byte(length + 31)"});
    b.AppendFragment({CRLF, "write_byte(6)"});
    b.AppendFragment({CRLF, "write_byte(dhud_effect)"});
    b.AppendFragment({CRLF, "write_long(dhud_colour)"});
    // The "_:" drops the Float tag, so the bits of the float are sent unchanged instead of being
    // converted to an integer.
    b.AppendFragment({CRLF, "write_long(_:dhud_x)"});
    b.AppendFragment({CRLF, "write_long(_:dhud_y)"});
    b.AppendFragment({CRLF, "write_long(_:dhud_fade_in)"});
    b.AppendFragment({CRLF, "write_long(_:dhud_fade_out)"});
    b.AppendFragment({CRLF, "write_long(_:dhud_hold_time)"});
    b.AppendFragment({CRLF, "write_long(_:dhud_effect_time)"});
    b.AppendFragment({CRLF, "write_string(text)"});
    b.AppendFragment({CRLF, "message_end()"});
    b.AppendFragment({CRLF, "return length"});
    b.AppendFragment({CRLF, "}"});
}

void AppendHeader(const DeathRunSettings& s, AmxModXVersion server, CodeBuffer& b)
{
    // The only fragment without a leading CRLF: every later line of the plugin brings its own, so
    // no blank line opens the source.
    b.AppendFragment("#include amxmodx");
    b.AppendFragment({CRLF, "#include <cstrike>"});
    b.AppendFragment({CRLF, "#include <fun>"});
    b.AppendFragment({CRLF, "#include <hamsandwich>"});
    if (server == AmxModXVersion::V1_8_2) {
        AppendDirectorHudFunctions(b);
    } else {
        // Since AMX Mod X 1.9 the director HUD natives are built in and no dhudmessage include
        // ships; the guard keeps the plugin compiling with the compilers of 1.8.3 and later.
        b.AppendFragment({CRLF, "#if AMXX_VERSION_NUM < 183"});
        b.AppendFragment({CRLF, "#include <dhudmessage>"});
        b.AppendFragment({CRLF, "#endif"});
    }
    // The generated code is not indented, and tab size 0 turns off the Pawn compiler's loose
    // indentation warning.
    b.AppendFragment({CRLF, "#pragma tabsize 0"});
    // Activated and g_buttons are the plugin's whole round state. Activate sets both,
    // event_new_round clears them, fwdTouch reads the first and key the second.
    b.AppendFragment({CRLF, "new bool:Activated;"});
    b.AppendFragment({CRLF, "new g_buttons"});
    b.AppendFragment({CRLF, "public plugin_init()"});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "Activated = false;"});
    b.AppendFragment(
        {CRLF, "register_plugin(\"", s.pluginName, "\", \"", s.version, "\", \"", s.author, "\")"});
    // Handlers are registered by name, here and in the lines below, so these strings must match
    // the public functions that the later Append functions write: Activate, key, event_new_round
    // and fwdTouch.
    b.AppendFragment({CRLF, "register_clcmd(\"", s.command, "\", \"Activate\")"});
    // Registered without the post argument, so key runs before the game's own use code and can
    // still stop it.
    b.AppendFragment({CRLF, "RegisterHam(Ham_Use, \"func_button\", \"key\") "});
    // The HLTV event with both values at zero marks the start of a round.
    b.AppendFragment({CRLF, "register_event(\"HLTV\", \"event_new_round\", \"a\", \"1=0\", \"2=0\");"});
    // The "&" means that the text contains the given part, so the game's restart notice,
    // #Game_will_restart_in, also resets the mode.
    b.AppendFragment({CRLF, "register_event(\"TextMsg\",\"event_new_round\",\"a\",\"2&#Game_w\");"});
    // A weaponbox is a weapon dropped by a player and an armoury_entity one placed by the map;
    // both share one handler.
    b.AppendFragment({CRLF, "RegisterHam(Ham_Touch, \"weaponbox\", \"fwdTouch\") "});
    b.AppendFragment({CRLF, "RegisterHam(Ham_Touch, \"armoury_entity\", \"fwdTouch\")"});
    b.AppendFragment({CRLF, "}"});
}

void AppendGiveItems(const DeathRunTeamOptions& team, CodeBuffer& b)
{
    if (!team.giveItems)
        return;
    // One weapon, then its ammunition five times.
    b.AppendFragment({CRLF, "give_item( i, \"", team.weaponCode, "\");"});
    b.AppendFragment({CRLF, "give_item( i, \"", team.ammoCode, "\");"});
    b.AppendFragment({CRLF, "give_item( i, \"", team.ammoCode, "\");"});
    b.AppendFragment({CRLF, "give_item( i, \"", team.ammoCode, "\");"});
    b.AppendFragment({CRLF, "give_item( i, \"", team.ammoCode, "\");"});
    b.AppendFragment({CRLF, "give_item( i, \"", team.ammoCode, "\");"});
}

void AppendCounterTerroristBlock(const DeathRunTeamOptions& ct, CodeBuffer& b)
{
    // This block and the terrorists' one stand inside the player loop of Activate and rely on its
    // variable i.
    b.AppendFragment({CRLF, "if ( cs_get_user_team ( i ) == CS_TEAM_CT )"});
    b.AppendFragment({CRLF, "{"});
    // Stripping has to come before AppendGiveItems, or it would take away the weapon just given.
    if (ct.stripWeapons)
        b.AppendFragment({CRLF, "strip_user_weapons ( i );"});
    // Health is written whatever the boxes say; the other options leave no line in the plugin when
    // they are off, so nothing is tested while the game runs.
    b.AppendFragment({CRLF, "set_user_health ( i, ", ct.health, ");"});
    if (ct.speed)
        b.AppendFragment({CRLF, "set_user_maxspeed(i, 600.0);"});
    // Normal gravity is 1.0, so 0.5 halves it.
    if (ct.gravity)
        b.AppendFragment({CRLF, "set_user_gravity(i, 0.5);"});
    AppendGiveItems(ct, b);
    b.AppendFragment({CRLF, "}"});
}

void AppendTerroristBlock(const DeathRunTeamOptions& t, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "if ( cs_get_user_team ( i ) == CS_TEAM_T )"});
    b.AppendFragment({CRLF, "{"});
    if (t.stripWeapons)
        b.AppendFragment({CRLF, "strip_user_weapons ( i );"});
    b.AppendFragment({CRLF, "set_user_health ( i, ", t.health, ");"});
    // Turns on the button block that key applies to terrorists; no option controls it.
    b.AppendFragment({CRLF, "g_buttons = true "});
    if (t.speed)
        b.AppendFragment({CRLF, "set_user_maxspeed(i, 600.0);"});
    if (t.gravity)
        b.AppendFragment({CRLF, "set_user_gravity(i, 0.5);"});
    AppendGiveItems(t, b);
    b.AppendFragment({CRLF, "}"});
}

void AppendActivate(const DeathRunSettings& s, AmxModXVersion server, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "public Activate ( id )"});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "if ( Activated || !( cs_get_user_team( id ) & CS_TEAM_T ))"});
    b.AppendFragment({CRLF, "return;"});
    // Marks the round as started, so the mode runs once per round and weapon pick-up is blocked.
    b.AppendFragment({CRLF, "Activated = true;"});
    b.AppendFragment({CRLF, "new i;"});
    // Player indexes run from 1 to 32; index 0 is the server.
    b.AppendFragment({CRLF, "for (i = 1; i < 33; i++) "});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "if ( is_user_alive ( i ) )"});
    b.AppendFragment({CRLF, "{"});
    // Both team blocks go into the same loop body, and a player is in one team at a time, so at
    // most one of them acts on each living player.
    AppendCounterTerroristBlock(s.counterTerrorists, b);
    AppendTerroristBlock(s.terrorists, b);
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment({CRLF, "}"});
    // Has to make the same choice as AppendHeader, since set_director_hud and show_director_hud
    // are written only into plugins for 1.8.2.
    if (server == AmxModXVersion::V1_8_2) {
        b.AppendFragment({CRLF,
                          "set_director_hud(random_num(0, 255), random_num(0, 255), random_num(0, 255), "
                          "0.01, 0.50, 0, 6.0, 8.0, 1.0, 1.5); "});
        // The text stands where the function expects a format string, which is why it goes through
        // FormatText rather than being inserted as typed. Index 0 shows it to all players.
        b.AppendFragment({CRLF, "show_director_hud( 0, \"", FormatText(s.dhudText), "\");"});
    } else {
        b.AppendFragment({CRLF, "set_dhudmessage(random_num(0, 255), random_num(0, 255), random_num(0, 255), "
                                "0.01, 0.50, 0, 6.0, 8.0, 1.0, 1.5); "});
        b.AppendFragment({CRLF, "show_dhudmessage( 0, \"", FormatText(s.dhudText), "\");"});
    }
    b.AppendFragment({CRLF, "server_cmd(\"deathrun_mode PRIZ\");"});
    b.AppendFragment({CRLF, "}"});
}

void AppendNewRound(CodeBuffer& b)
{
    b.AppendFragment({CRLF, "public event_new_round(id) "});
    b.AppendFragment({CRLF, "{ "});
    b.AppendFragment({CRLF, "new i  "});
    b.AppendFragment({CRLF, "{ "});
    // Lets the mode be started again in the new round and weapons be picked up once more.
    b.AppendFragment({CRLF, "Activated = false;"});
    b.AppendFragment(CRLF);
    b.AppendFragment({CRLF, "for(i=1;i<= 33;i++) "});
    b.AppendFragment({CRLF, "if(is_user_connected(i)) "});
    b.AppendFragment({CRLF, "g_buttons = false "});
    // Closes the inner block opened above, so that the braces of the plugin balance.
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment({CRLF, "}"});
}

void AppendTouchAndButtonHooks(CodeBuffer& b)
{
    b.AppendFragment({CRLF, "public fwdTouch(ent, id) "});
    b.AppendFragment({CRLF, "{  "});
    // HAM_SUPERCEDE keeps the game's own touch code from running, so while the mode is on no
    // living player of either team picks up these weapons. Otherwise HAM_IGNORED lets the touch
    // through.
    b.AppendFragment({CRLF, "if ( is_user_alive(id)  && Activated )     "});
    b.AppendFragment({CRLF, "return HAM_SUPERCEDE;"});
    b.AppendFragment({CRLF, "return HAM_IGNORED     "});
    // Team 1 is the terrorists: while g_buttons is set, a living terrorist's use of a func_button
    // is swallowed, and counter-terrorists can still press it.
    b.AppendFragment({CRLF, "}", CRLF, "public key(ent, idcaller, idactivator, use_type, Float:value) ", CRLF,
                      "{ ", CRLF,
                      "if (is_user_alive(idactivator) && g_buttons &&  get_user_team(idactivator) == 1)"});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "return HAM_SUPERCEDE  "});
    b.AppendFragment({CRLF, "} "});
    b.AppendFragment({CRLF, "return HAM_IGNORED      ", CRLF, "} "});
}

} // namespace

void GenerateDeathRunPlugin(const DeathRunSettings& settings, AmxModXVersion server, CodeBuffer& buffer)
{
    // The header must come first, because Pawn needs the includes and the globals Activated and
    // g_buttons before the functions that use them.
    AppendHeader(settings, server, buffer);
    AppendActivate(settings, server, buffer);
    AppendNewRound(buffer);
    AppendTouchAndButtonHooks(buffer);
}

void GenerateDeathRunPlugin(const DeathRunSettings& settings, CodeBuffer& buffer)
{
    // Three arguments select the overload above. The two-argument form serves
    // DeathRunPluginKind::Generate, which has no server version to pass.
    GenerateDeathRunPlugin(settings, DefaultAmxModXVersion, buffer);
}

} // namespace brastel
