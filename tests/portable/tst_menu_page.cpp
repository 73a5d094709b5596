// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GameText.h"
#include "core/MenuPage.h"
#include "core/MenuSession.h"
#include "core/Messages.h"
#include "kinds/PluginKinds.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

using namespace brastel;

namespace {

using PageBuilder = std::function<std::vector<std::string>(const CharacterEncoding&)>;
using Texts = std::vector<std::string>;

// A character in UTF-8.
std::string Utf8(char32_t character)
{
    std::string text;
    character_encoding::AppendUtf8(text, character);
    return text;
}

// The character repeated.
std::string Repeated(char32_t character, int count)
{
    std::string text;
    for (int index = 0; index < count; ++index)
        text += Utf8(character);
    return text;
}

// Whether text is well-formed UTF-8: no stray or missing continuation byte, no longer form
// than needed, no surrogate, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 0;
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead < 0xE0)
            length = 2;
        else if (lead >= 0xE0 && lead < 0xF0)
            length = 3;
        else if (lead >= 0xF0 && lead < 0xF5)
            length = 4;
        if (length == 0 || at + length > text.size())
            return false;
        char32_t character = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t index = 1; index < length; ++index) {
            const auto next = static_cast<unsigned char>(text[at + index]);
            if ((next & 0xC0) != 0x80)
                return false;
            character = (character << 6) | (next & 0x3F);
        }
        const char32_t shortest = length == 1 ? 0 : length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (character < shortest || (character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF)
            return false;
        at += length;
    }
    return true;
}

// The number of characters of UTF-8 text.
int Characters(std::string_view text)
{
    const auto startsCharacter = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    return int(std::count_if(text.begin(), text.end(), startsCharacter));
}

// The first `count` characters of UTF-8 text.
std::string FirstCharacters(const std::string& text, int count)
{
    std::size_t end = 0;
    for (int index = 0; index < count && end < text.size(); ++index) {
        do
            ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    }
    return text.substr(0, end);
}

// The menu window's settings with rows 1..texts.size() enabled, each with its text.
MenuSettings MenuWithItems(const Texts& texts, const std::string& title = "Меню")
{
    MenuSettings settings;
    settings.menuTitle = title;
    settings.titleColor = "\\y";
    for (std::size_t index = 0; index < texts.size(); ++index) {
        settings.rows[index].enabled = true;
        settings.rows[index].itemText = texts[index];
    }
    return settings;
}

Texts Letters(int count)
{
    Texts texts;
    for (int index = 0; index < count; ++index)
        texts.push_back(std::string(1, char('A' + index)));
    return texts;
}

PageBuilder MenuPages(const MenuSettings& settings, const MenuState& state = {})
{
    return
        [=](const CharacterEncoding& encoding) { return MenuPluginKind::Pages(settings, encoding, state); };
}

PageBuilder VipPages(const VipMenuSettings& settings)
{
    return [=](const CharacterEncoding& encoding) { return VipMenuPluginKind::Pages(settings, encoding); };
}

// "\n" repeated.
std::string Breaks(int count)
{
    return std::string(std::size_t(count), '\n');
}

// The first maxBytes bytes of a UTF-8 text (cut on a character boundary by the caller's choice).
std::string FirstBytes(const std::string& text, int maxBytes)
{
    return text.substr(0, std::size_t(maxBytes));
}

// An item line of a page: "\r1.\w \w" and the item.
std::string ItemLine(int key, const std::string& item)
{
    return "\\r" + std::to_string(key) + ".\\w \\w" + item + "\n";
}

const CharacterEncoding& EncodingNamed(const std::string& name)
{
    const CharacterEncoding* encoding = FindCharacterEncoding(name);
    REQUIRE(encoding);
    return *encoding;
}

} // namespace

// The text of every page as the game builds it for the generated plugins.
TEST_CASE("buildsPagesAsTheGame")
{
    struct Case {
        std::string name;
        PageBuilder build;
        std::string codePage;
        Texts expected;
    };
    std::vector<Case> cases;

    const std::string exit = "\\r0. \\wExit\n";

    cases.push_back({"untouched window: one item, just its colour",
                     MenuPages(MenuSettings{}),
                     "UTF-8",
                     {"\\y\\w\n\\w\n\\r1.\\w \\w\n" + Breaks(6) + Breaks(1) + exit}});

    std::string seven = "\\y\\yМеню\n\\w\n";
    for (int index = 0; index < 7; ++index)
        seven += ItemLine(index + 1, std::string(1, char('A' + index)));
    cases.push_back({"7 items: one page, no Back or More",
                     MenuPages(MenuWithItems(Letters(7))),
                     "UTF-8",
                     {seven + Breaks(1) + exit}});

    std::string firstOfTwo = "\\y\\yМеню 1/2\n\\w\n";
    for (int index = 0; index < 7; ++index)
        firstOfTwo += ItemLine(index + 1, std::string(1, char('A' + index)));
    firstOfTwo += Breaks(1) + "\\d8. Back\n\\w\\r9. \\wMore\n" + exit;
    const std::string secondOfTwo = "\\y\\yМеню 2/2\n\\w\n\\r1.\\w \\wH\n" + Breaks(6) + Breaks(1) +
                                    "\\r8. \\wBack\n\\d9. More\n\\w" + exit;
    cases.push_back({"8 items: two pages, the eighth alone on page 2",
                     MenuPages(MenuWithItems(Letters(8))),
                     "UTF-8",
                     {firstOfTwo, secondOfTwo}});

    const std::string secondOfNine = "\\y\\yМеню 2/2\n\\w\n\\r1.\\w \\wH\n\\r2.\\w \\wI\n" + Breaks(5) +
                                     Breaks(1) + "\\r8. \\wBack\n\\d9. More\n\\w" + exit;
    cases.push_back({"9 items: items 8 and 9 are keys 1 and 2 of page 2",
                     MenuPages(MenuWithItems(Letters(9))),
                     "UTF-8",
                     {firstOfTwo, secondOfNine}});

    MenuSettings withSwitch = MenuWithItems({"FPS"});
    withSwitch.rows[0].toggle = true;
    const auto switchPage = [&](const std::string& state) {
        return "\\y\\yМеню\n\\w\n\\r1.\\w \\wFPS\\r[" + state + "]\n" + Breaks(7) + exit;
    };
    cases.push_back({"switch item, start state", MenuPages(withSwitch), "UTF-8", {switchPage("Выкл")}});
    MenuState on;
    on.switchOn[0] = true;
    cases.push_back({"switch item, switched on", MenuPages(withSwitch, on), "UTF-8", {switchPage("Вкл")}});

    MenuSettings adminOnly = MenuWithItems({"Admin"});
    adminOnly.rows[0].adminOnly = true;
    cases.push_back({"admin-only item: shown like any other, no mark",
                     MenuPages(adminOnly),
                     "UTF-8",
                     {"\\y\\yМеню\n\\w\n\\r1.\\w \\wAdmin\n" + Breaks(7) + exit}});

    // Rows 1 and 3 enabled: the items take keys 1 and 2.
    MenuSettings gap = MenuWithItems({"One", "Two", "Three"});
    gap.rows[1].enabled = false;
    gap.rows[2].color = "\\d";
    cases.push_back({"a row left out: the next item takes its key",
                     MenuPages(gap),
                     "UTF-8",
                     {"\\y\\yМеню\n\\w\n\\r1.\\w \\wOne\n\\r2.\\w \\dThree\n" + Breaks(6) + exit}});

    // The title piece keeps 254 bytes: "\y" and the colour code leave 250 for the title.
    const std::string longTitle(300, 'T');
    cases.push_back({"title over 254 bytes: cut, line breaks and all",
                     MenuPages(MenuWithItems({"A"}, longTitle)),
                     "windows-1251",
                     {"\\y\\y" + std::string(250, 'T') + "\\r1.\\w \\wA\n" + Breaks(7) + exit}});

    // "\y\y " is 5 bytes: in UTF-8, 124 letters of 2 bytes fill 248 more and the game keeps the
    // first byte of the 125th, which the client cannot show (U+FFFD); in windows-1251 all 130
    // letters fit.
    const std::string cyrillicTitle = " " + Repeated(0x0416, 130);
    const std::string cyrillicRest = "\\r1.\\w \\wA\n" + Breaks(7) + exit;
    cases.push_back({"Cyrillic title, UTF-8: the straddling letter leaves its first byte",
                     MenuPages(MenuWithItems({"A"}, cyrillicTitle)),
                     "UTF-8",
                     {"\\y\\y " + Repeated(0x0416, 124) + Utf8(0xFFFD) + cyrillicRest}});
    cases.push_back({"Cyrillic title, windows-1251: one byte a letter",
                     MenuPages(MenuWithItems({"A"}, cyrillicTitle)),
                     "windows-1251",
                     {"\\y\\y " + Repeated(0x0416, 130) + "\n\\w\n" + cyrillicRest}});

    // Seven items of 80 letters make a page of well over 511 bytes; the client keeps 511.
    Texts wide;
    for (int index = 0; index < 7; ++index)
        wide.push_back(std::string(80, char('a' + index)));
    std::string widePage = "\\y\\yМеню\n\\w\n";
    for (int index = 0; index < 7; ++index)
        widePage += ItemLine(index + 1, wide[std::size_t(index)]);
    cases.push_back({"page over 511 bytes: the client keeps 511",
                     MenuPages(MenuWithItems(wide)),
                     "UTF-8",
                     {FirstBytes(widePage, 511)}});

    // The same page in Cyrillic: "\y\yМеню!\n\w\n" is 17 bytes in UTF-8 and each item 9 + 160
    // + 1; byte 511 falls inside a letter of item 3 (17 + 2 * 170 + 9 = 366, 145 bytes left:
    // 72 letters and the first byte of the 73rd). In windows-1251 each item is 90 bytes:
    // 13 + 5 * 90 = 463, then 9 bytes of item 6's codes and 39 letters.
    Texts wideCyrillic;
    for (int index = 0; index < 7; ++index)
        wideCyrillic.push_back(Repeated(char32_t(0x0430 + index), 80));
    std::string cyrillicPage = "\\y\\yМеню!\n\\w\n";
    for (int index = 0; index < 7; ++index)
        cyrillicPage += ItemLine(index + 1, wideCyrillic[std::size_t(index)]);
    const int headLength = Characters("\\y\\yМеню!\n\\w\n");
    const int itemLength = 9 + 80 + 1;
    cases.push_back({"Cyrillic page, UTF-8: cut inside a letter leaves its first byte",
                     MenuPages(MenuWithItems(wideCyrillic, "Меню!")),
                     "UTF-8",
                     {FirstCharacters(cyrillicPage, headLength + 2 * itemLength + 9 + 72) + Utf8(0xFFFD)}});
    cases.push_back({"Cyrillic page, windows-1251: 511 letters and codes",
                     MenuPages(MenuWithItems(wideCyrillic, "Меню!")),
                     "windows-1251",
                     {FirstCharacters(cyrillicPage, 511)}});

    VipMenuSettings vip;
    vip.menuTitle = "VIP";
    vip.rows[0].enabled = true;
    vip.rows[2].enabled = true;
    vip.rows[2].itemText = "\\yAWP";
    cases.push_back({"VIP menu: red title, enabled rows only",
                     VipPages(vip),
                     "UTF-8",
                     {"\\y\\rVIP\n\\w\n\\r1.\\w Пункт 1\n\\r2.\\w \\yAWP\n" + Breaks(6) + exit}});
    cases.push_back(
        {"VIP menu without items: the game shows nothing", VipPages(VipMenuSettings{}), "UTF-8", {}});

    for (const Case& test : cases) {
        INFO(test.name);
        CHECK(test.build(EncodingNamed(test.codePage)) == test.expected);
    }
}

// The names the builder uses are the strings in the plugin's menu_create and menu_additem calls.
TEST_CASE("itemNamesAreWhatThePluginPasses")
{
    for (const bool switchedOn : {false, true}) {
        INFO((switchedOn ? "switches on" : "switches off"));
        MenuSettings settings = MenuWithItems(Letters(9), "Заголовок");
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
        const std::string plugin = MenuPluginKind::Generate(settings);
        const std::regex titleCall(R"re(menu_create\("(.*)", "MMENU" \))re");
        std::smatch title;
        REQUIRE(std::regex_search(plugin, title, titleCall));
        CHECK(title[1].str() == content.title);

        // A switch row has two calls, the first for the off state.
        const std::regex itemCall(R"re(menu_additem\(i_Menu, "(.*)", "(\d)", 0\))re");
        Texts fromPlugin;
        std::string lastRow;
        const auto calls = std::sregex_iterator(plugin.begin(), plugin.end(), itemCall);
        for (auto match = calls; match != std::sregex_iterator(); ++match) {
            const bool secondOfSwitch = (*match)[2].str() == lastRow;
            lastRow = (*match)[2].str();
            if (secondOfSwitch) {
                if (switchedOn)
                    fromPlugin.back() = (*match)[1].str();
                continue;
            }
            fromPlugin.push_back((*match)[1].str());
        }
        Texts fromBuilder;
        for (const MenuItem& item : content.items)
            fromBuilder.push_back(item.name);
        CHECK(fromBuilder == fromPlugin);
    }
}

// Maximal inputs: the game keeps 511 bytes of every page, cut wherever byte 511 falls, and the
// text shown is those bytes as the client shows them.
TEST_CASE("everyPageFitsTheClientBuffer")
{
    for (const char* codePage : {"UTF-8", "windows-1251"}) {
        INFO(codePage);
        const CharacterEncoding& encoding = EncodingNamed(codePage);
        MenuSettings settings;
        settings.menuTitle = Repeated(0x0436, 1000);
        for (MenuRow& row : settings.rows) {
            row.enabled = true;
            row.toggle = true;
            row.itemText = Repeated(0x1F600, 3) + Repeated(0x044F, 400);
        }
        const std::vector<MenuPageText> pages = LayOutMenuPages(MenuPluginContent(settings), encoding);
        REQUIRE(pages.size() == 2);
        for (const MenuPageText& page : pages) {
            CHECK(page.bytes.size() == MenuPageBytes);
            CHECK(page.text == ShownText(page.bytes, encoding));
            CHECK(IsValidUtf8(page.text));
        }
        CHECK(MenuPluginKind::Pages(settings, encoding) == Texts{pages[0].text, pages[1].text});
    }
}

TEST_CASE("keysActAsInTheGame")
{
    using Kind = MenuKeyAction::Kind;
    struct Case {
        const char* name;
        int itemCount;
        int page;
        int key;
        Kind action;
        int item;
    };
    const Case cases[] = {
        {"1 item: key 1", 1, 0, 1, Kind::Item, 0},
        {"1 item: key 2 is an empty slot", 1, 0, 2, Kind::None, -1},
        {"1 page: key 8 does nothing", 7, 0, 8, Kind::None, -1},
        {"1 page: key 0 exits", 1, 0, 0, Kind::Exit, -1},
        {"page 1 of 2: 8 is grey", 9, 0, 8, Kind::None, -1},
        {"page 1 of 2: 9 turns", 9, 0, 9, Kind::More, -1},
        {"page 2 of 2: 8 turns back", 9, 1, 8, Kind::Back, -1},
        {"page 2 of 2: 9 is grey", 9, 1, 9, Kind::None, -1},
        {"page 2 of 2: key 2 is item 9", 9, 1, 2, Kind::Item, 8},
        {"page 2 of 2: key 3 is empty", 9, 1, 3, Kind::None, -1},
        {"page 2 of 2: 0 exits", 9, 1, 0, Kind::Exit, -1},
        {"no items: nothing is shown", 0, 0, 0, Kind::None, -1},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        MenuContent content;
        content.items.resize(std::size_t(test.itemCount));
        const MenuKeyAction result = MenuKey(content, test.page, test.key);
        CHECK(int(result.kind) == int(test.action));
        CHECK(result.item == test.item);
    }
}

TEST_CASE("showsWhatThePluginShowsBesideTheMenu")
{
    MenuSettings menu;
    menu.hudText = "Привет";
    CHECK(!MenuPluginContent(menu).hudMessage);
    menu.hudMessage = true;
    CHECK(MenuPluginContent(menu).hudMessage == std::optional<std::string>("Привет"));

    VipMenuSettings vip;
    vip.deniedMessage = "Нет доступа";
    CHECK(VipMenuPluginContent(vip).chatMessage == std::optional<std::string>("Нет доступа"));
    CHECK(!VipMenuPluginContent(vip).hudMessage);
}

// The pages are built from what the compiler stores for the title and the items: every escape
// read, the code page's bytes.
TEST_CASE("pagesHoldWhatTheCompilerStores")
{
    struct Case {
        const char* name;
        std::string title;
        std::string item;
        std::string codePage;
        std::string shownTitle;
        std::string shownItem;
    };
    const Case cases[] = {
        {"quote, caret and percent escapes", "^\"Меню^\"", "A^^B 100^%", "UTF-8", "\"Меню\"", "A^B 100%"},
        {"^n breaks the line", "Top^nMenu", "One^nTwo", "UTF-8", "Top\nMenu", "One\nTwo"},
        {"numbers, with and without ;", "^x41;^66", "^x43^x44;", "UTF-8", "AB", "CD"},
        {"a 0 ends the text", "Shown^0Hidden", "Cut^x0;off", "UTF-8", "Shown", "Cut"},
        // The bytes of a letter: a UTF-8 letter spelt in two escapes, a windows-1251 letter in one.
        {"a letter spelt in escapes, UTF-8", "^xD0;^x96;", "^xC6;", "UTF-8", "Ж", Utf8(0xFFFD)},
        {"a letter spelt in escapes, windows-1251", "^xD0;^x96;", "^xC6;", "windows-1251", "Р–", "Ж"},
        // What does not compile is the check's: it is shown as typed.
        {"bare quote and unknown escape as typed", "a\"b^n", "c^qd^n", "UTF-8", "a\"b^n", "c^qd^n"},
        {"caret at the end as typed", "Menu^", "^", "UTF-8", "Menu^", "^"},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        MenuSettings settings = MenuWithItems({test.item}, test.title);
        settings.titleColor = "\\w";
        settings.rows[0].color = "\\w";
        const std::vector<std::string> pages = MenuPluginKind::Pages(settings, EncodingNamed(test.codePage));
        REQUIRE(pages.size() == 1);
        const std::string expected = "\\y\\w" + test.shownTitle + "\n\\w\n\\r1.\\w \\w" + test.shownItem +
                                     "\n" + Breaks(7) + "\\r0. \\wExit\n";
        CHECK(pages[0] == expected);
    }
}

TEST_CASE("clientShowsTheBytes")
{
    const std::string mark = Utf8(0xFFFD);
    struct Case {
        const char* name;
        std::string bytes;
        std::string codePage;
        std::string shown;
    };
    const Case cases[] = {
        {"UTF-8 letters", "\xD0\x96\xE2\x82\xAC", "UTF-8", "Ж€"},
        {"first byte of a letter", "ab\xD0", "UTF-8", "ab" + mark},
        {"two bytes of three: one mark", "\xE2\x82!", "UTF-8", mark + "!"},
        {"three bytes of four: one mark", "\xF0\x9F\x98", "UTF-8", mark},
        {"stray continuation bytes", "\x96\x96", "UTF-8", mark + mark},
        {"windows-1251 letters", "\xC6\xE6\xA8\xB9", "windows-1251", "ЖжЁ№"},
        {"windows-1251 byte without a character", "a\x98", "windows-1251", "a" + mark},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        CHECK(ShownText(test.bytes, EncodingNamed(test.codePage)) == test.shown);
    }
}

// The game answers every key of the page's items, whatever the client shows of them.
TEST_CASE("pageCutHidesKeysThatStillWork")
{
    struct Case {
        const char* name;
        int titleLength;
        int itemLength;
        int firstHidden;
        int lastHidden;
    };
    // "\y\w" + title + "\n\w\n" is 8 bytes more than the title, an item line 10 more than its
    // text, and the page ends in 12 bytes: a line break for the empty slots and "\r0. \wExit\n".
    const Case cases[] = {
        {"every line fits", 10, 50, 0, 0},
        {"only Exit cut off: no item hidden", 10, 60, 0, 0},
        // Items of 80 letters: item 6 starts at byte 18 + 5 * 90 = 468, item 7 at 558.
        {"the last item cut off", 10, 80, 7, 7},
        // A title of 200 bytes: item 4 starts at 478 and shows its number, item 5 at 568.
        {"three items cut off", 200, 80, 5, 7},
        // Item 6 starts at 509: "\r6" ends at byte 512, one past the cut.
        {"a number cut in the middle", 51, 80, 6, 7},
        // Item 6 starts at 508: its number is the page's last byte.
        {"a number that just shows", 50, 80, 7, 7},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        Texts items;
        for (int index = 0; index < 7; ++index)
            items.push_back(std::string(std::size_t(test.itemLength), char('a' + index)));
        MenuSettings settings = MenuWithItems(items, std::string(std::size_t(test.titleLength), 'T'));
        settings.titleColor = "\\w";
        const MenuContent content = MenuPluginContent(settings);
        const std::vector<MenuPageText> pages = LayOutMenuPages(content, Utf8Encoding());
        REQUIRE(pages.size() == 1);
        CHECK(pages[0].hiddenKeys == MenuKeyRange{test.firstHidden, test.lastHidden});
        for (int key = 1; key <= 7; ++key)
            CHECK(int(MenuKey(content, 0, key).kind) == int(MenuKeyAction::Kind::Item));
    }
}

TEST_CASE("statusLineSaysWhatThePlayerSees")
{
    CHECK(HiddenKeysNote({5, 7}) == "keys 5-7 answer in game but their items are cut off");
    CHECK(HiddenKeysNote({7, 7}) == "key 7 answers in game but its item is cut off");
    // The windows and the page speak Russian.
    SetMessageLanguage(MessageLanguage::Russian);
    CHECK(HiddenKeysNote({5, 7}) == "клавиши 5–7 работают, но их пунктов не видно");
    CHECK(HiddenKeysNote({7, 7}) == "клавиша 7 работает, но её пункта не видно");

    Texts items;
    for (int index = 0; index < 7; ++index)
        items.push_back(std::string(80, char('a' + index)));
    MenuSettings settings = MenuWithItems(items, std::string(200, 'T'));
    MenuSession session;
    session.Show(MenuPluginContent(settings), Utf8Encoding());
    CHECK(session.Status("UTF-8") == "Страница 1 из 1 · 511 из 511 байт (UTF-8) · клавиши 1–9 и 0 или "
                                     "щелчок по строке\nКонец страницы обрезан: клавиши 5–7 работают, "
                                     "но их пунктов не видно.");
    CHECK(session.PressKey(2));
    CHECK(session.Status("UTF-8") == "Выбран пункт «" + std::string(80, 'b') +
                                         "», меню закрыто. Любая клавиша или щелчок откроет его снова.");
    CHECK(session.PressKey(5));
    CHECK(session.PressKey(0));
    CHECK(session.Status("UTF-8") == "Меню закрыто. Любая клавиша или щелчок откроет его снова.");

    // The VIP menu: the chat line for players without the flag, read as the compiler reads it;
    // no row, no menu.
    VipMenuSettings vip;
    vip.deniedMessage = "Только 100% VIP^nи ^\"друзья^\"";
    vip.rows[0].enabled = true;
    session = MenuSession();
    session.Show(VipMenuPluginContent(vip), Windows1251Encoding());
    CHECK(session.ChatText() == std::optional<std::string>("Только 100% VIP\nи \"друзья\""));
    CHECK(session.Status("windows-1251").ends_with("\nСтрока чата: что видит игрок без флага доступа."));
    session.Show(VipMenuPluginContent(VipMenuSettings{}), Utf8Encoding());
    CHECK(session.Status("UTF-8") == "В меню нет ни одного пункта: игра его не покажет.");

    MenuSettings hud;
    hud.hudMessage = true;
    hud.hudText = "Скидка 50% на всё^n^x41;";
    session = MenuSession();
    session.Show(MenuPluginContent(hud), Utf8Encoding());
    CHECK(session.HudText() == std::optional<std::string>("Скидка 50% на всё\nA"));
    SetMessageLanguage(MessageLanguage::English);
}
