// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/MenuPlugin.h"

#include "GenerationTestSupport.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace brastel;
using namespace brastel::testing;

namespace {

// Turns menu settings into the text of a Pawn plugin and checks that text against fixed
// expectations. Small builders make one settings object per situation; the tables pair them with a
// line count, a run of lines that must appear together and fragments that must not appear. One
// test compares a whole plugin with a stored file, another walks the table, and the last generates
// twice into one buffer. Row numbers in names and in generated text count from 1, while the rows
// array counts from 0, so rows[4] is row 5 and uses punkt5.
std::string Generate(const MenuSettings& settings)
{
    CodeBuffer buffer;
    GenerateMenuPlugin(settings, buffer);
    return buffer.Text();
}

// Covers the three kinds of row in one menu: plain, switch and admin-only, together with the key
// bind and the HUD. The result is compared in full with menu_example.sma, so a change to any value
// here needs the same change in that file.
MenuSettings WorkedExample()
{
    MenuSettings s;
    s.command = "say /menu";
    s.menuTitle = "Server menu";
    s.titleColor = "\\y";
    s.autoBind = true;
    s.bindKey = "F3";
    s.hudMessage = true;
    s.hudText = "Welcome!";
    s.rows[0].itemText = "Rules";
    s.rows[0].itemCommand = "say /rules";
    s.rows[1].enabled = true;
    s.rows[1].itemText = "FPS";
    // For a switch the stored state picks the command. While punkt2[id] is 0 the item reads
    // [Выкл], and a press sends offCommand, here "cl_showfps 1", and stores 1; the next press
    // sends itemCommand, "cl_showfps 0", and stores 0.
    s.rows[1].itemCommand = "cl_showfps 0";
    s.rows[1].toggle = true;
    s.rows[1].offCommand = "cl_showfps 1";
    s.rows[2].enabled = true;
    s.rows[2].itemText = "Admin menu";
    s.rows[2].color = "\\r";
    s.rows[2].itemCommand = "amxmodmenu";
    s.rows[2].adminOnly = true;
    return s;
}

// Sets toggle and enabled apart, because they lead to different output: toggle alone brings the
// declaration and the reset of the state, enabled adds the item and the case.
MenuSettings SwitchesOnRows2And5(bool enabled)
{
    MenuSettings s;
    s.rows[1].toggle = s.rows[4].toggle = true;
    s.rows[1].enabled = s.rows[4].enabled = enabled;
    return s;
}

// Leaves hudText and bindKey at their defaults, which is why the expected lines of these cases
// hold "Текст Dhud" and "Клавиша для бинда". A changed default breaks those cases.
MenuSettings WithHudAndBind(bool hud, bool bind)
{
    MenuSettings s;
    s.command = "say /m";
    s.hudMessage = hud;
    s.autoBind = bind;
    return s;
}

// Row 3 revealed and row 2 hidden again: row 2 keeps its texts but is not enabled.
MenuSettings Rows1And3()
{
    MenuSettings s;
    s.rows[1].itemText = "Hidden";
    s.rows[1].itemCommand = "hidden";
    s.rows[2].enabled = true;
    s.rows[2].itemText = "Third";
    s.rows[2].itemCommand = "third";
    return s;
}

// The two commands are plain "on" and "off" so that the expected case shows which branch sends
// which. No accessFlag is set, so the default ADMIN_LEVEL_H appears in the test.
MenuSettings SwitchThatIsAlsoAdminOnly()
{
    MenuSettings s;
    s.rows[0].itemText = "Lights";
    s.rows[0].itemCommand = "on";
    s.rows[0].offCommand = "off";
    s.rows[0].toggle = true;
    s.rows[0].adminOnly = true;
    return s;
}

MenuSettings AdminOnlyRow()
{
    MenuSettings s;
    s.accessFlag = "ADMIN_BAN";
    s.rows[0].itemText = "Ban";
    s.rows[0].color = "\\r";
    s.rows[0].itemCommand = "amx_banmenu";
    s.rows[0].adminOnly = true;
    return s;
}

// Takes the settings by value, so a bind can be added to the result of any builder without
// touching the caller's object. WithFlag works in the same way.
MenuSettings WithBind(MenuSettings s)
{
    s.autoBind = true;
    s.bindKey = "F3";
    return s;
}

MenuSettings WithFlag(MenuSettings s, const char* flag)
{
    s.accessFlag = flag;
    return s;
}

// Gives each row its own text and command, numbered from 1, so that a swapped or skipped row shows
// up. NinePlainItems and NinePlainCases build the matching lines and must keep the same wording.
MenuSettings NinePlainRows()
{
    MenuSettings s;
    for (int index = 0; index < MenuRowCount; ++index) {
        s.rows[index].enabled = true;
        s.rows[index].itemText = "Item " + std::to_string(index + 1);
        s.rows[index].itemCommand = "cmd" + std::to_string(index + 1);
    }
    return s;
}

// The last row is the edge of the range: punkt9 must be declared and used although no lower row is
// a switch. The commands stay empty, so both branches send "".
MenuSettings SwitchOnRow9()
{
    MenuSettings s;
    s.rows[8].enabled = true;
    s.rows[8].toggle = true;
    s.rows[8].itemText = "Nine";
    return s;
}

MenuSettings Row1FlagOff()
{
    MenuSettings s;
    s.rows[0].enabled = false;
    s.rows[0].itemText = "First";
    return s;
}

// Every field that the plugin hands to a formatting native holds a "%", and so do texts that
// reach natives that format nothing.
MenuSettings PercentEverywhere(bool hud)
{
    MenuSettings s;
    s.command = "say /m%";
    s.menuTitle = "100% меню";
    s.autoBind = true;
    // A bind key of "%" ends up inside client_cmd, so it is expected there as "%%".
    s.bindKey = "%";
    s.hudMessage = hud;
    s.hudText = "Скидка 50% на всё";
    s.rows[0].itemText = "50%";
    s.rows[0].itemCommand = "say 100% sure";
    s.rows[1].enabled = true;
    s.rows[1].toggle = true;
    s.rows[1].itemCommand = "say %s";
    // Already holds two percent signs. Doubling works on each sign without looking at its
    // neighbour, so four are expected: "say %%%%".
    s.rows[1].offCommand = "say %%";
    s.rows[2].enabled = true;
    s.rows[2].adminOnly = true;
    s.rows[2].itemCommand = "amx_say ^%1";
    return s;
}

MenuSettings SwitchesWithHud()
{
    MenuSettings s = WithHudAndBind(true, false);
    s.rows[2].toggle = true; // declared, not enabled
    s.rows[6].enabled = true;
    s.rows[6].toggle = true;
    return s;
}

MenuSettings TypedColour()
{
    MenuSettings s;
    // The blank after the colour code is part of the value: it must survive in "\y Text", and no
    // default "\w" may be put in front.
    s.rows[0].color = "\\y ";
    s.rows[0].itemText = "Text";
    return s;
}

Lines NinePlainItems()
{
    Lines items;
    for (int n = 1; n <= 9; ++n)
        items.push_back("menu_additem(i_Menu, \"\\wItem " + std::to_string(n) + "\", \"" + std::to_string(n) +
                        "\", 0)");
    return items;
}

// Four lines for each row, from "case n:" to its closing bracket, in row order.
Lines NinePlainCases()
{
    Lines cases;
    for (int n = 1; n <= 9; ++n) {
        for (const std::string& line :
             {"case " + std::to_string(n) + ":", std::string("{"),
              "client_cmd(id, \"cmd" + std::to_string(n) + "\" )", std::string("}")})
            cases.push_back(line);
    }
    // One more bracket, which closes the switch itself. With it in the run, nothing can stand
    // between the ninth case and the end of the switch.
    cases.push_back("}");
    return cases;
}

} // namespace

TEST_CASE("workedExample")
{
    const std::string expected = ReadExpectedPlugin("menu_example.sma");
    // FirstDifference gives an empty text when both plugins agree, otherwise a description, which
    // becomes the failure message.
    const std::string difference = FirstDifference(expected, Generate(WorkedExample()));
    CHECK_MESSAGE(difference.empty(), difference);
}

namespace {

// Each entry gives a name, the settings, the total number of lines, the line where the run starts,
// the run itself and the fragments that must be absent. Lines count from 1; a start of 0 leaves
// the place of the run open. The total is given even when the run is short, so an extra line
// anywhere in the plugin still fails the case.
std::vector<PluginFacts<MenuSettings>> StructureData()
{
    std::vector<PluginFacts<MenuSettings>> cases;
    // Default settings give the 44-line plugin that the other totals build on: a further plain row
    // adds 5 lines, one for the item and four for the case.
    const MenuSettings untouched;
    cases.push_back({"untouched window: start",
                     untouched,
                     44,
                     1,
                     {"#include amxmodx", "", "#define PLUGIN \"MyMenu\"", "#define VERSION \"1.0\"",
                      "#define AUTHOR \"TMV\"", ""},
                     {"punkt", "cvar_showhudmsg", "client_authorized"}});
    cases.push_back({"untouched window: empty command",
                     untouched,
                     44,
                     10,
                     {"register_clcmd(\"\", \"server_menu\" )", "}", "", "public server_menu(id)"},
                     {}});
    cases.push_back(
        {"untouched window: one item of colour only",
         untouched,
         44,
         15,
         {"new i_Menu = menu_create(\"\\w\", \"MMENU\" )", "menu_additem(i_Menu, \"\\w\", \"1\", 0)", "",
          "menu_setprop(i_Menu, MPROP_EXIT, MEXIT_ALL)"},
         {"\"2\""}});
    cases.push_back(
        {"untouched window: one plain case",
         untouched,
         44,
         33,
         {"switch(i_Key)", "{", "case 1:", "{", "client_cmd(id, \"\" )", "}", "}", "", "menu_destroy(menu)"},
         {"get_user_flags", "case 2:"}});

    // 44 lines plus two declarations and six lines for client_putinserver make 52. Rows that are
    // switches but not enabled must add no item and no case.
    cases.push_back(
        {"switches on rows 2 and 5, rows not enabled",
         SwitchesOnRows2And5(false),
         52,
         1,
         {"#include amxmodx", "new punkt2[33]", "new punkt5[33]", "", "#define PLUGIN \"MyMenu\""},
         {"punkt2[id] = 1", "if(punkt2[id])", "case 2:", "case 5:"}});
    // Enabling a switch row adds 23 lines, 8 for its item and 15 for its case, so two of them take
    // the plugin from 52 to 98.
    cases.push_back(
        {"switches on rows 2 and 5, rows enabled",
         SwitchesOnRows2And5(true),
         98,
         1,
         {"#include amxmodx", "new punkt2[33]", "new punkt5[33]", "", "#define PLUGIN \"MyMenu\""},
         {"punkt1", "punkt3", "punkt4"}});
    // A player who takes a slot starts with every switch off, enabled row or not.
    cases.push_back({"switches without the HUD: reset on entering",
                     SwitchesOnRows2And5(false),
                     52,
                     12,
                     {"register_clcmd(\"\", \"server_menu\" )", "}", "", "public client_putinserver(id)", "{",
                      "punkt2[id] = 0", "punkt5[id] = 0", "}", "", "public server_menu(id)"},
                     {"cvar_showhudmsg"}});
    // Row 3 is only declared as a switch and row 7 is also enabled, yet both states are reset. The
    // resets share client_putinserver with the HUD task and come before it.
    cases.push_back(
        {"switches with the HUD: reset before the task starts",
         SwitchesWithHud(),
         84,
         0,
         {"}", "", "public client_putinserver(id)", "{", "punkt3[id] = 0", "punkt7[id] = 0",
          "if(get_pcvar_num(cvar_showhudmsg))", "set_task(1.0, \"task_hudmsg\", id, _, _, \"b\")", "}", ""},
         {}});
    cases.push_back({"switch and key bind: reset, then client_authorized",
                     WithBind(SwitchOnRow9()),
                     78,
                     0,
                     {"punkt9[id] = 0", "}", "", "public client_authorized(id)"},
                     {"cvar_showhudmsg"}});

    cases.push_back({"hud on: declaration and cvar",
                     WithHudAndBind(true, false),
                     57,
                     1,
                     {"#include amxmodx", "new cvar_showhudmsg", "", "#define PLUGIN \"MyMenu\""},
                     {"client_authorized"}});
    // No blank line is expected between the end of task_hudmsg and the next function, unlike after
    // the other functions. The run pins this, so tidying the layout in the generator fails here.
    cases.push_back(
        {"hud on, bind off: task_hudmsg runs into server_menu",
         WithHudAndBind(true, false),
         57,
         0,
         {"register_clcmd(\"say /m\", \"server_menu\" )",
          "cvar_showhudmsg = register_cvar(\"show_hudmsg\", \"1\")", "}", "", "public client_putinserver(id)",
          "{", "if(get_pcvar_num(cvar_showhudmsg))", "set_task(1.0, \"task_hudmsg\", id, _, _, \"b\")", "}",
          "", "public task_hudmsg(id)", "{", "set_hudmessage(255, 255, 255, 0.1, 0, 0, 6.0, 12.0)",
          "show_hudmessage(id, \"Текст Dhud\")", "}", "public server_menu(id)"},
         {}});
    cases.push_back(
        {"hud on, bind on: task_hudmsg runs into client_authorized",
         WithHudAndBind(true, true),
         62,
         0,
         {"show_hudmessage(id, \"Текст Dhud\")", "}", "public client_authorized(id)", "{",
          "client_cmd(id, \"bind ^\"Клавиша для бинда^\" ^\"say /m^\"\")", "}", "", "public server_menu(id)"},
         {}});
    // The command goes both to register_clcmd and into the bind. Inside client_cmd the quotes of
    // the bind are written ^" because they stand within a Pawn string.
    cases.push_back(
        {"hud off, bind on: command written twice",
         WithHudAndBind(false, true),
         49,
         10,
         {"register_clcmd(\"say /m\", \"server_menu\" )", "}", "", "public client_authorized(id)", "{",
          "client_cmd(id, \"bind ^\"Клавиша для бинда^\" ^\"say /m^\"\")", "}", "", "public server_menu(id)"},
         {"cvar_showhudmsg", "task_hudmsg"}});

    // Item keys and case numbers keep the row's own number: row 3 stays "3" although it is the
    // second item shown. The texts left in the hidden row 2 must not reach the plugin.
    cases.push_back(
        {"rows 1 and 3 enabled: items",
         Rows1And3(),
         49,
         0,
         {"menu_additem(i_Menu, \"\\w\", \"1\", 0)", "menu_additem(i_Menu, \"\\wThird\", \"3\", 0)", ""},
         {"Hidden", "hidden", "\"2\"", "case 2:"}});
    cases.push_back({"rows 1 and 3 enabled: cases",
                     Rows1And3(),
                     49,
                     0,
                     {"{", "case 1:", "{", "client_cmd(id, \"\" )", "}", "case 3:", "{",
                      "client_cmd(id, \"third\" )", "}", "}"},
                     {}});

    cases.push_back({"switch and admin-only: switch item",
                     SwitchThatIsAlsoAdminOnly(),
                     75,
                     0,
                     {"new i_Menu = menu_create(\"\\w\", \"MMENU\" )", "if(!punkt1[id])", "{",
                      "menu_additem(i_Menu, \"\\wLights\\r[Выкл]\", \"1\", 0)", "}", "else", "{",
                      "menu_additem(i_Menu, \"\\wLights\\r[Вкл]\", \"1\", 0)", "}", ""},
                     {}});
    // Both commands run for holders of the flag only; everyone else gets the menu again.
    cases.push_back({"switch and admin-only: switch case tests the flag",
                     SwitchThatIsAlsoAdminOnly(),
                     75,
                     0,
                     {"case 1:",
                      "{",
                      "if(get_user_flags(id) & ADMIN_LEVEL_H)",
                      "{",
                      "if(punkt1[id])",
                      "{",
                      "client_cmd(id, \"on\" )",
                      "punkt1[id] = 0",
                      "server_menu(id)",
                      "}",
                      "else",
                      "{",
                      "client_cmd(id, \"off\" )",
                      "punkt1[id] = 1",
                      "server_menu(id)",
                      "}",
                      "}",
                      "else",
                      "{",
                      "server_menu(id)",
                      "}",
                      "}",
                      "}"},
                     {}});
    // In Pawn "&" binds tighter than "|". Without the brackets the test would read (flags &
    // ADMIN_KICK)|ADMIN_BAN, which is never 0, and every player would pass.
    cases.push_back(
        {"switch and admin-only: combined flag in brackets",
         WithFlag(SwitchThatIsAlsoAdminOnly(), "ADMIN_KICK|ADMIN_BAN"),
         75,
         0,
         {"case 1:", "{", "if(get_user_flags(id) & (ADMIN_KICK|ADMIN_BAN))", "{", "if(punkt1[id])"},
         {}});

    cases.push_back(
        {"admin-only row: plain item",
         AdminOnlyRow(),
         49,
         15,
         {"new i_Menu = menu_create(\"\\w\", \"MMENU\" )", "menu_additem(i_Menu, \"\\rBan\", \"1\", 0)", ""},
         {"punkt"}});
    // An admin-only case that is no switch has no brackets of its own around the if and else. The
    // nine lines replace the four of a plain case, so the total is 49.
    cases.push_back({"admin-only row: admin case",
                     AdminOnlyRow(),
                     49,
                     0,
                     {"{", "case 1:", "if(get_user_flags(id) & ADMIN_BAN)", "{",
                      "client_cmd(id, \"amx_banmenu\" )", "}", "else", "{", "server_menu(id)", "}", "}", ""},
                     {}});

    cases.push_back({"admin-only row: combined flag in brackets",
                     WithFlag(AdminOnlyRow(), "ADMIN_KICK|ADMIN_BAN"),
                     49,
                     0,
                     {"case 1:", "if(get_user_flags(id) & (ADMIN_KICK|ADMIN_BAN))", "{"},
                     {}});
    cases.push_back({"admin-only row: flag with a shift in brackets",
                     WithFlag(AdminOnlyRow(), "1<<19"),
                     49,
                     0,
                     {"case 1:", "if(get_user_flags(id) & (1<<19))", "{"},
                     {}});
    // A single name gets no brackets even with blanks around it, and the blanks are not trimmed;
    // hence two spaces after "&" and a tab before the closing bracket.
    cases.push_back({"admin-only row: blanks and a name stay as typed",
                     WithFlag(AdminOnlyRow(), " ADMIN_BAN\t"),
                     49,
                     0,
                     {"case 1:", "if(get_user_flags(id) &  ADMIN_BAN\t)", "{"},
                     {}});

    cases.push_back({"nine plain rows: items", NinePlainRows(), 84, 16, NinePlainItems(), {"punkt"}});
    cases.push_back({"nine plain rows: cases", NinePlainRows(), 84, 43, NinePlainCases(), {}});

    cases.push_back({"switch on row 9: declaration",
                     SwitchOnRow9(),
                     73,
                     1,
                     {"#include amxmodx", "new punkt9[33]", ""},
                     {"punkt1"}});
    cases.push_back({"switch on row 9: item",
                     SwitchOnRow9(),
                     73,
                     0,
                     {"menu_additem(i_Menu, \"\\w\", \"1\", 0)", "if(!punkt9[id])", "{",
                      "menu_additem(i_Menu, \"\\wNine\\r[Выкл]\", \"9\", 0)", "}", "else", "{",
                      "menu_additem(i_Menu, \"\\wNine\\r[Вкл]\", \"9\", 0)", "}"},
                     {}});
    cases.push_back(
        {"switch on row 9: case",
         SwitchOnRow9(),
         73,
         0,
         {"case 9:", "{", "if(punkt9[id])", "{", "client_cmd(id, \"\" )", "punkt9[id] = 0", "server_menu(id)",
          "}", "else", "{", "client_cmd(id, \"\" )", "punkt9[id] = 1", "server_menu(id)", "}", "}"},
         {}});

    // Row 1 has no off state: even with enabled set to false its item is written, and the total
    // stays at 44.
    cases.push_back({"row 1 is emitted whatever its flag says",
                     Row1FlagOff(),
                     44,
                     16,
                     {"menu_additem(i_Menu, \"\\wFirst\", \"1\", 0)"},
                     {}});
    cases.push_back({"typed colour kept as typed",
                     TypedColour(),
                     44,
                     16,
                     {"menu_additem(i_Menu, \"\\y Text\", \"1\", 0)"},
                     {}});

    // client_cmd and show_hudmessage format their text: each "%" is written twice there and
    // nowhere else (register_clcmd, menu_create and menu_additem take the text as it is).
    cases.push_back({"percent: register_clcmd takes the command as typed",
                     PercentEverywhere(true),
                     97,
                     12,
                     {"register_clcmd(\"say /m%\", \"server_menu\" )"},
                     {}});
    cases.push_back({"percent: HUD text and key bind",
                     PercentEverywhere(true),
                     97,
                     0,
                     {"show_hudmessage(id, \"Скидка 50%% на всё\")", "}", "public client_authorized(id)", "{",
                      "client_cmd(id, \"bind ^\"%%^\" ^\"say /m%%^\"\")"},
                     {}});
    // The absent fragments are the doubled forms of the title and the first item, so doubling that
    // spreads to menu_create or menu_additem is caught.
    cases.push_back({"percent: menu texts as typed",
                     PercentEverywhere(false),
                     88,
                     0,
                     {"new i_Menu = menu_create(\"\\w100% меню\", \"MMENU\" )",
                      "menu_additem(i_Menu, \"\\w50%\", \"1\", 0)"},
                     {"%%\", \"1\"", "100%% меню"}});
    cases.push_back({"percent: item commands, switch commands and the admin command",
                     PercentEverywhere(false),
                     88,
                     0,
                     {"client_cmd(id, \"say 100%% sure\" )",
                      "}",
                      "case 2:",
                      "{",
                      "if(punkt2[id])",
                      "{",
                      "client_cmd(id, \"say %%s\" )",
                      "punkt2[id] = 0",
                      "server_menu(id)",
                      "}",
                      "else",
                      "{",
                      "client_cmd(id, \"say %%%%\" )",
                      "punkt2[id] = 1",
                      "server_menu(id)",
                      "}",
                      "}",
                      "case 3:",
                      "if(get_user_flags(id) & ADMIN_LEVEL_H)",
                      "{",
                      "client_cmd(id, \"amx_say ^%%1\" )"},
                     {}});
    return cases;
}

} // namespace

TEST_CASE("structure")
{
    for (const PluginFacts<MenuSettings>& row : StructureData()) {
        INFO(row.name);
        // The run is passed before its starting line here, the reverse of their order in the
        // table.
        VerifyPluginFacts(Generate(row.settings), row.lineCount, row.run, row.firstLine, row.absent);
    }
}

TEST_CASE("regenerationReplacesEarlierText")
{
    const MenuSettings settings = WorkedExample();
    CodeBuffer buffer;
    GenerateMenuPlugin(settings, buffer);
    const std::string first = buffer.Text();

    // Puts text into the buffer that differs from a fresh plugin, so anything that Clear leaves
    // behind would show in the last comparison.
    buffer.SetText(first + "// edited by hand\r\n");
    buffer.Clear();
    GenerateMenuPlugin(settings, buffer);
    CHECK(buffer.Text() == first);
}
