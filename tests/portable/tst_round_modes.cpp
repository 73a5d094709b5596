// SPDX-License-Identifier: GPL-3.0-or-later
#include "kinds/PluginKinds.h"
#include "modes/DeathRunPlugin.h"
#include "modes/JailBreakPlugin.h"

#include "GenerationTestSupport.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

using namespace brastel;
using namespace brastel::testing;

namespace {

// Each call fills a buffer of its own, so no text from an earlier case can reach the result. The
// overloads share one name, so the table tests can write Generate(row.settings) and let the
// settings type pick the generator.
std::string Generate(const DeathRunSettings& settings)
{
    CodeBuffer buffer;
    GenerateDeathRunPlugin(settings, buffer);
    return buffer.Text();
}

std::string Generate(const JailBreakSettings& settings)
{
    CodeBuffer buffer;
    GenerateJailBreakPlugin(settings, buffer);
    return buffer.Text();
}

std::vector<int> EmptyLineNumbers(const std::string& text)
{
    std::vector<int> numbers;
    const Lines lines = PluginLines(text);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (lines[index].empty())
            numbers.push_back(int(index + 1));
    }
    return numbers;
}

// The count is converted to an unsigned size, so it must not be negative. The rows below use it
// for the ammunition line, which is expected five times in succession.
Lines Repeated(const std::string& line, int times)
{
    return Lines(std::size_t(times), line);
}

// Lets a table row join fixed lines, a repeated line and more fixed lines in reading order. The
// head is taken by value, so it can be extended and returned without changing the caller's list.
Lines operator+(Lines head, const Lines& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// --- DeathRun records ---

DeathRunSettings DeathRunWorkedExample()
{
    // These values belong to deathrun_example.sma: the generated text is compared with that file,
    // so a change here needs a matching change there. The teams take different options, gravity
    // for one and speed with items for the other, so swapped blocks would show as a difference.
    DeathRunSettings s;
    s.pluginName = "DR Free";
    s.author = "Admin";
    s.version = "1.0";
    s.command = "say /free";
    s.terrorists.stripWeapons = true;
    s.terrorists.health = "100";
    s.terrorists.gravity = true;
    s.counterTerrorists.stripWeapons = true;
    s.counterTerrorists.health = "150";
    s.counterTerrorists.speed = true;
    s.counterTerrorists.giveItems = true;
    s.counterTerrorists.weaponCode = "weapon_ak47";
    s.counterTerrorists.ammoCode = "ammo_762nato";
    s.dhudText = "Free mode!";
    return s;
}

DeathRunTeamOptions AllDeathRunOptions(const std::string& health, const std::string& weapon,
                                       const std::string& ammo)
{
    DeathRunTeamOptions team;
    team.stripWeapons = team.speed = team.gravity = team.giveItems = true;
    team.health = health;
    team.weaponCode = weapon;
    team.ammoCode = ammo;
    return team;
}

// Both teams have the same switches on but different values: health 50 with the weapon_ak47 codes
// against 200 with the weapon_m4a1 codes. A block built from the wrong team's settings therefore
// fails its row. The name, command and HUD text keep their defaults.
DeathRunSettings DeathRunAllOptions()
{
    DeathRunSettings s;
    s.terrorists = AllDeathRunOptions("50", "weapon_ak47", "ammo_762nato");
    s.counterTerrorists = AllDeathRunOptions("200", "weapon_m4a1", "ammo_556nato");
    return s;
}

DeathRunSettings DeathRunCtGivesUntouchedCodes()
{
    // Switches giving on while both codes keep their defaults. The expected lines then carry the
    // default texts "Код оружия" and "Код патронов" as if they were codes.
    DeathRunSettings s;
    s.counterTerrorists.giveItems = true;
    return s;
}

DeathRunSettings DeathRunCodesWithoutGiving()
{
    // The reverse of the case above: codes are filled in but giveItems keeps its default. Neither
    // code may appear in the plugin, because the switch decides and not the presence of a code.
    DeathRunSettings s;
    s.terrorists.weaponCode = "weapon_awp";
    s.terrorists.ammoCode = "ammo_338magnum";
    return s;
}

DeathRunSettings DeathRunEmptyHealth()
{
    DeathRunSettings s;
    s.counterTerrorists.health = "";
    return s;
}

DeathRunSettings DeathRunHudTextWithLineBreak()
{
    DeathRunSettings s;
    s.dhudText = "first\r\nsecond";
    return s;
}

DeathRunSettings DeathRunPercentTexts()
{
    // The same sign stands in three fields that reach the plugin by different paths. Two rows read
    // this record: one checks that the HUD text has its signs doubled, the other that the name and
    // the command keep a single one. The "^%" at the end shows that a caret before the sign does
    // not stop the doubling.
    DeathRunSettings s;
    s.pluginName = "100% DR";
    s.command = "say /dr%";
    s.dhudText = "Скидка 50% на всё, ^%";
    return s;
}

// --- JailBreak records ---

JailBreakSettings JailBreakWorkedExample()
{
    // Belongs to jailbreak_example.sma and must change together with it. The terrorists' weapon
    // name is the text the list shows when left alone, and giveWeapon stays unset for them, so no
    // give_item line is expected in their block.
    JailBreakSettings s;
    s.pluginName = "JB Game";
    s.command = "say /game";
    s.author = "Admin";
    s.terrorists.stripWeapons = true;
    s.terrorists.health = "100";
    s.terrorists.armor = "0";
    s.terrorists.weaponName = "Выберите";
    s.counterTerrorists.speed = true;
    s.counterTerrorists.giveWeapon = true;
    s.counterTerrorists.weaponName = "weapon_m4a1";
    s.counterTerrorists.health = "150";
    s.counterTerrorists.armor = "100";
    return s;
}

JailBreakSettings JailBreakAllOptions()
{
    JailBreakSettings s;
    // The loop goes over pointers so that it sets the switches in s itself; a list of the team
    // values would hold copies. Only the weapon names then differ between the teams, besides the
    // default armour.
    for (JailBreakTeamOptions* team : {&s.terrorists, &s.counterTerrorists})
        team->stripWeapons = team->speed = team->gravity = team->invisibility = team->giveWeapon = true;
    s.terrorists.weaponName = "weapon_ak47";
    s.counterTerrorists.weaponName = "weapon_m4a1";
    return s;
}

JailBreakSettings JailBreakCtGivesUnchangedList()
{
    JailBreakSettings s;
    s.counterTerrorists.giveWeapon = true;
    return s;
}

JailBreakSettings JailBreakTypedWeapon()
{
    JailBreakSettings s;
    s.terrorists.giveWeapon = true;
    s.terrorists.weaponName = "my \"gun\"";
    return s;
}

JailBreakSettings JailBreakWeaponChosenNotGiven()
{
    // Each team names a weapon but neither has giveWeapon set, so both names have to be missing
    // from the output. Two different names tell which team leaked if the row fails.
    JailBreakSettings s;
    s.terrorists.weaponName = "weapon_deagle";
    s.counterTerrorists.weaponName = "weapon_awp";
    return s;
}

JailBreakSettings JailBreakEmptyArmour()
{
    JailBreakSettings s;
    s.terrorists.armor = "";
    return s;
}

// The three long lines below are shared by several rows. They are compared as whole lines, so
// spacing such as "set_user_armor(Players[i],0)" without a blank after the comma is part of what
// the rows expect.
const char* const JailBreakCtTest =
    "if(cs_get_user_team(Players[i]) == CS_TEAM_CT || !is_user_alive(Players[i]))";
// Starts with "else if", so this block has to follow the closing brace of the CT block directly.
// The rows that run from one block into the other hold that order in place.
const char* const JailBreakTTest =
    "else if(cs_get_user_team(Players[i]) == CS_TEAM_T || !is_user_alive(Players[i]))";
const char* const JailBreakInvisible =
    "set_user_rendering(Players[i], kRenderFxNone, 0, 0, 0, kRenderTransAdd, 3)";

} // namespace

TEST_CASE("deathRunWorkedExample")
{
    const std::string expected = ReadExpectedPlugin("deathrun_example.sma");
    // FirstDifference gives an empty text when both plugins agree. Otherwise its result is also
    // the failure message, so the report names the place instead of printing two whole plugins.
    const std::string difference = FirstDifference(expected, Generate(DeathRunWorkedExample()));
    CHECK_MESSAGE(difference.empty(), difference);
}

namespace {

std::vector<PluginFacts<DeathRunSettings>> DeathRunStructureData()
{
    // A row holds its name, the settings, the number of lines in the plugin, the line where the
    // run starts, the run of successive lines and the texts that must not occur. Line numbers
    // start at 1. Several rows use the same settings to look at different parts of one plugin, so
    // a line added to the generator shifts the start of the rows behind it as well as the line
    // counts.
    std::vector<PluginFacts<DeathRunSettings>> cases;
    const DeathRunSettings untouched;
    cases.push_back({"untouched: includes with guarded dhudmessage",
                     untouched,
                     70,
                     1,
                     {"#include amxmodx", "#include <cstrike>", "#include <fun>", "#include <hamsandwich>",
                      "#if AMXX_VERSION_NUM < 183", "#include <dhudmessage>", "#endif", "#pragma tabsize 0"},
                     {"strip_user_weapons", "set_user_maxspeed", "set_user_gravity", "give_item"}});
    cases.push_back({"untouched: empty name, version, author, command",
                     untouched,
                     70,
                     14,
                     {"register_plugin(\"\", \"\", \"\")", "register_clcmd(\"\", \"Activate\")"},
                     {}});
    cases.push_back({"untouched: team blocks hold health only",
                     untouched,
                     70,
                     32,
                     {"if ( cs_get_user_team ( i ) == CS_TEAM_CT )", "{", "set_user_health ( i, 100);", "}",
                      "if ( cs_get_user_team ( i ) == CS_TEAM_T )", "{", "set_user_health ( i, 100);",
                      "g_buttons = true ", "}", "}", "}"},
                     {}});
    cases.push_back({"untouched: hud text",
                     untouched,
                     70,
                     44,
                     {"show_dhudmessage( 0, \"Текст dhud\");", "server_cmd(\"deathrun_mode PRIZ\");", "}"},
                     {}});
    cases.push_back({"untouched: mode marked active once started",
                     untouched,
                     70,
                     24,
                     {"if ( Activated || !( cs_get_user_team( id ) & CS_TEAM_T ))", "return;",
                      "Activated = true;", "new i;"},
                     {}});
    cases.push_back({"untouched: new-round block closed",
                     untouched,
                     70,
                     52,
                     {"for(i=1;i<= 33;i++) ", "if(is_user_connected(i)) ", "g_buttons = false ", "}", "}",
                      "public fwdTouch(ent, id) "},
                     {}});

    // One weapon line and five ammunition lines make six more than the untouched plugin: 70 + 6 =
    // 76. The run starts at the CT health line, 34, and goes on into the T block to show that
    // nothing was given there.
    cases.push_back(
        {"give items with untouched codes",
         DeathRunCtGivesUntouchedCodes(),
         76,
         34,
         (Lines{"set_user_health ( i, 100);", "give_item( i, \"Код оружия\");"} +
          Repeated("give_item( i, \"Код патронов\");", 5) +
          Lines{"}", "if ( cs_get_user_team ( i ) == CS_TEAM_T )", "{", "set_user_health ( i, 100);"}),
         {}});
    cases.push_back({"codes without give items",
                     DeathRunCodesWithoutGiving(),
                     70,
                     0,
                     {"set_user_health ( i, 100);", "g_buttons = true ", "}"},
                     {"give_item", "weapon_awp", "ammo_338magnum"}});

    // Each team gains nine lines: strip, speed, gravity, the weapon and five for ammunition. Two
    // teams give 70 + 18 = 88. Stripping comes before giving, since the other order would take the
    // new weapon away again.
    cases.push_back({"all options: CT block",
                     DeathRunAllOptions(),
                     88,
                     32,
                     (Lines{"if ( cs_get_user_team ( i ) == CS_TEAM_CT )", "{", "strip_user_weapons ( i );",
                            "set_user_health ( i, 200);", "set_user_maxspeed(i, 600.0);",
                            "set_user_gravity(i, 0.5);", "give_item( i, \"weapon_m4a1\");"} +
                      Repeated("give_item( i, \"ammo_556nato\");", 5) + Lines{"}"}),
                     {}});
    cases.push_back({"all options: T block",
                     DeathRunAllOptions(),
                     88,
                     45,
                     (Lines{"if ( cs_get_user_team ( i ) == CS_TEAM_T )", "{", "strip_user_weapons ( i );",
                            "set_user_health ( i, 50);", "g_buttons = true ", "set_user_maxspeed(i, 600.0);",
                            "set_user_gravity(i, 0.5);", "give_item( i, \"weapon_ak47\");"} +
                      Repeated("give_item( i, \"ammo_762nato\");", 5) + Lines{"}", "}", "}"}),
                     {}});

    cases.push_back({"empty health", DeathRunEmptyHealth(), 70, 34, {"set_user_health ( i, );"}, {}});
    cases.push_back({"line break in hud text splits only that line",
                     DeathRunHudTextWithLineBreak(),
                     71,
                     44,
                     {"show_dhudmessage( 0, \"first", "second\");", "server_cmd(\"deathrun_mode PRIZ\");",
                      "}", "public event_new_round(id) "},
                     {}});
    // show_dhudmessage formats its text: each "%" written twice there, and only there.
    cases.push_back({"percent in the director HUD text only",
                     DeathRunPercentTexts(),
                     70,
                     0,
                     {"show_dhudmessage( 0, \"Скидка 50%% на всё, ^%%\");"},
                     {"100%% DR", "say /dr%%"}});
    cases.push_back(
        {"percent elsewhere as typed",
         DeathRunPercentTexts(),
         70,
         14,
         {"register_plugin(\"100% DR\", \"\", \"\")", "register_clcmd(\"say /dr%\", \"Activate\")"},
         {}});
    return cases;
}

} // namespace

TEST_CASE("deathRunStructure")
{
    for (const PluginFacts<DeathRunSettings>& row : DeathRunStructureData()) {
        // The row name goes into the report of a failed check. Without it the rows could not be
        // told apart, because they all run through the same call.
        INFO(row.name);
        VerifyPluginFacts(Generate(row.settings), row.lineCount, row.run, row.firstLine, row.absent);
    }
}

TEST_CASE("deathRunBracesBalanceWithoutEmptyLines")
{
    struct Case {
        const char* name;
        DeathRunSettings settings;
    };
    const Case cases[] = {
        {"untouched", DeathRunSettings{}},
        {"worked example", DeathRunWorkedExample()},
        {"all options", DeathRunAllOptions()},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        const std::string text = Generate(test.settings);
        // An empty text would pass the brace check below with 0 == 0, so it is ruled out first.
        CHECK(!text.empty());
        // Only the totals are compared, over the whole text with its string literals. A setting
        // that contains a brace would upset the count, so the records used here have none.
        CHECK(std::count(text.begin(), text.end(), '{') == std::count(text.begin(), text.end(), '}'));
        CHECK(EmptyLineNumbers(text) == std::vector<int>{});
    }
}

TEST_CASE("deathRunForEveryServerVersion")
{
    const DeathRunSettings example = DeathRunWorkedExample();
    const std::string today = ReadExpectedPlugin("deathrun_example.sma");
    CHECK(GeneratePluginFor<DeathRunPluginKind>(example, AmxModXVersion::V1_10) == today);
    CHECK(GeneratePluginFor<DeathRunPluginKind>(example, AmxModXVersion::V1_9) == today);

    // For 1.8.2 only the director HUD differs: its include guard and the two calls give way to
    // functions of the plugin's own, which send the message as the natives of 1.8.3 do.
    const std::string old = GeneratePluginFor<DeathRunPluginKind>(example, AmxModXVersion::V1_8_2);
    const auto withoutDirectorHud = [](const std::string& text, std::string_view from) {
        Lines lines = PluginLines(text);
        const auto first = std::find_if(lines.begin(), lines.end(),
                                        [&](const std::string& line) { return line.starts_with(from); });
        lines.erase(first, std::find(first, lines.end(), "#pragma tabsize 0"));
        std::erase_if(lines, [](const std::string& line) {
            return line.find("dhudmessage(") != std::string::npos ||
                   line.find("director_hud(") != std::string::npos;
        });
        return lines;
    };
    // Five lines go: #if, #include <dhudmessage> and #endif as the block, and two calls as single
    // lines. This check keeps the next one meaningful, because a helper that removed too much
    // could make two different plugins look equal.
    CHECK(withoutDirectorHud(today, "#if AMXX_VERSION_NUM").size() == PluginLines(today).size() - 5);
    CHECK(withoutDirectorHud(old, "new dhud_colour") == withoutDirectorHud(today, "#if AMXX_VERSION_NUM"));
    CHECK(old.find("dhudmessage") == std::string::npos);
    CHECK(old.find("show_director_hud( 0, \"Free mode!\");\r\n") != std::string::npos);
    // The order of the writes is the layout of the message, so the list is compared as one
    // unbroken run. The 31 agrees with what follows it: two single bytes, seven longs of 4 bytes
    // and the zero that ends the string, 2 + 28 + 1. For the ten characters of "Free mode!" that
    // makes 41.
    const std::vector<std::string> sent = {
        "message_begin(index ? MSG_ONE_UNRELIABLE : MSG_BROADCAST, SVC_DIRECTOR, _, index)",
        "write_byte(length + 31)",
        "write_byte(6)",
        "write_byte(dhud_effect)",
        "write_long(dhud_colour)",
        "write_long(_:dhud_x)",
        "write_long(_:dhud_y)",
        "write_long(_:dhud_fade_in)",
        "write_long(_:dhud_fade_out)",
        "write_long(_:dhud_hold_time)",
        "write_long(_:dhud_effect_time)",
        "write_string(text)",
        "message_end()"};
    const Lines oldLines = PluginLines(old);
    const auto begin = std::find(oldLines.begin(), oldLines.end(), sent.front());
    // The iterator is used to build the range below, so the test has to stop here when the opening
    // line is not found.
    REQUIRE(begin != oldLines.end());
    CHECK(Lines(begin, begin + std::ptrdiff_t(sent.size())) == sent);
    // Each colour part gets a byte of its own, with blue lowest. Red 1, green 2 and blue 3 would
    // give 3 + 512 + 65536 = 66051.
    CHECK(old.find("dhud_colour = blue + green * 256 + red * 65536") != std::string::npos);

    // The HUD text is formatted there as show_dhudmessage formats it: "%" is written twice.
    DeathRunSettings percent = example;
    percent.dhudText = "100% free";
    CHECK(GeneratePluginFor<DeathRunPluginKind>(percent, AmxModXVersion::V1_8_2)
              .find("show_director_hud( 0, \"100%% free\");") != std::string::npos);

    // The other kinds write one plugin for every version.
    ForEachPluginKind([&]<typename K>() {
        INFO(K::Name);
        const typename K::Settings defaults{};
        for (const AmxModXVersion version : AmxModXVersions) {
            // DeathRun is left out at compile time because its text for 1.8.2 differs from that
            // for the newer versions, as checked above. For the other kinds the version must make
            // no difference to the default plugin.
            if constexpr (!std::is_same_v<K, DeathRunPluginKind>)
                CHECK(GeneratePluginFor<K>(defaults, version) == K::Generate(defaults));
        }
    });
}

TEST_CASE("jailBreakWorkedExample")
{
    const std::string expected = ReadExpectedPlugin("jailbreak_example.sma");
    const std::string difference = FirstDifference(expected, Generate(JailBreakWorkedExample()));
    CHECK_MESSAGE(difference.empty(), difference);
}

namespace {

std::vector<PluginFacts<JailBreakSettings>> JailBreakStructureData()
{
    // The columns are those of the DeathRun table. Unlike there, empty lines are part of the
    // expected plugin and appear in the runs as "".
    std::vector<PluginFacts<JailBreakSettings>> cases;
    const JailBreakSettings untouched;
    cases.push_back(
        {"untouched: empty name, author, command",
         untouched,
         40,
         7,
         {"#include <hamsandwich>", "#define PLUGIN \"\"", "#define VERSION \"1.0\"", "#define AUTHOR \"\"",
          "", "public plugin_init() {", "register_plugin(PLUGIN, VERSION, AUTHOR)",
          "register_clcmd(\"\", \"igrajb\")", "}", "", "public igrajb(id)"},
         {}});
    // With no option set, each block has just health and armour. The armour defaults differ, 100
    // for CT and 0 for T, which lets later rows tell the blocks apart by that line. The run ends
    // with the four empty lines that close the plugin at 37 to 40.
    cases.push_back(
        {"untouched: health and armour only",
         untouched,
         40,
         25,
         {JailBreakCtTest, "{", "set_user_health(Players[i], 100)", "set_user_armor(Players[i],100)", "}",
          JailBreakTTest, "{", "set_user_health(Players[i], 100)", "set_user_armor(Players[i],0)", "}", "}",
          "}", "", "", "", ""},
         {"give_item", "strip_user_weapons", "set_user_maxspeed", "set_user_gravity", "set_user_rendering"}});

    // Five options add five lines to each team's block, so 40 becomes 50. strip_user_weapons has
    // to stand before give_item: the other way round the player would lose the weapon just given.
    cases.push_back(
        {"all options: CT block, strip before give",
         JailBreakAllOptions(),
         50,
         25,
         {JailBreakCtTest, "{", "set_user_health(Players[i], 100)", "strip_user_weapons(Players[i])",
          "give_item(Players[i], \"weapon_m4a1\")", "set_user_maxspeed(Players[i],100.0)  ",
          "set_user_gravity(Players[i],0.5)", JailBreakInvisible, "set_user_armor(Players[i],100)", "}"},
         {}});
    // The CT block is five lines longer than in the untouched plugin, so this one starts at 35
    // instead of 30.
    cases.push_back({"all options: T block, strip before give",
                     JailBreakAllOptions(),
                     50,
                     35,
                     {JailBreakTTest, "{", "set_user_health(Players[i], 100)",
                      "strip_user_weapons(Players[i])", "give_item(Players[i], \"weapon_ak47\")",
                      "set_user_maxspeed(Players[i],100.0)  ", "set_user_gravity(Players[i],0.5)",
                      JailBreakInvisible, "set_user_armor(Players[i],0)", "}", "}", "}", "", "", "", ""},
                     {}});

    cases.push_back({"give with the list unchanged",
                     JailBreakCtGivesUnchangedList(),
                     41,
                     27,
                     {"set_user_health(Players[i], 100)", "give_item(Players[i], \"Выберите\")",
                      "set_user_armor(Players[i],100)"},
                     {}});
    // The inner quotes are not escaped, so the expected line has them bare inside the literal. The
    // one extra line is in the T block, between health at 32 and armour at 34.
    cases.push_back({"typed weapon name emitted as typed",
                     JailBreakTypedWeapon(),
                     41,
                     32,
                     {"set_user_health(Players[i], 100)", "give_item(Players[i], \"my \"gun\"\")",
                      "set_user_armor(Players[i],0)"},
                     {}});
    cases.push_back({"weapon chosen but not given",
                     JailBreakWeaponChosenNotGiven(),
                     40,
                     0,
                     {"set_user_health(Players[i], 100)", "set_user_armor(Players[i],0)"},
                     {"give_item", "weapon_deagle", "weapon_awp"}});
    cases.push_back({"empty armour", JailBreakEmptyArmour(), 40, 33, {"set_user_armor(Players[i],)"}, {}});
    return cases;
}

} // namespace

TEST_CASE("jailBreakStructure")
{
    for (const PluginFacts<JailBreakSettings>& row : JailBreakStructureData()) {
        INFO(row.name);
        VerifyPluginFacts(Generate(row.settings), row.lineCount, row.run, row.firstLine, row.absent);
    }
}

TEST_CASE("jailBreakEmptyLines")
{
    struct Case {
        const char* name;
        JailBreakSettings settings;
        std::vector<int> emptyLines;
    };
    // The first empty lines, 1, 11 and 16, lie ahead of the team blocks and stay put. The last
    // four move with the options: the worked example adds three lines, one for T and two for CT,
    // so 37 to 40 become 40 to 43.
    const Case cases[] = {
        {"untouched", JailBreakSettings{}, {1, 11, 16, 37, 38, 39, 40}},
        {"worked example", JailBreakWorkedExample(), {1, 11, 16, 40, 41, 42, 43}},
        {"all options", JailBreakAllOptions(), {1, 11, 16, 47, 48, 49, 50}},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        const std::string text = Generate(test.settings);
        CHECK(text.ends_with(LineBreak));
        CHECK(EmptyLineNumbers(text) == test.emptyLines);
        // The last empty line is also the last line of the plugin, so back() doubles as the
        // expected line count: 40, 43 and 50. The lists must therefore not be empty.
        CHECK(int(PluginLines(text).size()) == test.emptyLines.back());
    }
}

TEST_CASE("regenerationReplacesEarlierText")
{
    CodeBuffer deathRun;
    GenerateDeathRunPlugin(DeathRunWorkedExample(), deathRun);
    const std::string firstDeathRun = deathRun.Text();
    // The hand edit is added behind the text here and in front of it in the JailBreak half, so
    // leftovers at either end would be noticed. Clear stands between the edit and the second run;
    // the test says nothing about generating into a buffer that still holds text.
    deathRun.SetText(firstDeathRun + "// edited by hand\r\n");
    deathRun.Clear();
    GenerateDeathRunPlugin(DeathRunWorkedExample(), deathRun);
    CHECK(deathRun.Text() == firstDeathRun);

    CodeBuffer jailBreak;
    GenerateJailBreakPlugin(JailBreakWorkedExample(), jailBreak);
    const std::string firstJailBreak = jailBreak.Text();
    jailBreak.SetText("// edited by hand\r\n" + firstJailBreak);
    jailBreak.Clear();
    GenerateJailBreakPlugin(JailBreakWorkedExample(), jailBreak);
    CHECK(jailBreak.Text() == firstJailBreak);
}
