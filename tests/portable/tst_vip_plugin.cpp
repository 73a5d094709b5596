// SPDX-License-Identifier: GPL-3.0-or-later
#include "vip/VipMenuPlugin.h"

#include "GenerationTestSupport.h"

#include <doctest/doctest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace brastel;
using namespace brastel::testing;

namespace {

// Builds VIP menu plugins from settings and compares the generated text with what is expected.
// Small builder functions fill a VipMenuSettings, Generate turns it into text through a fresh
// buffer, and the test cases check either the whole text against a stored file or its line count,
// a run of lines and strings that must be absent. The builders set only what a case is about, so
// the expectations also depend on the defaults of VipMenuSettings. The last test works on a buffer
// directly, because it needs to generate into the same one twice.
std::string Generate(const VipMenuSettings& settings)
{
    CodeBuffer buffer;
    GenerateVipMenuPlugin(settings, buffer);
    return buffer.Text();
}

// These values belong to vip_example.sma, which workedExample compares in full, so a change here
// needs the same change in that file. Row 1 has both an ability and a weapon, row 2 an ability
// alone.
VipMenuSettings WorkedExample()
{
    VipMenuSettings s;
    s.command = "say /vipmenu";
    s.accessFlag = "ADMIN_LEVEL_H";
    s.menuTitle = "VIP Menu";
    s.deniedMessage = "Only for VIP";
    s.rows[0].enabled = true;
    s.rows[0].itemText = "Godmode + AK-47";
    s.rows[0].ability = 0;
    s.rows[0].weaponIndex = 24;
    s.rows[0].weaponText = "weapon_ak47";
    s.rows[1].enabled = true;
    s.rows[1].itemText = "Green glow";
    s.rows[1].ability = 9;
    // An index of -1 stands for no chosen weapon, so this row gets no give_item line.
    s.rows[1].weaponIndex = -1;
    return s;
}

// Row numbers count from 1, as in the generated menu, while the array counts from 0: Enabled({2,
// 7}) ticks rows[1] and rows[6]. A number of 0 would index before the array.
VipMenuSettings Enabled(std::initializer_list<int> rowNumbers)
{
    VipMenuSettings s;
    for (int number : rowNumbers)
        s.rows[number - 1].enabled = true;
    return s;
}

// Ticks row 1 alone. Passing -1 as ability or weaponIndex means nothing is chosen there, and
// weaponText reaches the plugin only when weaponIndex is a real choice.
VipMenuSettings Row1(int ability, int weaponIndex, const std::string& weaponText)
{
    VipMenuSettings s = Enabled({1});
    s.rows[0].ability = ability;
    s.rows[0].weaponIndex = weaponIndex;
    s.rows[0].weaponText = weaponText;
    return s;
}

// The tick is left at its default while ability, weapon and text are all filled in, so that
// structure can show that the tick alone decides whether a row is written.
VipMenuSettings UntickedRowWithChoices()
{
    VipMenuSettings s;
    s.rows[2].ability = 2;
    s.rows[2].weaponIndex = 5;
    s.rows[2].weaponText = "weapon_c4";
    return s;
}

// Row 3 alone ticked; row 1 has a choice that must not leak into row 3.
VipMenuSettings OnlyRow3WithSpeed()
{
    VipMenuSettings s = Enabled({3});
    s.rows[0].ability = 0;
    s.rows[2].ability = 2;
    return s;
}

// Both rows get ability 7, the money statement, which has to appear once in each case rather than
// be merged.
VipMenuSettings SameAbilityTwice()
{
    VipMenuSettings s = Enabled({1, 2});
    s.rows[0].ability = s.rows[1].ability = 7;
    return s;
}

} // namespace

// FirstDifference gives an empty string when the texts agree; otherwise its text becomes the
// failure message.
TEST_CASE("workedExample")
{
    const std::string expected = ReadExpectedPlugin("vip_example.sma");
    const std::string difference = FirstDifference(expected, Generate(WorkedExample()));
    CHECK_MESSAGE(difference.empty(), difference);
}

namespace {

// After the name and settings, each entry gives the total line count, the line where the run
// starts, the run itself and the strings that must not occur. The counts add up: 61 lines without
// rows, 4 more for each ticked row (one menu_additem, then the case label and its two braces), and
// 1 for each ability or weapon. Two rows with an ability each make 61 + 2 * 5 = 71. A start of 0
// is used where the entry names no position.
std::vector<PluginFacts<VipMenuSettings>> StructureData()
{
    std::vector<PluginFacts<VipMenuSettings>> cases;
    const VipMenuSettings untouched;
    cases.push_back({"no row: first line empty, includes run into defines",
                     untouched,
                     61,
                     1,
                     {"", "#include amxmodx", "#include <fun>", "#include <cstrike>", "#include <engine>",
                      "#define PLUGIN \"vipmenu\""},
                     {"menu_additem", "case "}});
    cases.push_back(
        {"no row: empty command", untouched, 61, 12, {"    register_clcmd( \"\", \"VIPMenu\" ); "}, {}});
    cases.push_back({"no row: title colour alone, blank line follows",
                     untouched,
                     61,
                     19,
                     {"   new vip_menu = menu_create( \"\\r\", \"menu_handler\" ); ", "",
                      "menu_setprop( vip_menu, MPROP_EXIT, MEXIT_ALL ); "},
                     {}});
    cases.push_back(
        {"no row: empty denied message", untouched, 61, 26, {"    client_print(id, print_chat, \"\") "}, {}});
    // client_print formats its text: each "%" is written twice there, and nowhere else.
    VipMenuSettings percent = Enabled({1});
    percent.command = "say /vip%";
    percent.menuTitle = "100% VIP";
    percent.rows[0].itemText = "50%";
    percent.deniedMessage = "Только 100% VIP, %s";
    // The absent strings are what the item, the title and the command would contain if their
    // percent signs were doubled too.
    cases.push_back({"percent: the denied message",
                     percent,
                     65,
                     0,
                     {"    client_print(id, print_chat, \"Только 100%% VIP, %%s\") "},
                     {"%%\", \"1\"", "\\r100%%", "vip%%"}});
    cases.push_back({"percent: command, title and item as typed",
                     percent,
                     65,
                     12,
                     {"    register_clcmd( \"say /vip%\", \"VIPMenu\" ); "},
                     {}});
    // An unbracketed "flags & ADMIN_KICK|ADMIN_BAN" would apply & first and then be true for
    // everyone, as the second flag is simply added in. The list also holds a sum, a negative
    // number, a call and a value with its own brackets, which gets a second pair.
    for (const char* flag :
         {"ADMIN_KICK|ADMIN_BAN", "ADMIN_KICK+ADMIN_BAN", "(ADMIN_CFG)", "-1", "read_flags(\"t\")"}) {
        VipMenuSettings combined;
        combined.accessFlag = flag;
        cases.push_back({"flag " + std::string(flag) + " in brackets",
                         combined,
                         61,
                         17,
                         {"if(get_user_flags(id) & (" + std::string(flag) + "))"},
                         {}});
    }
    // Names parted only by a blank go out unchanged, unlike the flags in the loop above.
    VipMenuSettings twoNames;
    twoNames.accessFlag = "ADMIN_KICK ADMIN_BAN";
    cases.push_back({"flag of names and blanks as typed",
                     twoNames,
                     61,
                     17,
                     {"if(get_user_flags(id) & ADMIN_KICK ADMIN_BAN)"},
                     {}});
    cases.push_back(
        {"no row: switch without cases",
         untouched,
         61,
         56,
         {"  switch( key ) ", "{", "} ", "menu_destroy( menu ); ", "return PLUGIN_HANDLED; ", "} "},
         {}});

    // The item text is the row's default, and the string after it is the row number, the same
    // number as in the case label. The row is the first item in the menu yet keeps its number 5.
    cases.push_back({"only row 5, nothing chosen: item",
                     Enabled({5}),
                     65,
                     19,
                     {"   new vip_menu = menu_create( \"\\r\", \"menu_handler\" ); ",
                      "   menu_additem( vip_menu, \"Пункт 5\", \"5\", 0 );", ""},
                     {"give_item", "Пункт 1"}});
    cases.push_back({"only row 5, nothing chosen: empty case",
                     Enabled({5}),
                     65,
                     57,
                     {"  switch( key ) ", "{", "case 5:", "{", "}", "} "},
                     {}});

    cases.push_back({"weapon without ability",
                     Row1(-1, 3, "weapon_hegrenade"),
                     66,
                     0,
                     {"{", "case 1:", "{", "give_item( id, \"weapon_hegrenade\" );", "}", "} "},
                     {}});
    cases.push_back({"ability without weapon",
                     Row1(4, -1, "Выберите"),
                     66,
                     0,
                     {"{", "case 1:", "{", "set_user_health(id, 255)", "}", "} "},
                     {"give_item"}});
    // The index decides, not the text: with -1 the weapon name is ignored and the count stays at
    // 65.
    cases.push_back({"weapon text without a chosen entry gives nothing",
                     Row1(-1, -1, "weapon_awp"),
                     65,
                     0,
                     {"case 1:", "{", "}"},
                     {"give_item", "weapon_awp"}});
    // Index 0 is a real choice, so a test for "greater than zero" would lose this line. The name
    // written is weaponText, which may differ from the list entry.
    cases.push_back({"give line carries the shown text, not the list entry",
                     Row1(-1, 0, "my_weapon"),
                     66,
                     0,
                     {"case 1:", "{", "give_item( id, \"my_weapon\" );", "}"},
                     {"weapon_p228"}});

    // Gaps between ticked rows are not closed up: row 7 is the second item but keeps the key "7".
    // Two rows without choices give 61 + 2 * 4 = 69 lines.
    cases.push_back({"rows 2 and 7: items in row order",
                     Enabled({2, 7}),
                     69,
                     20,
                     {"   menu_additem( vip_menu, \"Пункт 2\", \"2\", 0 );",
                      "   menu_additem( vip_menu, \"Пункт 7\", \"7\", 0 );", ""},
                     {"Пункт 1", "case 1:"}});
    cases.push_back({"rows 2 and 7: cases in row order",
                     Enabled({2, 7}),
                     69,
                     0,
                     {"{", "case 2:", "{", "}", "case 7:", "{", "}", "} "},
                     {}});

    // The count of 61 equals that of untouched settings, so the stored choices add nothing.
    cases.push_back({"unticked row with choices gives nothing",
                     UntickedRowWithChoices(),
                     61,
                     0,
                     {"  switch( key ) ", "{", "} "},
                     {"Пункт 3", "set_user_maxspeed(id,1000.0)", "give_item", "case "}});
    // Ability 0 of the unticked row 1 would print the godmode statement, which is why that text is
    // listed as absent.
    cases.push_back({"row uses its own ability list",
                     OnlyRow3WithSpeed(),
                     66,
                     0,
                     {"case 3:", "{", "set_user_maxspeed(id,1000.0)", "}", "} "},
                     {"set_user_godmode(id,1)", "case 1:"}});
    cases.push_back({"same ability in two rows",
                     SameAbilityTwice(),
                     71,
                     0,
                     {"case 1:", "{", "cs_set_user_money(id,16000)", "}", "case 2:", "{",
                      "cs_set_user_money(id,16000)", "}", "} "},
                     {}});
    return cases;
}

} // namespace

// The name is logged inside the loop, so a failure tells which entry of StructureData it came
// from.
TEST_CASE("structure")
{
    for (const PluginFacts<VipMenuSettings>& row : StructureData()) {
        INFO(row.name);
        VerifyPluginFacts(Generate(row.settings), row.lineCount, row.run, row.firstLine, row.absent);
    }
}

// Ties each ability index to its statement, one at a time in row 1. Reordering the abilities would
// change the meaning of stored indexes and fail here.
TEST_CASE("abilityStatements")
{
    struct Case {
        const char* name;
        int ability;
        std::string statement;
    };
    const Case cases[] = {
        {"0 godmode", 0, "set_user_godmode(id,1)"},
        {"1 noclip", 1, "set_user_noclip(id,1)"},
        {"2 speed", 2, "set_user_maxspeed(id,1000.0)"},
        {"3 gravity", 3, "set_user_gravity(id,2.0)"},
        {"4 health", 4, "set_user_health(id, 255)"},
        {"5 armour", 5, "set_user_armor(id,255)"},
        {"6 respawn", 6, "spawn(id)"},
        {"7 money", 7, "cs_set_user_money(id,16000)"},
        {"8 invisibility", 8, "set_user_rendering(id, kRenderFxNone, 0, 0, 0, kRenderTransAdd, 3)"},
        {"9 green glow", 9, "set_user_rendering(id,kRenderFxGlowShell,0,255,0,kRenderNormal,25)"},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        VerifyPluginFacts(Generate(Row1(test.ability, -1, "Выберите")), 66,
                          {"case 1:", "{", test.statement, "}", "} "}, 59, {"give_item"});
    }
}

// Alters the generated text, empties the buffer and generates again with the same settings. Equal
// texts show that neither the edit nor any state left in the buffer changes the second result.
TEST_CASE("regenerationReplacesEarlierText")
{
    const VipMenuSettings settings = WorkedExample();
    CodeBuffer buffer;
    GenerateVipMenuPlugin(settings, buffer);
    const std::string first = buffer.Text();

    buffer.SetText(first + "// edited by hand");
    buffer.Clear();
    GenerateVipMenuPlugin(settings, buffer);
    CHECK(buffer.Text() == first);
}
