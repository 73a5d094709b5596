// SPDX-License-Identifier: GPL-3.0-or-later
#include "GenerationTestSupport.h"
#include "modes/DeathRunPlugin.h"
#include "modes/JailBreakPlugin.h"

#include <QList>
#include <QTest>

using namespace brastel;
using namespace brastel::testing;

// Checks the AMX Mod X plugin source that the DeathRun and JailBreak generators write from a
// settings record. Small builder functions fill the records; a Generate overload picked by record
// type runs the generator into a fresh buffer and returns its text. That text is compared with a
// stored expected file, or with facts held in data rows: line count, a run of consecutive lines,
// where the run starts, and strings that must be absent. Line numbers in the rows count from 1 and
// shift with each option that adds lines, so a template change usually touches several rows. The
// metatype declarations let the rows carry the settings types.
Q_DECLARE_METATYPE(brastel::DeathRunSettings)
Q_DECLARE_METATYPE(brastel::JailBreakSettings)

namespace {

// A new buffer for each call keeps one row's output out of the next. The buffer holds UTF-8 bytes,
// so they are decoded before comparing; several expected lines contain Cyrillic.
QString Generate(const DeathRunSettings& settings)
{
    CodeBuffer buffer;
    GenerateDeathRunPlugin(settings, buffer);
    return FromUtf8(buffer.Text());
}

QString Generate(const JailBreakSettings& settings)
{
    CodeBuffer buffer;
    GenerateJailBreakPlugin(settings, buffer);
    return FromUtf8(buffer.Text());
}

// Numbers are 1-based, like firstLine in the data rows. Only a line of zero length counts: one
// holding just a space is not reported.
QList<int> EmptyLineNumbers(const QString& text)
{
    QList<int> numbers;
    const QStringList lines = PluginLines(text);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (lines[index].isEmpty())
            numbers << int(index + 1);
    }
    return numbers;
}

QStringList Repeated(const QString& line, int times)
{
    QStringList lines;
    for (int i = 0; i < times; ++i)
        lines << line;
    return lines;
}

// --- DeathRun records ---

DeathRunSettings DeathRunWorkedExample()
{
    // These values belong to deathrun_example.sma, which deathRunWorkedExample compares with the
    // output; change one and the other has to change too. Fields not set here keep the record's
    // defaults.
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

// All three parameters are strings, so swapping two of them still compiles; the order is health,
// weapon, ammo. With every flag on, a team gains nine lines: strip, speed, gravity, one weapon
// line and five ammo lines.
DeathRunTeamOptions AllDeathRunOptions(const std::string& health, const std::string& weapon, const std::string& ammo)
{
    DeathRunTeamOptions team;
    team.stripWeapons = team.speed = team.gravity = team.giveItems = true;
    team.health = health;
    team.weaponCode = weapon;
    team.ammoCode = ammo;
    return team;
}

// The teams get different health, weapon and ammo, so output that mixed them up would fail the
// rows. Line total: 70 untouched + 2 × 9 = 88.
DeathRunSettings DeathRunAllOptions()
{
    DeathRunSettings s;
    s.terrorists = AllDeathRunOptions("50", "weapon_ak47", "ammo_762nato");
    s.counterTerrorists = AllDeathRunOptions("200", "weapon_m4a1", "ammo_556nato");
    return s;
}

// Only the flag is set. The codes stay at the record's defaults, which the matching row expects to
// see inside the give_item lines.
DeathRunSettings DeathRunCtGivesUntouchedCodes()
{
    DeathRunSettings s;
    s.counterTerrorists.giveItems = true;
    return s;
}

// Codes are filled in while giving stays off, to show that the flag decides whether the lines
// appear, not the presence of a code.
DeathRunSettings DeathRunCodesWithoutGiving()
{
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

// Puts a percent sign in three fields, since only the HUD text is to have it doubled: "50%"
// becomes "50%%" there, while "100% DR" and "say /dr%" stay as they are.
DeathRunSettings DeathRunPercentTexts()
{
    DeathRunSettings s;
    s.pluginName = "100% DR";
    s.command = "say /dr%";
    s.dhudText = "Скидка 50% на всё, ^%";
    return s;
}

// --- JailBreak records ---

JailBreakSettings JailBreakWorkedExample()
{
    // Paired with jailbreak_example.sma, and also used in jailBreakEmptyLines_data. Three flags
    // are on (strip for one team, speed and give for the other) and each adds one line, so the
    // text has 40 + 3 = 43 lines.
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
    // The loop runs over pointers so that the flags are set in s itself and not in copies. Health
    // and armour keep their defaults. Each of the five flags adds one line per team, hence 40 + 2
    // × 5 = 50 lines.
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

// Both teams name a weapon but neither gives it, so neither name may reach the text and the count
// stays at the untouched 40.
JailBreakSettings JailBreakWeaponChosenNotGiven()
{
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

const char* const JailBreakCtTest = "if(cs_get_user_team(Players[i]) == CS_TEAM_CT || !is_user_alive(Players[i]))";
const char* const JailBreakTTest = "else if(cs_get_user_team(Players[i]) == CS_TEAM_T || !is_user_alive(Players[i]))";
const char* const JailBreakInvisible = "set_user_rendering(Players[i], kRenderFxNone, 0, 0, 0, kRenderTransAdd, 3)";

} // namespace

// Qt Test runs the private slots as test functions and pairs each one with the slot of the same
// name plus "_data", which supplies its rows. A renamed test needs its data slot renamed with it,
// or it runs without rows and its QFETCH calls fail.
class TestRoundModes : public QObject {
    Q_OBJECT

private slots:
    void deathRunWorkedExample();
    void deathRunStructure_data();
    void deathRunStructure();
    void deathRunBracesBalanceWithoutEmptyLines_data();
    void deathRunBracesBalanceWithoutEmptyLines();

    void jailBreakWorkedExample();
    void jailBreakStructure_data();
    void jailBreakStructure();
    void jailBreakEmptyLines_data();
    void jailBreakEmptyLines();

    void regenerationReplacesEarlierText();
};

void TestRoundModes::deathRunWorkedExample()
{
    const QString expected = ReadExpectedPlugin("deathrun_example.sma");
    // FirstDifference gives an empty string when the texts match; otherwise its result is used as
    // the failure message.
    const QString difference = FirstDifference(expected, Generate(DeathRunWorkedExample()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestRoundModes::deathRunStructure_data()
{
    // Columns must be added before the first row, and every row must stream its values in this
    // order and with these exact types.
    QTest::addColumn<DeathRunSettings>("settings");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("firstLine");  // where the run of lines starts; 0: anywhere
    QTest::addColumn<QStringList>("run");
    QTest::addColumn<QStringList>("absent");

    const DeathRunSettings untouched;
    // The absent list covers the optional calls, showing that none of them is written until its
    // flag is set.
    QTest::newRow("untouched: includes with guarded dhudmessage") << untouched << 70 << 1
        << QStringList{"#include amxmodx", "#include <cstrike>", "#include <fun>", "#include <hamsandwich>",
                       "#if AMXX_VERSION_NUM < 183", "#include <dhudmessage>", "#endif", "#pragma tabsize 0"}
        << QStringList{"strip_user_weapons", "set_user_maxspeed", "set_user_gravity", "give_item"};
    QTest::newRow("untouched: empty name, version, author, command") << untouched << 70 << 14
        << QStringList{"register_plugin(\"\", \"\", \"\")", "register_clcmd(\"\", \"Activate\")"}
        << QStringList{};
    QTest::newRow("untouched: team blocks hold health only") << untouched << 70 << 32
        << QStringList{"if ( cs_get_user_team ( i ) == CS_TEAM_CT )", "{", "set_user_health ( i, 100);", "}",
                       "if ( cs_get_user_team ( i ) == CS_TEAM_T )", "{", "set_user_health ( i, 100);", "g_buttons = true ",
                       "}", "}", "}"}
        << QStringList{};
    QTest::newRow("untouched: hud text") << untouched << 70 << 44
        << QStringList{"show_dhudmessage( 0, \"Текст dhud\");", "server_cmd(\"deathrun_mode PRIZ\");", "}"}
        << QStringList{};
    QTest::newRow("untouched: mode marked active once started") << untouched << 70 << 24
        << QStringList{"if ( Activated || !( cs_get_user_team( id ) & CS_TEAM_T ))", "return;", "Activated = true;", "new i;"}
        << QStringList{};
    QTest::newRow("untouched: new-round block closed") << untouched << 70 << 52
        << QStringList{"for(i=1;i<= 33;i++) ", "if(is_user_connected(i)) ", "g_buttons = false ", "}", "}",
                       "public fwdTouch(ent, id) "}
        << QStringList{};

    // One weapon line and five ammo lines make 70 + 6 = 76. They follow the health line at 34, so
    // the T block's health line moves from 38 to 44.
    QTest::newRow("give items with untouched codes") << DeathRunCtGivesUntouchedCodes() << 76 << 34
        << (QStringList{"set_user_health ( i, 100);", "give_item( i, \"Код оружия\");"}
            + Repeated("give_item( i, \"Код патронов\");", 5)
            + QStringList{"}", "if ( cs_get_user_team ( i ) == CS_TEAM_T )", "{", "set_user_health ( i, 100);"})
        << QStringList{};
    // The position is left open, but the g_buttons line ties the run to the T block. The closing
    // brace right after it shows that no item lines were written between them.
    QTest::newRow("codes without give items") << DeathRunCodesWithoutGiving() << 70 << 0
        << QStringList{"set_user_health ( i, 100);", "g_buttons = true ", "}"}
        << QStringList{"give_item", "weapon_awp", "ammo_338magnum"};

    QTest::newRow("all options: CT block") << DeathRunAllOptions() << 88 << 32
        << (QStringList{"if ( cs_get_user_team ( i ) == CS_TEAM_CT )", "{", "strip_user_weapons ( i );",
                        "set_user_health ( i, 200);", "set_user_maxspeed(i, 600.0);", "set_user_gravity(i, 0.5);",
                        "give_item( i, \"weapon_m4a1\");"}
            + Repeated("give_item( i, \"ammo_556nato\");", 5) + QStringList{"}"})
        << QStringList{};
    // The CT block above has grown by nine lines, so this one starts at 36 + 9 = 45. The g_buttons
    // line stays directly after health, ahead of the optional speed, gravity and item lines.
    QTest::newRow("all options: T block") << DeathRunAllOptions() << 88 << 45
        << (QStringList{"if ( cs_get_user_team ( i ) == CS_TEAM_T )", "{", "strip_user_weapons ( i );",
                        "set_user_health ( i, 50);", "g_buttons = true ", "set_user_maxspeed(i, 600.0);",
                        "set_user_gravity(i, 0.5);", "give_item( i, \"weapon_ak47\");"}
            + Repeated("give_item( i, \"ammo_762nato\");", 5) + QStringList{"}", "}", "}"})
        << QStringList{};

    QTest::newRow("empty health") << DeathRunEmptyHealth() << 70 << 34
        << QStringList{"set_user_health ( i, );"}
        << QStringList{};
    QTest::newRow("line break in hud text splits only that line") << DeathRunHudTextWithLineBreak() << 71 << 44
        << QStringList{"show_dhudmessage( 0, \"first", "second\");", "server_cmd(\"deathrun_mode PRIZ\");", "}",
                       "public event_new_round(id) "}
        << QStringList{};
    // show_dhudmessage formats its text: each "%" written twice there, and only there.
    QTest::newRow("percent in the director HUD text only") << DeathRunPercentTexts() << 70 << 0
        << QStringList{"show_dhudmessage( 0, \"Скидка 50%% на всё, ^%%\");"}
        << QStringList{"100%% DR", "say /dr%%"};
    QTest::newRow("percent elsewhere as typed") << DeathRunPercentTexts() << 70 << 14
        << QStringList{"register_plugin(\"100% DR\", \"\", \"\")", "register_clcmd(\"say /dr%\", \"Activate\")"}
        << QStringList{};
}

void TestRoundModes::deathRunStructure()
{
    // QFETCH looks a column up by the variable's name, so these names and types must match the
    // addColumn calls.
    QFETCH(DeathRunSettings, settings);
    QFETCH(int, lineCount);
    QFETCH(int, firstLine);
    QFETCH(QStringList, run);
    QFETCH(QStringList, absent);

    // The argument order differs from the column order: run comes before firstLine.
    VerifyPluginFacts(Generate(settings), lineCount, run, firstLine, absent);
}

void TestRoundModes::deathRunBracesBalanceWithoutEmptyLines_data()
{
    QTest::addColumn<DeathRunSettings>("settings");

    QTest::newRow("untouched") << DeathRunSettings{};
    QTest::newRow("worked example") << DeathRunWorkedExample();
    QTest::newRow("all options") << DeathRunAllOptions();
}

void TestRoundModes::deathRunBracesBalanceWithoutEmptyLines()
{
    QFETCH(DeathRunSettings, settings);

    const QString text = Generate(settings);
    // Checked first because an empty text has no braces of either kind and would pass the balance
    // check. That check compares totals only, not nesting; none of the settings used in the rows
    // contains a brace, so the count reflects the template alone.
    QVERIFY(!text.isEmpty());
    QCOMPARE(text.count(QLatin1Char('{')), text.count(QLatin1Char('}')));
    QCOMPARE(EmptyLineNumbers(text), QList<int>{});
}

void TestRoundModes::jailBreakWorkedExample()
{
    const QString expected = ReadExpectedPlugin("jailbreak_example.sma");
    const QString difference = FirstDifference(expected, Generate(JailBreakWorkedExample()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestRoundModes::jailBreakStructure_data()
{
    QTest::addColumn<JailBreakSettings>("settings");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("firstLine");  // where the run of lines starts; 0: anywhere
    QTest::addColumn<QStringList>("run");
    QTest::addColumn<QStringList>("absent");

    const JailBreakSettings untouched;
    QTest::newRow("untouched: empty name, author, command") << untouched << 40 << 7
        << QStringList{"#include <hamsandwich>", "#define PLUGIN \"\"", "#define VERSION \"1.0\"", "#define AUTHOR \"\"", "",
                       "public plugin_init() {", "register_plugin(PLUGIN, VERSION, AUTHOR)",
                       "register_clcmd(\"\", \"igrajb\")", "}", "", "public igrajb(id)"}
        << QStringList{};
    QTest::newRow("untouched: health and armour only") << untouched << 40 << 25
        << QStringList{JailBreakCtTest, "{", "set_user_health(Players[i], 100)", "set_user_armor(Players[i],100)", "}",
                       JailBreakTTest, "{", "set_user_health(Players[i], 100)", "set_user_armor(Players[i],0)", "}",
                       "}", "}", "", "", "", ""}
        << QStringList{"give_item", "strip_user_weapons", "set_user_maxspeed", "set_user_gravity", "set_user_rendering"};

    // strip_user_weapons removes what the player carries, so a weapon given before it would be
    // lost; the run fixes the order of the two calls.
    QTest::newRow("all options: CT block, strip before give") << JailBreakAllOptions() << 50 << 25
        << QStringList{JailBreakCtTest, "{", "set_user_health(Players[i], 100)", "strip_user_weapons(Players[i])",
                       "give_item(Players[i], \"weapon_m4a1\")", "set_user_maxspeed(Players[i],100.0)  ",
                       "set_user_gravity(Players[i],0.5)", JailBreakInvisible, "set_user_armor(Players[i],100)", "}"}
        << QStringList{};
    // Starts at 35 because the CT block above has five extra lines: 30 + 5.
    QTest::newRow("all options: T block, strip before give") << JailBreakAllOptions() << 50 << 35
        << QStringList{JailBreakTTest, "{", "set_user_health(Players[i], 100)", "strip_user_weapons(Players[i])",
                       "give_item(Players[i], \"weapon_ak47\")", "set_user_maxspeed(Players[i],100.0)  ",
                       "set_user_gravity(Players[i],0.5)", JailBreakInvisible, "set_user_armor(Players[i],0)", "}",
                       "}", "}", "", "", "", ""}
        << QStringList{};

    QTest::newRow("give with the list unchanged") << JailBreakCtGivesUnchangedList() << 41 << 27
        << QStringList{"set_user_health(Players[i], 100)", "give_item(Players[i], \"Выберите\")",
                       "set_user_armor(Players[i],100)"}
        << QStringList{};
    QTest::newRow("typed weapon name emitted as typed") << JailBreakTypedWeapon() << 41 << 32
        << QStringList{"set_user_health(Players[i], 100)", "give_item(Players[i], \"my \"gun\"\")",
                       "set_user_armor(Players[i],0)"}
        << QStringList{};
    // With no fixed position, the run asks for health directly followed by armour 0, a pair that
    // only the T block has. A give line would fall between the two.
    QTest::newRow("weapon chosen but not given") << JailBreakWeaponChosenNotGiven() << 40 << 0
        << QStringList{"set_user_health(Players[i], 100)", "set_user_armor(Players[i],0)"}
        << QStringList{"give_item", "weapon_deagle", "weapon_awp"};
    QTest::newRow("empty armour") << JailBreakEmptyArmour() << 40 << 33
        << QStringList{"set_user_armor(Players[i],)"}
        << QStringList{};
}

void TestRoundModes::jailBreakStructure()
{
    QFETCH(JailBreakSettings, settings);
    QFETCH(int, lineCount);
    QFETCH(int, firstLine);
    QFETCH(QStringList, run);
    QFETCH(QStringList, absent);

    VerifyPluginFacts(Generate(settings), lineCount, run, firstLine, absent);
}

void TestRoundModes::jailBreakEmptyLines_data()
{
    QTest::addColumn<JailBreakSettings>("settings");
    QTest::addColumn<QList<int>>("emptyLines");

    QTest::newRow("untouched") << JailBreakSettings{} << QList<int>{1, 11, 16, 37, 38, 39, 40};
    QTest::newRow("worked example") << JailBreakWorkedExample() << QList<int>{1, 11, 16, 40, 41, 42, 43};
    QTest::newRow("all options") << JailBreakAllOptions() << QList<int>{1, 11, 16, 47, 48, 49, 50};
}

void TestRoundModes::jailBreakEmptyLines()
{
    QFETCH(JailBreakSettings, settings);
    QFETCH(QList<int>, emptyLines);

    const QString text = Generate(settings);
    QVERIFY(text.endsWith(LineBreak));
    QCOMPARE(EmptyLineNumbers(text), emptyLines);
    // The last empty line is also the last line of the text, so its number doubles as the expected
    // total. The size is cast to int because QCOMPARE wants both sides of the same type.
    QCOMPARE(int(PluginLines(text).size()), emptyLines.last());
}

// Each buffer is filled, edited, cleared and filled again, and the result must equal the first
// text. The edit goes at the end for DeathRun and at the start for JailBreak, so leftovers at
// either end would show up.
void TestRoundModes::regenerationReplacesEarlierText()
{
    CodeBuffer deathRun;
    GenerateDeathRunPlugin(DeathRunWorkedExample(), deathRun);
    // A separate copy, since the buffer's content is replaced below and the first text is still
    // needed for the comparison.
    const std::string firstDeathRun = deathRun.Text();
    deathRun.SetText(firstDeathRun + "// edited by hand\r\n");
    deathRun.Clear();
    GenerateDeathRunPlugin(DeathRunWorkedExample(), deathRun);
    QCOMPARE(FromUtf8(deathRun.Text()), FromUtf8(firstDeathRun));

    CodeBuffer jailBreak;
    GenerateJailBreakPlugin(JailBreakWorkedExample(), jailBreak);
    const std::string firstJailBreak = jailBreak.Text();
    jailBreak.SetText("// edited by hand\r\n" + firstJailBreak);
    jailBreak.Clear();
    GenerateJailBreakPlugin(JailBreakWorkedExample(), jailBreak);
    QCOMPARE(FromUtf8(jailBreak.Text()), FromUtf8(firstJailBreak));
}

// Runs the tests without creating an application object, as they only build and compare text. The
// .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestRoundModes)
#include "tst_round_modes.moc"
