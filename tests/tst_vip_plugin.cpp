// SPDX-License-Identifier: GPL-3.0-or-later
#include "GenerationTestSupport.h"
#include "vip/VipMenuPlugin.h"

#include <QTest>

#include <initializer_list>

using namespace brastel;
using namespace brastel::testing;

// The settings pass through the QVariant-based data table of structure(), so the type has to be
// known to the meta-type system. The macro must stand at global scope, which is why the name is
// written with its namespace.
Q_DECLARE_METATYPE(brastel::VipMenuSettings)

namespace {

// Uses a new buffer on each call, so no text of one data row can reach the next.
QString Generate(const VipMenuSettings& settings)
{
    CodeBuffer buffer;
    GenerateVipMenuPlugin(settings, buffer);
    return FromUtf8(buffer.Text());
}

// The settings behind vip_example.sma. workedExample() compares the whole output with that file,
// so a change here needs the same change there.
VipMenuSettings WorkedExample()
{
    VipMenuSettings s;
    s.command = "say /vipmenu";
    s.accessFlag = "ADMIN_LEVEL_H";
    s.menuTitle = "VIP Menu";
    s.deniedMessage = "Only for VIP";
    s.rows[0].enabled = true;
    s.rows[0].itemText = "Godmode + AK-47";
    // Ability 0 gives set_user_godmode(id,1). Index and text of the weapon are set together: the
    // index decides whether there is a give line, the text is what the line names.
    s.rows[0].ability = 0;
    s.rows[0].weaponIndex = 24;
    s.rows[0].weaponText = "weapon_ak47";
    s.rows[1].enabled = true;
    s.rows[1].itemText = "Green glow";
    s.rows[1].ability = 9;
    // With -1 no weapon is chosen, so the case of row 2 holds the ability statement alone.
    s.rows[1].weaponIndex = -1;
    return s;
}

// Row numbers count from 1, like the case labels of the plugin: {5} ticks rows[4]. A number
// outside 1 to VipMenuRowCount would index past the array. All other fields keep their defaults.
VipMenuSettings Enabled(std::initializer_list<int> rowNumbers)
{
    VipMenuSettings s;
    for (int number : rowNumbers)
        s.rows[number - 1].enabled = true;
    return s;
}

// Ticks row 1 alone and sets its two choices; -1 stands for nothing chosen in either list.
VipMenuSettings Row1(int ability, int weaponIndex, const std::string& weaponText)
{
    VipMenuSettings s = Enabled({1});
    s.rows[0].ability = ability;
    s.rows[0].weaponIndex = weaponIndex;
    s.rows[0].weaponText = weaponText;
    return s;
}

// Row 3 has an ability and a weapon but keeps its default, unticked state. Its choices must leave
// no trace in the plugin.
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

VipMenuSettings SameAbilityTwice()
{
    VipMenuSettings s = Enabled({1, 2});
    s.rows[0].ability = s.rows[1].ability = 7;
    return s;
}

} // namespace

// QtTest pairs a slot with its table by name: structure_data() fills the rows that structure() is
// then run with, once for each row. Renaming one of a pair without the other breaks the link.
class TestVipPlugin : public QObject {
    Q_OBJECT

private slots:
    void workedExample();
    void structure_data();
    void structure();
    void abilityStatements_data();
    void abilityStatements();
    void regenerationReplacesEarlierText();
};

void TestVipPlugin::workedExample()
{
    const QString expected = ReadExpectedPlugin("vip_example.sma");
    // FirstDifference() gives an empty string when both texts agree; otherwise its text becomes
    // the failure message.
    const QString difference = FirstDifference(expected, Generate(WorkedExample()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The line counts add up. Without a ticked row the plugin has 61 lines. Each ticked row adds four:
// its menu_additem line and "case N:", "{" and "}". Each chosen ability or weapon adds one more.
// So one empty row gives 61 + 4 = 65, one row with an ability 66, and two rows with an ability
// each 61 + 2 * 5 = 71. A line added to the template shifts all these counts and most start lines.
void TestVipPlugin::structure_data()
{
    QTest::addColumn<VipMenuSettings>("settings");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("firstLine");  // where the run of lines starts; 0: anywhere
    QTest::addColumn<QStringList>("run");
    QTest::addColumn<QStringList>("absent");

    const VipMenuSettings untouched;
    QTest::newRow("no row: first line empty, includes run into defines") << untouched << 61 << 1
        << QStringList{"", "#include amxmodx", "#include <fun>", "#include <cstrike>", "#include <engine>",
                       "#define PLUGIN \"vipmenu\""}
        << QStringList{"menu_additem", "case "};
    QTest::newRow("no row: empty command") << untouched << 61 << 12
        << QStringList{"    register_clcmd( \"\", \"VIPMenu\" ); "}
        << QStringList{};
    // The items belong between the menu_create line and the blank line, so without items the two
    // are neighbours.
    QTest::newRow("no row: title colour alone, blank line follows") << untouched << 61 << 19
        << QStringList{"   new vip_menu = menu_create( \"\\r\", \"menu_handler\" ); ", "",
                       "menu_setprop( vip_menu, MPROP_EXIT, MEXIT_ALL ); "}
        << QStringList{};
    QTest::newRow("no row: empty denied message") << untouched << 61 << 26
        << QStringList{"    client_print(id, print_chat, \"\") "}
        << QStringList{};
    // client_print formats its text: each "%" is written twice there, and nowhere else.
    VipMenuSettings percent = Enabled({1});
    percent.command = "say /vip%";
    percent.menuTitle = "100% VIP";
    percent.rows[0].itemText = "50%";
    percent.deniedMessage = "Только 100% VIP, %s";
    // The absent texts catch a doubled "%" in the item, the title and the command, in that order.
    QTest::newRow("percent: the denied message") << percent << 65 << 0
        << QStringList{"    client_print(id, print_chat, \"Только 100%% VIP, %%s\") "}
        << QStringList{"%%\", \"1\"", "\\r100%%", "vip%%"};
    QTest::newRow("percent: command, title and item as typed") << percent << 65 << 12
        << QStringList{"    register_clcmd( \"say /vip%\", \"VIPMenu\" ); "}
        << QStringList{};
    // In Pawn "&" binds tighter than "|". Without the brackets, get_user_flags(id) &
    // ADMIN_KICK|ADMIN_BAN would be read as (flags & ADMIN_KICK)|ADMIN_BAN, which is true for
    // every player. A flag that already has its own brackets gets a second pair.
    for (const char* flag : {"ADMIN_KICK|ADMIN_BAN", "ADMIN_KICK+ADMIN_BAN", "(ADMIN_CFG)", "-1", "read_flags(\"t\")"}) {
        VipMenuSettings combined;
        combined.accessFlag = flag;
        QTest::newRow(qPrintable(QStringLiteral("flag %1 in brackets").arg(QLatin1String(flag)))) << combined << 61 << 17
            << QStringList{QStringLiteral("if(get_user_flags(id) & (%1))").arg(QLatin1String(flag))}
            << QStringList{};
    }
    // The counterpart to the loop above: text made of names and blanks alone gets no brackets.
    VipMenuSettings twoNames;
    twoNames.accessFlag = "ADMIN_KICK ADMIN_BAN";
    QTest::newRow("flag of names and blanks as typed") << twoNames << 61 << 17
        << QStringList{"if(get_user_flags(id) & ADMIN_KICK ADMIN_BAN)"}
        << QStringList{};
    QTest::newRow("no row: switch without cases") << untouched << 61 << 56
        << QStringList{"  switch( key ) ", "{", "} ", "menu_destroy( menu ); ", "return PLUGIN_HANDLED; ", "} "}
        << QStringList{};

    // The row number serves three times: in the default item text, as the item's info string and
    // as the case label that the chosen key is matched with.
    QTest::newRow("only row 5, nothing chosen: item") << Enabled({5}) << 65 << 19
        << QStringList{"   new vip_menu = menu_create( \"\\r\", \"menu_handler\" ); ",
                       "   menu_additem( vip_menu, \"Пункт 5\", \"5\", 0 );", ""}
        << QStringList{"give_item", "Пункт 1"};
    QTest::newRow("only row 5, nothing chosen: empty case") << Enabled({5}) << 65 << 57
        << QStringList{"  switch( key ) ", "{", "case 5:", "{", "}", "} "}
        << QStringList{};

    QTest::newRow("weapon without ability") << Row1(-1, 3, "weapon_hegrenade") << 66 << 0
        << QStringList{"{", "case 1:", "{", "give_item( id, \"weapon_hegrenade\" );", "}", "} "}
        << QStringList{};
    QTest::newRow("ability without weapon") << Row1(4, -1, "Выберите") << 66 << 0
        << QStringList{"{", "case 1:", "{", "set_user_health(id, 255)", "}", "} "}
        << QStringList{"give_item"};
    // The index decides: at -1 there is no give line, whatever the text says, so the count stays
    // at 65.
    QTest::newRow("weapon text without a chosen entry gives nothing") << Row1(-1, -1, "weapon_awp") << 65 << 0
        << QStringList{"case 1:", "{", "}"}
        << QStringList{"give_item", "weapon_awp"};
    // Index 0 only says that something is chosen; the name in the line comes from the text.
    QTest::newRow("give line carries the shown text, not the list entry") << Row1(-1, 0, "my_weapon") << 66 << 0
        << QStringList{"case 1:", "{", "give_item( id, \"my_weapon\" );", "}"}
        << QStringList{"weapon_p228"};

    // Two ticked rows give 61 + 2 * 4 = 69 lines. The numbers 2 and 7 are kept and not closed up
    // to 1 and 2.
    QTest::newRow("rows 2 and 7: items in row order") << Enabled({2, 7}) << 69 << 20
        << QStringList{"   menu_additem( vip_menu, \"Пункт 2\", \"2\", 0 );",
                       "   menu_additem( vip_menu, \"Пункт 7\", \"7\", 0 );", ""}
        << QStringList{"Пункт 1", "case 1:"};
    QTest::newRow("rows 2 and 7: cases in row order") << Enabled({2, 7}) << 69 << 0
        << QStringList{"{", "case 2:", "{", "}", "case 7:", "{", "}", "} "}
        << QStringList{};

    QTest::newRow("unticked row with choices gives nothing") << UntickedRowWithChoices() << 61 << 0
        << QStringList{"  switch( key ) ", "{", "} "}
        << QStringList{"Пункт 3", "set_user_maxspeed(id,1000.0)", "give_item", "case "};
    QTest::newRow("row uses its own ability list") << OnlyRow3WithSpeed() << 66 << 0
        << QStringList{"case 3:", "{", "set_user_maxspeed(id,1000.0)", "}", "} "}
        << QStringList{"set_user_godmode(id,1)", "case 1:"};
    // Equal abilities are not merged; each row keeps a full case of its own.
    QTest::newRow("same ability in two rows") << SameAbilityTwice() << 71 << 0
        << QStringList{"case 1:", "{", "cs_set_user_money(id,16000)", "}",
                       "case 2:", "{", "cs_set_user_money(id,16000)", "}", "} "}
        << QStringList{};
}

void TestVipPlugin::structure()
{
    // The names fetched here must match the column names of structure_data(), or the fetch fails
    // at run time.
    QFETCH(VipMenuSettings, settings);
    QFETCH(int, lineCount);
    QFETCH(int, firstLine);
    QFETCH(QStringList, run);
    QFETCH(QStringList, absent);

    // The run of lines goes before its start line here, unlike the column order in the table.
    VerifyPluginFacts(Generate(settings), lineCount, run, firstLine, absent);
}

// The number is the position in the window's ability list, since the form stores the index of the
// chosen entry. Reordering the abilities would make the same choice give another statement, and
// these rows would fail.
void TestVipPlugin::abilityStatements_data()
{
    QTest::addColumn<int>("ability");
    QTest::addColumn<QString>("statement");

    QTest::newRow("0 godmode") << 0 << "set_user_godmode(id,1)";
    QTest::newRow("1 noclip") << 1 << "set_user_noclip(id,1)";
    QTest::newRow("2 speed") << 2 << "set_user_maxspeed(id,1000.0)";
    QTest::newRow("3 gravity") << 3 << "set_user_gravity(id,2.0)";
    QTest::newRow("4 health") << 4 << "set_user_health(id, 255)";
    QTest::newRow("5 armour") << 5 << "set_user_armor(id,255)";
    QTest::newRow("6 respawn") << 6 << "spawn(id)";
    QTest::newRow("7 money") << 7 << "cs_set_user_money(id,16000)";
    QTest::newRow("8 invisibility") << 8 << "set_user_rendering(id, kRenderFxNone, 0, 0, 0, kRenderTransAdd, 3)";
    QTest::newRow("9 green glow") << 9 << "set_user_rendering(id,kRenderFxGlowShell,0,255,0,kRenderNormal,25)";
}

void TestVipPlugin::abilityStatements()
{
    QFETCH(int, ability);
    QFETCH(QString, statement);

    VerifyPluginFacts(Generate(Row1(ability, -1, "Выберите")), 66,
                      QStringList{"case 1:", "{", statement, "}", "} "}, 59, QStringList{"give_item"});
}

void TestVipPlugin::regenerationReplacesEarlierText()
{
    const VipMenuSettings settings = WorkedExample();
    CodeBuffer buffer;
    GenerateVipMenuPlugin(settings, buffer);
    const std::string first = buffer.Text();

    // The added text stands for a user's edit. After Clear() and a second run nothing of it may
    // remain, and the result must equal the first run exactly.
    buffer.SetText(first + "// edited by hand");
    buffer.Clear();
    GenerateVipMenuPlugin(settings, buffer);
    QCOMPARE(FromUtf8(buffer.Text()), FromUtf8(first));
}

// Only text is generated here, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestVipPlugin)
#include "tst_vip_plugin.moc"
