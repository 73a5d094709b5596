// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GameText.h"
#include "core/MenuPage.h"
#include "core/MenuSession.h"
#include "kinds/PluginKinds.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace brastel;

namespace {

using PageBuilder = std::function<std::vector<std::string>(const CharacterEncoding&)>;

// Checks the menu pages a player would see against texts and sizes worked out by hand.
// MenuPluginContent turns a window's settings into a title and items, LayOutMenuPages makes them
// into pages with their bytes, shown text and hidden keys, and MenuKey tells what a key does on a
// page. MenuSession puts these together for a menu that is open or closed and describes it in a
// status line. The code page runs through nearly all of it, because the limits are in bytes: the
// same title can fit in windows-1251 and be cut in UTF-8.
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
    // The game puts its own "\y" before the title, so the expected pages begin with "\y\y": the
    // game's code and then this one.
    settings.titleColor = "\\y";
    for (int index = 0; index < texts.size(); ++index) {
        // Only the rows given a text are set; the others keep their defaults. The number of texts
        // must not exceed the number of rows, as the index is not checked.
        settings.rows[std::size_t(index)].enabled = true;
        settings.rows[std::size_t(index)].itemText = texts.at(index).toStdString();
    }
    return settings;
}

QStringList Letters(int count)
{
    QStringList texts;
    // One-byte letters from "A" on, so a text's letter tells its row: "H" is the eighth item.
    for (int index = 0; index < count; ++index)
        texts.append(QString(QChar('A' + index)));
    return texts;
}

PageBuilder MenuPages(const MenuSettings& settings, const MenuState& state = {})
{
    // The settings and the state are captured by value. The rows are built from locals that are
    // gone when the test runs, and the encoding is known only then, so the builder takes it as an
    // argument.
    return [=](const CharacterEncoding& encoding) { return MenuPluginKind::Pages(settings, encoding, state); };
}

PageBuilder VipPages(const VipMenuSettings& settings)
{
    return [=](const CharacterEncoding& encoding) { return VipMenuPluginKind::Pages(settings, encoding); };
}

// "\n" repeated.
QString Breaks(int count)
{
    // On a page each unused item slot leaves one line break, and one more stands before the keys
    // below the items.
    return QString(count, QLatin1Char('\n'));
}

// The first maxBytes bytes of a UTF-8 text (cut on a character boundary by the caller's choice).
QString FirstBytes(const QString& text, int maxBytes)
{
    // The cut is made on the bytes and not on the QString, whose length differs as soon as a
    // letter takes two bytes, as in "Меню".
    return QString::fromUtf8(text.toUtf8().left(maxBytes));
}

} // namespace

// A table column needs a type that Qt's meta-type system knows, and the macro has to stand at
// global scope, outside the namespaces.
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
    void pagesHoldWhatTheCompilerStores_data();
    void pagesHoldWhatTheCompilerStores();
    void clientShowsTheBytes_data();
    void clientShowsTheBytes();
    void pageCutHidesKeysThatStillWork_data();
    void pageCutHidesKeysThatStillWork();
    void statusLineSaysWhatThePlayerSees();
};

void TestMenuPage::buildsPagesAsTheGame_data()
{
    QTest::addColumn<PageBuilder>("build");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QStringList>("expected");

    // The line for key 0 closes every page that is not cut before it, on one page or on several.
    const QString exit = QStringLiteral("\\r0. \\wExit\n");

    // The default settings have one row enabled with an empty text, so the page still has key 1.
    // Six breaks stand for the free slots 2 to 7 and one for the line before Exit.
    QTest::newRow("untouched window: one item, just its colour")
        << MenuPages(MenuSettings{}) << "UTF-8"
        << QStringList{QStringLiteral("\\y\\w\n\\w\n\\r1.\\w \\w\n") + Breaks(6) + Breaks(1) + exit};

    QString seven = QStringLiteral("\\y\\yМеню\n\\w\n");
    for (int index = 0; index < 7; ++index)
        seven += QStringLiteral("\\r%1.\\w \\w%2\n").arg(index + 1).arg(QChar('A' + index));
    // Seven items fill the slots exactly: no breaks for free ones, no page number in the title,
    // and no lines for keys 8 and 9.
    QTest::newRow("7 items: one page, no Back or More")
        << MenuPages(MenuWithItems(Letters(7))) << "UTF-8" << QStringList{seven + Breaks(1) + exit};

    // With a second page the title gains its number, " 1/2", before the line break.
    QString firstOfTwo = QStringLiteral("\\y\\yМеню 1/2\n\\w\n");
    for (int index = 0; index < 7; ++index)
        firstOfTwo += QStringLiteral("\\r%1.\\w \\w%2\n").arg(index + 1).arg(QChar('A' + index));
    // A key that does nothing on this page is grey, "\d", and has no red number. The "\w" at the
    // start of the next line ends the grey.
    firstOfTwo += Breaks(1) + QStringLiteral("\\d8. Back\n\\w\\r9. \\wMore\n") + exit;
    // One item leaves six free slots, and each still takes a line, so the keys below stand at the
    // same height as on page 1.
    const QString secondOfTwo = QStringLiteral("\\y\\yМеню 2/2\n\\w\n\\r1.\\w \\wH\n") + Breaks(6) + Breaks(1)
                                + QStringLiteral("\\r8. \\wBack\n\\d9. More\n\\w") + exit;
    QTest::newRow("8 items: two pages, the eighth alone on page 2")
        << MenuPages(MenuWithItems(Letters(8))) << "UTF-8" << QStringList{firstOfTwo, secondOfTwo};

    // Two items leave five free slots, so there is one break fewer than with eight items. Page 1
    // stays the same.
    const QString secondOfNine = QStringLiteral("\\y\\yМеню 2/2\n\\w\n\\r1.\\w \\wH\n\\r2.\\w \\wI\n") + Breaks(5)
                                 + Breaks(1) + QStringLiteral("\\r8. \\wBack\n\\d9. More\n\\w") + exit;
    QTest::newRow("9 items: items 8 and 9 are keys 1 and 2 of page 2")
        << MenuPages(MenuWithItems(Letters(9))) << "UTF-8" << QStringList{firstOfTwo, secondOfNine};

    MenuSettings withSwitch = MenuWithItems({QStringLiteral("FPS")});
    withSwitch.rows[0].toggle = true;
    // The state stands in red brackets right after the item's text. The seven breaks are the six
    // free slots and the line before Exit.
    const QString switchPage = QStringLiteral("\\y\\yМеню\n\\w\n\\r1.\\w \\wFPS\\r[%1]\n") + Breaks(7) + exit;
    QTest::newRow("switch item, start state") << MenuPages(withSwitch) << "UTF-8"
                                              << QStringList{switchPage.arg(QStringLiteral("Выкл"))};
    MenuState on;
    // Only the state passed to the builder differs from the row above; the settings are the same.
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
    // The second row keeps its text but is off, so it leaves neither a line nor a gap in the
    // numbers.
    gap.rows[1].enabled = false;
    gap.rows[2].color = "\\d";
    QTest::newRow("a row left out: the next item takes its key")
        << MenuPages(gap) << "UTF-8"
        << QStringList{QStringLiteral("\\y\\yМеню\n\\w\n\\r1.\\w \\wOne\n\\r2.\\w \\dThree\n") + Breaks(6) + exit};

    // The title piece keeps 254 bytes: "\y" and the colour code leave 250 for the title.
    const QString longTitle(300, QLatin1Char('T'));
    // The "\n\w\n" that follows the title belongs to the same piece and is lost with the cut, so
    // item 1 continues on the title's line.
    QTest::newRow("title over 254 bytes: cut, line breaks and all")
        << MenuPages(MenuWithItems({QStringLiteral("A")}, longTitle)) << "windows-1251"
        << QStringList{QStringLiteral("\\y\\y") + QString(250, QLatin1Char('T')) + QStringLiteral("\\r1.\\w \\wA\n")
                       + Breaks(7) + exit};

    // "\y\y " is 5 bytes: in UTF-8, 124 letters of 2 bytes fill 248 more and the game keeps the
    // first byte of the 125th, which the client cannot show (U+FFFD); in windows-1251 all 130
    // letters fit.
    const QString cyrillicTitle = QStringLiteral(" ") + QString(130, QChar(0x0416));
    const QString cyrillicRest = QStringLiteral("\\r1.\\w \\wA\n") + Breaks(7) + exit;
    QTest::newRow("Cyrillic title, UTF-8: the straddling letter leaves its first byte")
        << MenuPages(MenuWithItems({QStringLiteral("A")}, cyrillicTitle)) << "UTF-8"
        << QStringList{QStringLiteral("\\y\\y ") + QString(124, QChar(0x0416)) + QChar(0xFFFD) + cyrillicRest};
    // 5 + 130 bytes and the 4 of "\n\w\n" make 139, well under 254, so here the line breaks after
    // the title are kept.
    QTest::newRow("Cyrillic title, windows-1251: one byte a letter")
        << MenuPages(MenuWithItems({QStringLiteral("A")}, cyrillicTitle)) << "windows-1251"
        << QStringList{QStringLiteral("\\y\\y ") + QString(130, QChar(0x0416)) + QStringLiteral("\n\\w\n") + cyrillicRest};

    // Seven items of 80 letters make a page of well over 511 bytes; the client keeps 511.
    QStringList wide;
    // Each item has a letter of its own, so a wrong cut shows in which letter ends the page and
    // how often it occurs.
    for (int index = 0; index < 7; ++index)
        wide.append(QString(80, QChar('a' + index)));
    QString widePage = QStringLiteral("\\y\\yМеню\n\\w\n");
    for (int index = 0; index < 7; ++index)
        widePage += QStringLiteral("\\r%1.\\w \\w%2\n").arg(index + 1).arg(wide.at(index));
    // The head is 16 bytes and each item 9 + 80 + 1 = 90, so item 6 starts at 466. Its codes take
    // 9 bytes and 36 of its letters fit: 466 + 9 + 36 = 511. The lines below the items are not in
    // the expected page, as the cut comes before them.
    QTest::newRow("page over 511 bytes: the client keeps 511")
        << MenuPages(MenuWithItems(wide)) << "UTF-8" << QStringList{FirstBytes(widePage, 511)};

    // The same page in Cyrillic: "\y\yМеню!\n\w\n" is 17 bytes in UTF-8 and each item 9 + 160
    // + 1; byte 511 falls inside a letter of item 3 (17 + 2 * 170 + 9 = 366, 145 bytes left:
    // 72 letters and the first byte of the 73rd). In windows-1251 each item is 90 bytes:
    // 13 + 5 * 90 = 463, then 9 bytes of item 6's codes and 39 letters.
    QStringList wideCyrillic;
    for (int index = 0; index < 7; ++index)
        wideCyrillic.append(QString(80, QChar(0x0430 + index)));
    QString cyrillicPage = QStringLiteral("\\y\\yМеню!\n\\w\n");
    for (int index = 0; index < 7; ++index)
        cyrillicPage += QStringLiteral("\\r%1.\\w \\w%2\n").arg(index + 1).arg(wideCyrillic.at(index));
    // These two lengths count characters, not bytes: the head is 13 characters, though 17 bytes in
    // UTF-8.
    const int headLength = QStringLiteral("\\y\\yМеню!\n\\w\n").size();
    const int itemLength = 9 + 80 + 1;
    // The characters kept are 13 + 2 * 90 + 9 + 72 = 274. They take 510 bytes, and the one byte
    // left is the half letter shown as U+FFFD.
    QTest::newRow("Cyrillic page, UTF-8: cut inside a letter leaves its first byte")
        << MenuPages(MenuWithItems(wideCyrillic, QStringLiteral("Меню!"))) << "UTF-8"
        << QStringList{cyrillicPage.left(headLength + 2 * itemLength + 9 + 72) + QChar(0xFFFD)};
    // Every character of this page is one byte in windows-1251, so cutting the QString at 511
    // characters is the same as cutting the bytes.
    QTest::newRow("Cyrillic page, windows-1251: 511 letters and codes")
        << MenuPages(MenuWithItems(wideCyrillic, QStringLiteral("Меню!"))) << "windows-1251"
        << QStringList{cyrillicPage.left(511)};

    VipMenuSettings vip;
    vip.menuTitle = "VIP";
    // Row 1 keeps its default text, which brings no colour code. Row 3 has its code typed into the
    // text itself, since this menu adds none before an item.
    vip.rows[0].enabled = true;
    vip.rows[2].enabled = true;
    vip.rows[2].itemText = "\\yAWP";
    QTest::newRow("VIP menu: red title, enabled rows only")
        << VipPages(vip) << "UTF-8"
        << QStringList{QStringLiteral("\\y\\rVIP\n\\w\n\\r1.\\w Пункт 1\n\\r2.\\w \\yAWP\n") + Breaks(6) + exit};
    // Without items the list has no page at all, rather than one page with only a title and Exit.
    QTest::newRow("VIP menu without items: the game shows nothing")
        << VipPages(VipMenuSettings{}) << "UTF-8" << QStringList{};
}

void TestMenuPage::buildsPagesAsTheGame()
{
    QFETCH(PageBuilder, build);
    QFETCH(QString, codePage);
    QFETCH(QStringList, expected);
    // A name the lookup does not know gives null, so this is checked before the encoding is used.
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
    // Nine items, so that the comparison also covers rows that end up on the second page.
    MenuSettings settings = MenuWithItems(Letters(9), QStringLiteral("Заголовок"));
    settings.titleColor = "\\r ";
    // The remainders by 2, 3 and 4 mix the cases: counted from 0, rows 1, 4 and 7 are switches and
    // rows 2 and 6 are for admins only.
    for (int index = 0; index < MenuRowCount; ++index) {
        MenuRow& row = settings.rows[std::size_t(index)];
        row.color = index % 2 ? "\\d" : "\\y";
        row.toggle = index % 3 == 1;
        row.adminOnly = index % 4 == 2;
    }
    // This row is also a switch, so leaving it out has to remove both of its calls from the plugin
    // and one item from the content.
    settings.rows[4].enabled = false;
    MenuState state;
    state.switchOn.fill(switchedOn);

    const MenuContent content = MenuPluginContent(settings, state);
    // Generate takes no state: the plugin holds the names for both states of a switch, while the
    // content holds the one for the given state.
    const QString plugin = QString::fromStdString(MenuPluginKind::Generate(settings));
    // The capture is greedy but "." does not match a line break, so it takes the whole title up to
    // the last matching end on the same line, quotes inside included.
    const QRegularExpression titleCall(QStringLiteral("menu_create\\(\"(.*)\", \"MMENU\" \\)"));
    QCOMPARE(titleCall.match(plugin).captured(1), QString::fromStdString(content.title));

    // A switch row has two calls, the first for the off state.
    const QRegularExpression itemCall(QStringLiteral("menu_additem\\(i_Menu, \"(.*)\", \"(\\d)\", 0\\)"));
    QStringList fromPlugin;
    // It starts empty, which no captured digit equals, so the first call found always counts as a
    // new row.
    QString lastRow;
    for (const QRegularExpressionMatch& match : itemCall.globalMatch(plugin)) {
        // Two calls with the same digit in a row belong to one switch. Rows have different digits,
        // so neighbours are never taken for a pair.
        const bool secondOfSwitch = match.captured(2) == lastRow;
        lastRow = match.captured(2);
        if (secondOfSwitch) {
            // The first call has put in the name for "off". The second replaces it when the
            // switches are on and is skipped when they are off, which leaves one name per row.
            if (switchedOn)
                fromPlugin.last() = match.captured(1);
            continue;
        }
        fromPlugin.append(match.captured(1));
    }
    QStringList fromBuilder;
    for (const MenuItem& item : content.items)
        fromBuilder.append(QString::fromStdString(item.name));
    // The lists are compared in order too, since the position of an item decides its page and its
    // key.
    QCOMPARE(fromBuilder, fromPlugin);
}

void TestMenuPage::everyPageFitsTheClientBuffer_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::newRow("UTF-8") << "UTF-8";
    QTest::newRow("windows-1251") << "windows-1251";
}

// Maximal inputs: the game keeps 511 bytes of every page, cut wherever byte 511 falls, and the
// text shown is those bytes as the client shows them.
void TestMenuPage::everyPageFitsTheClientBuffer()
{
    QFETCH(QString, codePage);
    const CharacterEncoding& encoding = *FindCharacterEncoding(codePage.toStdString());
    MenuSettings settings;
    settings.menuTitle = QString(1000, QChar(0x0436)).toStdString();
    for (MenuRow& row : settings.rows) {
        row.enabled = true;
        row.toggle = true;
        // Emoji are missing from windows-1251 and take 4 bytes in UTF-8: 12 + 800 bytes in UTF-8,
        // and 3 "?" + 400 in windows-1251. Either way one item is longer than what is left of the
        // page after the title.
        row.itemText = (QStringLiteral("\U0001F600\U0001F600\U0001F600") + QString(400, QChar(0x044F))).toStdString();
    }
    const std::vector<MenuPageText> pages = LayOutMenuPages(MenuPluginContent(settings), encoding);
    // All rows are enabled, and at seven items a page they need a second one.
    QCOMPARE(pages.size(), std::size_t(2));
    for (const MenuPageText& page : pages) {
        QCOMPARE(page.bytes.size(), MenuPageBytes);
        // The bytes may end inside a letter, so the text cannot be their plain conversion: it has
        // to be what ShownText makes of exactly these bytes.
        QCOMPARE(page.text, ShownText(page.bytes, encoding));
        QCOMPARE(QString::fromStdString(page.text).toStdString(), page.text);  // valid UTF-8
    }
    // Pages must give the same texts as the two steps done by hand above.
    QCOMPARE(ToStrings(MenuPluginKind::Pages(settings, encoding)),
             QStringList({QString::fromStdString(pages[0].text), QString::fromStdString(pages[1].text)}));
}

void TestMenuPage::keysActAsInTheGame_data()
{
    QTest::addColumn<int>("itemCount");
    // Pages are counted from 0 here, while the row names count them from 1 as the title does.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("key");
    // The kind of action is kept as an int, so the enum needs no meta-type declaration to stand in
    // a column.
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("item");
    using Kind = MenuKeyAction::Kind;
    QTest::newRow("1 item: key 1") << 1 << 0 << 1 << int(Kind::Item) << 0;
    // An item index of -1 goes with each action that picks no item.
    QTest::newRow("1 item: key 2 is an empty slot") << 1 << 0 << 2 << int(Kind::None) << -1;
    QTest::newRow("1 page: key 8 does nothing") << 7 << 0 << 8 << int(Kind::None) << -1;
    QTest::newRow("1 page: key 0 exits") << 1 << 0 << 0 << int(Kind::Exit) << -1;
    QTest::newRow("page 1 of 2: 8 is grey") << 9 << 0 << 8 << int(Kind::None) << -1;
    QTest::newRow("page 1 of 2: 9 turns") << 9 << 0 << 9 << int(Kind::More) << -1;
    QTest::newRow("page 2 of 2: 8 turns back") << 9 << 1 << 8 << int(Kind::Back) << -1;
    QTest::newRow("page 2 of 2: 9 is grey") << 9 << 1 << 9 << int(Kind::None) << -1;
    // The item's index is page * 7 + key - 1, here 7 + 2 - 1 = 8, the ninth item counted from 0.
    QTest::newRow("page 2 of 2: key 2 is item 9") << 9 << 1 << 2 << int(Kind::Item) << 8;
    QTest::newRow("page 2 of 2: key 3 is empty") << 9 << 1 << 3 << int(Kind::None) << -1;
    QTest::newRow("page 2 of 2: 0 exits") << 9 << 1 << 0 << int(Kind::Exit) << -1;
    // A menu without items is never shown, so not even key 0 has anything to close.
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
    // The items stay blank, as their number alone decides what a key does.
    content.items.resize(std::size_t(itemCount));
    const MenuKeyAction result = MenuKey(content, page, key);
    QCOMPARE(int(result.kind), action);
    QCOMPARE(result.item, item);
}

void TestMenuPage::showsWhatThePluginShowsBesideTheMenu()
{
    MenuSettings menu;
    menu.hudText = "Привет";
    // A text alone is not enough: the message appears in the content only once hudMessage is
    // switched on.
    QVERIFY(!MenuPluginContent(menu).hudMessage);
    menu.hudMessage = true;
    QCOMPARE(MenuPluginContent(menu).hudMessage, std::optional<std::string>("Привет"));

    VipMenuSettings vip;
    vip.deniedMessage = "Нет доступа";
    // The text for refused players becomes a chat message without a switch of its own, and this
    // menu has no HUD message.
    QCOMPARE(VipMenuPluginContent(vip).chatMessage, std::optional<std::string>("Нет доступа"));
    QVERIFY(!VipMenuPluginContent(vip).hudMessage);
}

void TestMenuPage::pagesHoldWhatTheCompilerStores_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("shownItem");
    // A caret makes the character after it plain: ^" gives a quote, ^^ one caret and ^% a percent
    // sign.
    QTest::newRow("quote, caret and percent escapes")
        << QStringLiteral("^\"Меню^\"") << QStringLiteral("A^^B 100^%") << "UTF-8"
        << QStringLiteral("\"Меню\"") << QStringLiteral("A^B 100%");
    QTest::newRow("^n breaks the line") << QStringLiteral("Top^nMenu") << QStringLiteral("One^nTwo") << "UTF-8"
                                        << QStringLiteral("Top\nMenu") << QStringLiteral("One\nTwo");
    // ^x takes a hex number and a caret with digits a decimal one: x41 is 65, "A", and 66 is "B".
    // The ";" only ends the number and is not shown.
    QTest::newRow("numbers, with and without ;") << QStringLiteral("^x41;^66") << QStringLiteral("^x43^x44;")
                                                 << "UTF-8" << QStringLiteral("AB") << QStringLiteral("CD");
    // The 0 ends the typed text, not the page: the line breaks after the title and after the item
    // are still there.
    QTest::newRow("a 0 ends the text") << QStringLiteral("Shown^0Hidden") << QStringLiteral("Cut^x0;off") << "UTF-8"
                                       << QStringLiteral("Shown") << QStringLiteral("Cut");
    // The bytes of a letter: a UTF-8 letter spelt in two escapes, a windows-1251 letter in one.
    QTest::newRow("a letter spelt in escapes, UTF-8") << QStringLiteral("^xD0;^x96;") << QStringLiteral("^xC6;")
                                                      << "UTF-8" << QStringLiteral("Ж") << QString(QChar(0xFFFD));
    // The same escapes give one character per byte here: D0 and 96 are two characters, and C6 is a
    // complete letter.
    QTest::newRow("a letter spelt in escapes, windows-1251") << QStringLiteral("^xD0;^x96;") << QStringLiteral("^xC6;")
                                                             << "windows-1251" << QStringLiteral("Р–")
                                                             << QStringLiteral("Ж");
    // What does not compile is the check's: it is shown as typed.
    QTest::newRow("bare quote and unknown escape as typed") << QStringLiteral("a\"b^n") << QStringLiteral("c^qd^n")
                                                            << "UTF-8" << QStringLiteral("a\"b^n")
                                                            << QStringLiteral("c^qd^n");
    QTest::newRow("caret at the end as typed") << QStringLiteral("Menu^") << QStringLiteral("^") << "UTF-8"
                                               << QStringLiteral("Menu^") << QStringLiteral("^");
}

// The pages are built from what the compiler stores for the title and the items: every escape
// read, the code page's bytes.
void TestMenuPage::pagesHoldWhatTheCompilerStores()
{
    QFETCH(QString, title);
    QFETCH(QString, item);
    QFETCH(QString, codePage);
    QFETCH(QString, shownTitle);
    QFETCH(QString, shownItem);
    MenuSettings settings = MenuWithItems({item}, title);
    // The title's and the row's colour are both set, so the frame around the two texts is fixed
    // and only they vary between the rows.
    settings.titleColor = "\\w";
    settings.rows[0].color = "\\w";
    const std::vector<std::string> pages = MenuPluginKind::Pages(settings, *FindCharacterEncoding(codePage.toStdString()));
    QCOMPARE(pages.size(), std::size_t(1));
    const QString expected = QStringLiteral("\\y\\w") + shownTitle + QStringLiteral("\n\\w\n\\r1.\\w \\w") + shownItem
                             + QStringLiteral("\n") + Breaks(7) + QStringLiteral("\\r0. \\wExit\n");
    QCOMPARE(QString::fromStdString(pages[0]), expected);
}

void TestMenuPage::clientShowsTheBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("shown");
    const QChar mark(0xFFFD);
    QTest::newRow("UTF-8 letters") << QByteArray("\xD0\x96\xE2\x82\xAC") << "UTF-8" << QStringLiteral("Ж€");
    QTest::newRow("first byte of a letter") << QByteArray("ab\xD0") << "UTF-8" << QStringLiteral("ab") + mark;
    // E2 announces three bytes, and 82 is a valid second one. The "!" cannot be the third, so the
    // two bytes before it become one mark and the "!" is shown itself.
    QTest::newRow("two bytes of three: one mark") << QByteArray("\xE2\x82!") << "UTF-8" << mark + QStringLiteral("!");
    QTest::newRow("three bytes of four: one mark") << QByteArray("\xF0\x9F\x98") << "UTF-8" << QString(mark);
    // Neither byte can begin a letter, so each gets its own mark, unlike the bytes of a letter
    // that was begun.
    QTest::newRow("stray continuation bytes") << QByteArray("\x96\x96") << "UTF-8" << QString(2, mark);
    QTest::newRow("windows-1251 letters") << QByteArray("\xC6\xE6\xA8\xB9") << "windows-1251"
                                          << QStringLiteral("ЖжЁ№");
    // 98 is the one byte to which windows-1251 assigns no character, so a mark can appear in a
    // single-byte page too.
    QTest::newRow("windows-1251 byte without a character") << QByteArray("a\x98") << "windows-1251"
                                                           << QStringLiteral("a") + mark;
}

void TestMenuPage::clientShowsTheBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, codePage);
    QFETCH(QString, shown);
    const std::string text = ShownText(bytes.toStdString(), *FindCharacterEncoding(codePage.toStdString()));
    QCOMPARE(QString::fromStdString(text), shown);
}

void TestMenuPage::pageCutHidesKeysThatStillWork_data()
{
    QTest::addColumn<int>("titleLength");
    QTest::addColumn<int>("itemLength");
    QTest::addColumn<int>("firstHidden");
    QTest::addColumn<int>("lastHidden");
    // "\y\w" + title + "\n\w\n" is 8 bytes more than the title, an item line 10 more than its
    // text, and the page ends in 12 bytes: a line break for the empty slots and "\r0. \wExit\n".
    QTest::newRow("every line fits") << 10 << 50 << 0 << 0;
    // The items end at 18 + 7 * 70 = 508, which leaves 3 bytes for what follows. Keys 0, 8 and 9
    // do not count as items, so the range stays 0 to 0, which means that nothing is hidden.
    QTest::newRow("only Exit cut off: no item hidden") << 10 << 60 << 0 << 0;
    // Items of 80 letters: item 6 starts at byte 18 + 5 * 90 = 468, item 7 at 558.
    QTest::newRow("the last item cut off") << 10 << 80 << 7 << 7;
    // A title of 200 bytes: item 4 starts at 478 and shows its number, item 5 at 568.
    QTest::newRow("three items cut off") << 200 << 80 << 5 << 7;
    // Item 6 starts at 509: "\r6" ends at byte 512, one past the cut.
    QTest::newRow("a number cut in the middle") << 51 << 80 << 6 << 7;
    // Item 6 starts at 508: its number is the page's last byte.
    QTest::newRow("a number that just shows") << 50 << 80 << 7 << 7;
}

// The game answers every key of the page's items, whatever the client shows of them.
void TestMenuPage::pageCutHidesKeysThatStillWork()
{
    QFETCH(int, titleLength);
    QFETCH(int, itemLength);
    QFETCH(int, firstHidden);
    QFETCH(int, lastHidden);
    QStringList items;
    for (int index = 0; index < 7; ++index)
        items.append(QString(itemLength, QChar('a' + index)));
    MenuSettings settings = MenuWithItems(items, QString(titleLength, QLatin1Char('T')));
    // A two-byte colour code is part of the 8 bytes the table adds to the title; a longer one
    // would shift the sizes worked out there.
    settings.titleColor = "\\w";
    const MenuContent content = MenuPluginContent(settings);
    const std::vector<MenuPageText> pages = LayOutMenuPages(content, Utf8Encoding());
    QCOMPARE(pages.size(), std::size_t(1));
    // The parentheses around the range keep the comma inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(pages[0].hiddenKeys, (MenuKeyRange{firstHidden, lastHidden}));
    for (int key = 1; key <= 7; ++key)
        QCOMPARE(int(MenuKey(content, 0, key).kind), int(MenuKeyAction::Kind::Item));
}

void TestMenuPage::statusLineSaysWhatThePlayerSees()
{
    // A single key takes the singular wording. In Russian the range is joined with an en dash, in
    // English with a hyphen.
    QCOMPARE(HiddenKeysNote({5, 7}), std::string("клавиши 5–7 работают, но их пунктов не видно"));
    QCOMPARE(HiddenKeysNote({7, 7}), std::string("клавиша 7 работает, но её пункта не видно"));
    QCOMPARE(HiddenKeysNoteInEnglish({5, 7}), std::string("keys 5-7 answer in game but their items are cut off"));
    QCOMPARE(HiddenKeysNoteInEnglish({7, 7}), std::string("key 7 answers in game but its item is cut off"));

    QStringList items;
    for (int index = 0; index < 7; ++index)
        items.append(QString(80, QChar('a' + index)));
    // The sizes are those of the row "three items cut off" above, so keys 5 to 7 are hidden again
    // and the status has something to report.
    MenuSettings settings = MenuWithItems(items, QString(200, QLatin1Char('T')));
    MenuSession session;
    session.Show(MenuPluginContent(settings), Utf8Encoding());
    // The second line is there because keys are hidden. The name passed to Status is what stands
    // in the brackets; the encoding itself went in with Show.
    QCOMPARE(session.Status("UTF-8"), std::string("Страница 1 из 1 · 511 из 511 байт (UTF-8) · клавиши 1–9 и 0 или "
                                                  "щелчок по строке\nКонец страницы обрезан: клавиши 5–7 работают, "
                                                  "но их пунктов не видно."));
    // Key 2 picks the item of 80 "b" and closes the menu. The status gives the item's text in
    // full, although the page it came from was cut.
    QVERIFY(session.PressKey(2));
    QCOMPARE(session.Status("UTF-8"), "Выбран пункт «" + std::string(80, 'b') +
                                          "», меню закрыто. Любая клавиша или щелчок откроет его снова.");
    // The menu is closed, so this key only opens it again and does not pick item 5. Without this
    // step the 0 below would find no open menu to exit.
    QVERIFY(session.PressKey(5));
    QVERIFY(session.PressKey(0));
    // After Exit no item is named, so the choice made earlier must have been forgotten.
    QCOMPARE(session.Status("UTF-8"), std::string("Меню закрыто. Любая клавиша или щелчок откроет его снова."));

    // The VIP menu: the chat line for players without the flag, read as the compiler reads it;
    // no row, no menu.
    VipMenuSettings vip;
    vip.deniedMessage = "Только 100% VIP^nи ^\"друзья^\"";
    vip.rows[0].enabled = true;
    // A new session takes the place of the one closed above, so nothing of its state carries over.
    session = MenuSession();
    session.Show(VipMenuPluginContent(vip), Windows1251Encoding());
    // The ^n and the ^" are read as the escapes they are, while the "%" stays a single sign.
    QCOMPARE(session.ChatText(), std::optional<std::string>("Только 100% VIP\nи \"друзья\""));
    // Only the end is checked: the note on the chat line comes last, after the part about the
    // page.
    QVERIFY(session.Status("windows-1251").ends_with("\nСтрока чата: что видит игрок без флага доступа."));
    // The same session now gets a menu without items, and the whole status is the sentence that
    // says so, with no page or key part.
    session.Show(VipMenuPluginContent(VipMenuSettings{}), Utf8Encoding());
    QCOMPARE(session.Status("UTF-8"), std::string("В меню нет ни одного пункта: игра его не покажет."));

    MenuSettings hud;
    hud.hudMessage = true;
    // The "%" must come out single and as typed, and ^x41; must be read as the letter "A" on a new
    // line.
    hud.hudText = "Скидка 50% на всё^n^x41;";
    session = MenuSession();
    session.Show(MenuPluginContent(hud), Utf8Encoding());
    QCOMPARE(session.HudText(), std::optional<std::string>("Скидка 50% на всё\nA"));
}

// The pages are computed without an event loop or a window, so no application object is created.
QTEST_APPLESS_MAIN(TestMenuPage)
#include "tst_menu_page.moc"
