// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MenuPage.h"
#include "kinds/PluginKinds.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace brastel;

namespace {

using PageBuilder = std::function<std::vector<std::string>(const CharacterEncoding&)>;

QStringList ToStrings(const std::vector<std::string>& pages)
{
    QStringList list;
    for (const std::string& page : pages)
        list.append(QString::fromStdString(page));
    return list;
}

// The menu window's settings with rows 1..texts.size() enabled, each with its text.
MenuSettings MenuWithItems(const QStringList& texts, const QString& title = QStringLiteral("Меню"))
{
    MenuSettings settings;
    settings.menuTitle = title.toStdString();
    settings.titleColor = "\\y";
    for (int index = 0; index < texts.size(); ++index) {
        settings.rows[std::size_t(index)].enabled = true;
        settings.rows[std::size_t(index)].itemText = texts.at(index).toStdString();
    }
    return settings;
}

QStringList Letters(int count)
{
    QStringList texts;
    for (int index = 0; index < count; ++index)
        texts.append(QString(QChar('A' + index)));
    return texts;
}

PageBuilder MenuPages(const MenuSettings& settings, const MenuState& state = {})
{
    return [=](const CharacterEncoding& encoding) { return MenuPluginKind::Pages(settings, encoding, state); };
}

PageBuilder VipPages(const VipMenuSettings& settings)
{
    return [=](const CharacterEncoding& encoding) { return VipMenuPluginKind::Pages(settings, encoding); };
}

// "\n" repeated.
QString Breaks(int count)
{
    return QString(count, QLatin1Char('\n'));
}

// The first maxBytes bytes of a UTF-8 text (cut on a character boundary by the caller's choice).
QString FirstBytes(const QString& text, int maxBytes)
{
    return QString::fromUtf8(text.toUtf8().left(maxBytes));
}

} // namespace

Q_DECLARE_METATYPE(PageBuilder)

// The text of every page as the game builds it for the generated plugins.
class TestMenuPage : public QObject {
    Q_OBJECT

private slots:
    void buildsPagesAsTheGame_data();
    void buildsPagesAsTheGame();
    void itemNamesAreWhatThePluginPasses_data();
    void itemNamesAreWhatThePluginPasses();
    void everyPageFitsTheClientBuffer_data();
    void everyPageFitsTheClientBuffer();
    void keysActAsInTheGame_data();
    void keysActAsInTheGame();
    void showsWhatThePluginShowsBesideTheMenu();
};

void TestMenuPage::buildsPagesAsTheGame_data()
{
    QTest::addColumn<PageBuilder>("build");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QStringList>("expected");

    const QString exit = QStringLiteral("\\r0. \\wExit\n");

    QTest::newRow("untouched window: one item, just its colour")
        << MenuPages(MenuSettings{}) << "UTF-8"
        << QStringList{QStringLiteral("\\y\\w\n\\w\n\\r1.\\w \\w\n") + Breaks(6) + Breaks(1) + exit};

    QString seven = QStringLiteral("\\y\\yМеню\n\\w\n");
    for (int index = 0; index < 7; ++index)
        seven += QStringLiteral("\\r%1.\\w \\w%2\n").arg(index + 1).arg(QChar('A' + index));
    QTest::newRow("7 items: one page, no Back or More")
        << MenuPages(MenuWithItems(Letters(7))) << "UTF-8" << QStringList{seven + Breaks(1) + exit};

    QString firstOfTwo = QStringLiteral("\\y\\yМеню 1/2\n\\w\n");
    for (int index = 0; index < 7; ++index)
        firstOfTwo += QStringLiteral("\\r%1.\\w \\w%2\n").arg(index + 1).arg(QChar('A' + index));
    firstOfTwo += Breaks(1) + QStringLiteral("\\d8. Back\n\\w\\r9. \\wMore\n") + exit;
    const QString secondOfTwo = QStringLiteral("\\y\\yМеню 2/2\n\\w\n\\r1.\\w \\wH\n") + Breaks(6) + Breaks(1)
                                + QStringLiteral("\\r8. \\wBack\n\\d9. More\n\\w") + exit;
    QTest::newRow("8 items: two pages, the eighth alone on page 2")
        << MenuPages(MenuWithItems(Letters(8))) << "UTF-8" << QStringList{firstOfTwo, secondOfTwo};

    const QString secondOfNine = QStringLiteral("\\y\\yМеню 2/2\n\\w\n\\r1.\\w \\wH\n\\r2.\\w \\wI\n") + Breaks(5)
                                 + Breaks(1) + QStringLiteral("\\r8. \\wBack\n\\d9. More\n\\w") + exit;
    QTest::newRow("9 items: items 8 and 9 are keys 1 and 2 of page 2")
        << MenuPages(MenuWithItems(Letters(9))) << "UTF-8" << QStringList{firstOfTwo, secondOfNine};

    MenuSettings withSwitch = MenuWithItems({QStringLiteral("FPS")});
    withSwitch.rows[0].toggle = true;
    const QString switchPage = QStringLiteral("\\y\\yМеню\n\\w\n\\r1.\\w \\wFPS\\r[%1]\n") + Breaks(7) + exit;
    QTest::newRow("switch item, start state") << MenuPages(withSwitch) << "UTF-8"
                                              << QStringList{switchPage.arg(QStringLiteral("Выкл"))};
    MenuState on;
    on.switchOn[0] = true;
    QTest::newRow("switch item, switched on") << MenuPages(withSwitch, on) << "UTF-8"
                                              << QStringList{switchPage.arg(QStringLiteral("Вкл"))};

    MenuSettings adminOnly = MenuWithItems({QStringLiteral("Admin")});
    adminOnly.rows[0].adminOnly = true;
    QTest::newRow("admin-only item: shown like any other, no mark")
        << MenuPages(adminOnly) << "UTF-8"
        << QStringList{QStringLiteral("\\y\\yМеню\n\\w\n\\r1.\\w \\wAdmin\n") + Breaks(7) + exit};

    // Rows 1 and 3 enabled: the items take keys 1 and 2.
    MenuSettings gap = MenuWithItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    gap.rows[1].enabled = false;
    gap.rows[2].color = "\\d";
    QTest::newRow("a row left out: the next item takes its key")
        << MenuPages(gap) << "UTF-8"
        << QStringList{QStringLiteral("\\y\\yМеню\n\\w\n\\r1.\\w \\wOne\n\\r2.\\w \\dThree\n") + Breaks(6) + exit};

    // The title piece keeps 254 bytes: "\y" and the colour code leave 250 for the title.
    const QString longTitle(300, QLatin1Char('T'));
    QTest::newRow("title over 254 bytes: cut, line breaks and all")
        << MenuPages(MenuWithItems({QStringLiteral("A")}, longTitle)) << "windows-1251"
        << QStringList{QStringLiteral("\\y\\y") + QString(250, QLatin1Char('T')) + QStringLiteral("\\r1.\\w \\wA\n")
                       + Breaks(7) + exit};

    // "\y\y " is 5 bytes: in UTF-8, 124 letters of 2 bytes fill 248 more and the 125th would
    // straddle byte 254, so it goes whole; in windows-1251 all 130 letters fit.
    const QString cyrillicTitle = QStringLiteral(" ") + QString(130, QChar(0x0416));
    const QString cyrillicRest = QStringLiteral("\\r1.\\w \\wA\n") + Breaks(7) + exit;
    QTest::newRow("Cyrillic title, UTF-8: the straddling letter is dropped")
        << MenuPages(MenuWithItems({QStringLiteral("A")}, cyrillicTitle)) << "UTF-8"
        << QStringList{QStringLiteral("\\y\\y ") + QString(124, QChar(0x0416)) + cyrillicRest};
    QTest::newRow("Cyrillic title, windows-1251: one byte a letter")
        << MenuPages(MenuWithItems({QStringLiteral("A")}, cyrillicTitle)) << "windows-1251"
        << QStringList{QStringLiteral("\\y\\y ") + QString(130, QChar(0x0416)) + QStringLiteral("\n\\w\n") + cyrillicRest};

    // Seven items of 80 letters make a page of well over 511 bytes; the client keeps 511.
    QStringList wide;
    for (int index = 0; index < 7; ++index)
        wide.append(QString(80, QChar('a' + index)));
    QString widePage = QStringLiteral("\\y\\yМеню\n\\w\n");
    for (int index = 0; index < 7; ++index)
        widePage += QStringLiteral("\\r%1.\\w \\w%2\n").arg(index + 1).arg(wide.at(index));
    QTest::newRow("page over 511 bytes: the client keeps 511")
        << MenuPages(MenuWithItems(wide)) << "UTF-8" << QStringList{FirstBytes(widePage, 511)};

    // The same page in Cyrillic: "\y\yМеню!\n\w\n" is 17 bytes in UTF-8 and each item 9 + 160
    // + 1; byte 511 falls inside a letter of item 3 (17 + 2 * 170 + 9 = 366, 145 bytes left:
    // 72 letters and half of the 73rd, which is dropped). In windows-1251 each item is 90
    // bytes: 13 + 5 * 90 = 463, then 9 bytes of item 6's codes and 39 letters.
    QStringList wideCyrillic;
    for (int index = 0; index < 7; ++index)
        wideCyrillic.append(QString(80, QChar(0x0430 + index)));
    QString cyrillicPage = QStringLiteral("\\y\\yМеню!\n\\w\n");
    for (int index = 0; index < 7; ++index)
        cyrillicPage += QStringLiteral("\\r%1.\\w \\w%2\n").arg(index + 1).arg(wideCyrillic.at(index));
    const int headLength = QStringLiteral("\\y\\yМеню!\n\\w\n").size();
    const int itemLength = 9 + 80 + 1;
    QTest::newRow("Cyrillic page, UTF-8: cut inside a letter drops the letter")
        << MenuPages(MenuWithItems(wideCyrillic, QStringLiteral("Меню!"))) << "UTF-8"
        << QStringList{cyrillicPage.left(headLength + 2 * itemLength + 9 + 72)};
    QTest::newRow("Cyrillic page, windows-1251: 511 letters and codes")
        << MenuPages(MenuWithItems(wideCyrillic, QStringLiteral("Меню!"))) << "windows-1251"
        << QStringList{cyrillicPage.left(511)};

    VipMenuSettings vip;
    vip.menuTitle = "VIP";
    vip.rows[0].enabled = true;
    vip.rows[2].enabled = true;
    vip.rows[2].itemText = "\\yAWP";
    QTest::newRow("VIP menu: red title, enabled rows only")
        << VipPages(vip) << "UTF-8"
        << QStringList{QStringLiteral("\\y\\rVIP\n\\w\n\\r1.\\w Пункт 1\n\\r2.\\w \\yAWP\n") + Breaks(6) + exit};
    QTest::newRow("VIP menu without items: the game shows nothing")
        << VipPages(VipMenuSettings{}) << "UTF-8" << QStringList{};
}

void TestMenuPage::buildsPagesAsTheGame()
{
    QFETCH(PageBuilder, build);
    QFETCH(QString, codePage);
    QFETCH(QStringList, expected);
    const CharacterEncoding* encoding = FindCharacterEncoding(codePage.toStdString());
    QVERIFY(encoding);
    QCOMPARE(ToStrings(build(*encoding)), expected);
}

void TestMenuPage::itemNamesAreWhatThePluginPasses_data()
{
    QTest::addColumn<bool>("switchedOn");
    QTest::newRow("switches off") << false;
    QTest::newRow("switches on") << true;
}

// The names the builder uses are the strings in the plugin's menu_create and menu_additem calls.
void TestMenuPage::itemNamesAreWhatThePluginPasses()
{
    QFETCH(bool, switchedOn);
    MenuSettings settings = MenuWithItems(Letters(9), QStringLiteral("Заголовок"));
    settings.titleColor = "\\r ";
    for (int index = 0; index < MenuRowCount; ++index) {
        MenuRow& row = settings.rows[std::size_t(index)];
        row.color = index % 2 ? "\\d" : "\\y";
        row.toggle = index % 3 == 1;
        row.adminOnly = index % 4 == 2;
    }
    settings.rows[4].enabled = false;
    MenuState state;
    state.switchOn.fill(switchedOn);

    const MenuContent content = MenuPluginContent(settings, state);
    const QString plugin = QString::fromStdString(MenuPluginKind::Generate(settings));
    const QRegularExpression titleCall(QStringLiteral("menu_create\\(\"(.*)\", \"MMENU\" \\)"));
    QCOMPARE(titleCall.match(plugin).captured(1), QString::fromStdString(content.title));

    // A switch row has two calls, the first for the off state.
    const QRegularExpression itemCall(QStringLiteral("menu_additem\\(i_Menu, \"(.*)\", \"(\\d)\", 0\\)"));
    QStringList fromPlugin;
    QString lastRow;
    for (const QRegularExpressionMatch& match : itemCall.globalMatch(plugin)) {
        const bool secondOfSwitch = match.captured(2) == lastRow;
        lastRow = match.captured(2);
        if (secondOfSwitch) {
            if (switchedOn)
                fromPlugin.last() = match.captured(1);
            continue;
        }
        fromPlugin.append(match.captured(1));
    }
    QStringList fromBuilder;
    for (const MenuItem& item : content.items)
        fromBuilder.append(QString::fromStdString(item.name));
    QCOMPARE(fromBuilder, fromPlugin);
}

void TestMenuPage::everyPageFitsTheClientBuffer_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::newRow("UTF-8") << "UTF-8";
    QTest::newRow("windows-1251") << "windows-1251";
}

// Maximal inputs: every page stays within 511 bytes in the code page and ends on a whole character.
void TestMenuPage::everyPageFitsTheClientBuffer()
{
    QFETCH(QString, codePage);
    const CharacterEncoding& encoding = *FindCharacterEncoding(codePage.toStdString());
    MenuSettings settings;
    settings.menuTitle = QString(1000, QChar(0x0436)).toStdString();
    for (MenuRow& row : settings.rows) {
        row.enabled = true;
        row.toggle = true;
        row.itemText = (QStringLiteral("\U0001F600\U0001F600\U0001F600") + QString(400, QChar(0x044F))).toStdString();
    }
    const std::vector<std::string> pages = MenuPluginKind::Pages(settings, encoding);
    QCOMPARE(pages.size(), std::size_t(2));
    for (const std::string& page : pages) {
        QVERIFY(MeasureText(page, encoding).bytes <= MenuPageBytes);
        QVERIFY(MeasureText(page, encoding).bytes > MenuPageBytes - 4);
        QCOMPARE(QString::fromStdString(page).toStdString(), page);  // no broken sequence at the end
    }
}

void TestMenuPage::keysActAsInTheGame_data()
{
    QTest::addColumn<int>("itemCount");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("item");
    using Kind = MenuKeyAction::Kind;
    QTest::newRow("1 item: key 1") << 1 << 0 << 1 << int(Kind::Item) << 0;
    QTest::newRow("1 item: key 2 is an empty slot") << 1 << 0 << 2 << int(Kind::None) << -1;
    QTest::newRow("1 page: key 8 does nothing") << 7 << 0 << 8 << int(Kind::None) << -1;
    QTest::newRow("1 page: key 0 exits") << 1 << 0 << 0 << int(Kind::Exit) << -1;
    QTest::newRow("page 1 of 2: 8 is grey") << 9 << 0 << 8 << int(Kind::None) << -1;
    QTest::newRow("page 1 of 2: 9 turns") << 9 << 0 << 9 << int(Kind::More) << -1;
    QTest::newRow("page 2 of 2: 8 turns back") << 9 << 1 << 8 << int(Kind::Back) << -1;
    QTest::newRow("page 2 of 2: 9 is grey") << 9 << 1 << 9 << int(Kind::None) << -1;
    QTest::newRow("page 2 of 2: key 2 is item 9") << 9 << 1 << 2 << int(Kind::Item) << 8;
    QTest::newRow("page 2 of 2: key 3 is empty") << 9 << 1 << 3 << int(Kind::None) << -1;
    QTest::newRow("page 2 of 2: 0 exits") << 9 << 1 << 0 << int(Kind::Exit) << -1;
    QTest::newRow("no items: nothing is shown") << 0 << 0 << 0 << int(Kind::None) << -1;
}

void TestMenuPage::keysActAsInTheGame()
{
    QFETCH(int, itemCount);
    QFETCH(int, page);
    QFETCH(int, key);
    QFETCH(int, action);
    QFETCH(int, item);
    MenuContent content;
    content.items.resize(std::size_t(itemCount));
    const MenuKeyAction result = MenuKey(content, page, key);
    QCOMPARE(int(result.kind), action);
    QCOMPARE(result.item, item);
}

void TestMenuPage::showsWhatThePluginShowsBesideTheMenu()
{
    MenuSettings menu;
    menu.hudText = "Привет";
    QVERIFY(!MenuPluginContent(menu).hudMessage);
    menu.hudMessage = true;
    QCOMPARE(MenuPluginContent(menu).hudMessage, std::optional<std::string>("Привет"));

    VipMenuSettings vip;
    vip.deniedMessage = "Нет доступа";
    QCOMPARE(VipMenuPluginContent(vip).chatMessage, std::optional<std::string>("Нет доступа"));
    QVERIFY(!VipMenuPluginContent(vip).hudMessage);
}

QTEST_APPLESS_MAIN(TestMenuPage)
#include "tst_menu_page.moc"
