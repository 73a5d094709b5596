// SPDX-License-Identifier: GPL-3.0-or-later
// The plugin check of every kind: tables of cases with the severity, code and path each must
// give, fields that do not reach the plugin giving nothing, and the menu page text.

#include "core/check/PluginCheck.h"
#include "core/Messages.h"
#include "core/SettingsJson.h"
#include "kinds/PluginKinds.h"

#include <doctest/doctest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

using namespace brastel;

namespace {

// The windows and the page show the check's messages in Russian (core/Messages.h).
[[maybe_unused]] const bool RussianMessages = (SetMessageLanguage(MessageLanguage::Russian), true);

using Lines = std::vector<std::string>;

// Findings as "severity code path" lines, the way the tables below spell them.
Lines Summary(const std::vector<Finding>& findings)
{
    // Keeps the order in which the check returned the findings, because the tables compare whole
    // lists with ==; a right set in the wrong order fails. The message is left out, so its wording
    // can change without touching the tables.
    Lines lines;
    for (const Finding& finding : findings)
        lines.push_back(std::string(SeverityName(finding.severity)) + " " + finding.code + " " +
                        finding.path);
    return lines;
}

// Puts the separator before each piece but the first, so {"a", "b"} with ", " gives "a, b" and an
// empty list gives an empty string. It serves only the failure texts.
std::string Joined(const Lines& lines, const std::string& separator)
{
    std::string joined;
    for (std::size_t index = 0; index < lines.size(); ++index)
        joined += (index ? separator : std::string()) + lines[index];
    return joined;
}

// Sets key to value where the JSON object does not name it.
void Default(nlohmann::json& object, const char* key, const nlohmann::json& value)
{
    if (!object.contains(key))
        object[key] = value;
}

// The kind's settings from JSON. Where the JSON leaves them out, the fields that would give a
// warning of their own when left empty get a value, so that only the case's own findings show:
// the command; a menu's item commands; a VIP menu's message and an item (row 9).
template <typename Kind>
typename Kind::Settings SettingsFrom(const std::string& json)
{
    // Declared outside the try block because the parsed object is still needed after it.
    nlohmann::json object;
    try {
        object = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& error) {
        // FAIL ends the test case, so a mistyped case is reported with the parser's text and never
        // goes on as an empty object that would be checked as if it were the defaults.
        FAIL("a case's JSON does not parse: " << error.what());
    }
    Default(object, "command", "say /menu");
    if constexpr (std::is_same_v<Kind, MenuPluginKind>) {
        // value() returns a copy of the array, or an empty array when the case has no rows, so the
        // changes below touch only this copy until it is written back into the object.
        nlohmann::json rows = object.value("rows", nlohmann::json::array());
        // Row 1 reaches the plugin even when a case names no rows, as the "{}" cases show, so it
        // needs an object to hold its commands; without it each such case would also report
        // empty-item-command.
        if (rows.empty())
            rows.push_back(nlohmann::json::object());
        // The reference matters: Default must change the rows inside the array, not copies of
        // them. Hidden rows are filled too, which does no harm since their fields give no
        // findings.
        for (nlohmann::json& row : rows) {
            Default(row, "itemCommand", "say /item");
            Default(row, "offCommand", "say /off");
        }
        // Without this write the filled commands would stay in the local copy and be lost.
        object["rows"] = rows;
    }
    // Unlike the menu's rows, which are filled one by one, the VIP rows are replaced only as a
    // whole. A case that names rows, even as [], keeps exactly its own, which lets "no row ticked"
    // expect no-items.
    if constexpr (std::is_same_v<Kind, VipMenuPluginKind>) {
        Default(object, "deniedMessage", "Only for VIP");
        nlohmann::json rows = nlohmann::json::array();
        // Eight empty objects hold the places of rows 1 to 8, so that the item pushed next lands
        // at index 8, clear of the rows[0] and rows[7] paths that the cases expect.
        for (int index = 0; index < 8; ++index)
            rows.push_back(nlohmann::json::object());
        rows.push_back({{"enabled", true}, {"itemText", "Nine"}});
        Default(object, "rows", rows);
    }
    // Goes back through text so that a case takes the same reader, ReadKindSettingsJson, as the
    // labelled compiler records; keys still absent get whatever defaults that reader gives.
    return ReadKindSettingsJson<Kind>(object.dump());
}

const CharacterEncoding& EncodingNamed(const std::string& name)
{
    // The lookup returns a pointer, and REQUIRE ends the test case on null, so a misspelt code
    // page in a table is reported and the dereference below is never reached with null.
    const CharacterEncoding* encoding = FindCharacterEncoding(name);
    REQUIRE(encoding);
    return *encoding;
}

// One case of a findings table: a settings file, the code page and the findings expected.
struct FindingsCase {
    // Shown through INFO when the case fails. All cases of one kind share a single TEST_CASE, so
    // this name is what tells them apart.
    std::string name;
    // JSON that names only the fields the case is about; SettingsFrom fills in those that would
    // otherwise add findings of their own.
    std::string settings;
    // The same settings can give other findings in another code page, since byte lengths and the
    // characters that can be held depend on it.
    std::string codePage;
    // The complete list in order, not a subset: a finding that is not listed here fails the case
    // just as a missing one does.
    Lines expected;
};

template <typename Kind>
void CompareFindings(const std::vector<FindingsCase>& cases)
{
    // CHECK lets the loop go on after a mismatch, so one run shows all failing cases of the table.
    // INFO lives until the end of its turn of the loop, so each failure carries its own case's
    // name.
    for (const FindingsCase& test : cases) {
        INFO(test.name);
        const std::vector<Finding> findings = Kind::Check(SettingsFrom<Kind>(test.settings),
                                                          EncodingNamed(test.codePage));
        CHECK(Summary(findings) == test.expected);
    }
}

// JSON for a string value: quotes, backslashes and control characters escaped.
std::string Json(const std::string& text)
{
    // dump() adds the surrounding quotes as well, so callers must not write their own: the two
    // characters ^" become "^\"". Cases that paste text between quotes by hand may only use text
    // that needs no escaping in JSON.
    return nlohmann::json(text).dump();
}

std::string Repeated(const std::string& text, int times)
{
    // Takes a string, not a char, because a letter such as "я" is two bytes in UTF-8 and could not
    // be repeated with std::string(count, char). Zero or fewer times gives an empty string.
    std::string repeated;
    for (int index = 0; index < times; ++index)
        repeated += text;
    return repeated;
}

// addRow(name, settings, expected, codePage = "UTF-8") adds a case to the table.
auto RowAdder(std::vector<FindingsCase>& cases)
{
    // The lambda holds a reference to the caller's vector, so it may be used only while that
    // vector lives; each table function keeps both as locals and makes its last call before
    // returning. A lambda is used so that codePage can have a default.
    return [&cases](const std::string& name, const std::string& settings, const Lines& expected,
                    const std::string& codePage = "UTF-8") {
        // The order differs from the lambda's parameters: the struct has codePage before expected.
        // Two fields swapped here would not match their types.
        cases.push_back({name, settings, codePage, expected});
    };
}

// A menu whose row 1 item text is text.
std::string MenuItemText(const std::string& text)
{
    // The row has no "enabled" key and its text is still checked, because row 1 of a menu is in
    // use by default; the later rows have to be enabled by the case.
    return R"({"rows": [{"itemText": )" + Json(text) + "}]}";
}

// A menu whose row 1 is admin-only, so that the access flag reaches the plugin.
std::string MenuFlag(const std::string& flag)
{
    // Without an admin-only row the flag is not checked at all, and every flag case expecting a
    // finding would fail; see "flag without an admin-only row" in the table.
    return R"({"accessFlag": )" + Json(flag) + R"(, "rows": [{"adminOnly": true}]})";
}

std::string MenuRows(int enabled, const std::string& itemText = "x", const std::string& title = {})
{
    // itemText and title are pasted between quotes without escaping, so they must be plain text.
    // An empty title leaves the key out, which keeps the default title instead of setting an empty
    // one.
    std::string rows;
    for (int index = 0; index < enabled; ++index)
        rows += std::string(index ? "," : "") + R"({"enabled": true, "itemText": ")" + itemText + "\"}";
    const std::string titleKey = title.empty() ? std::string() : R"("menuTitle": ")" + title + "\", ";
    return "{" + titleKey + R"("rows": [)" + rows + "]}";
}

std::string DeathRunHealth(const std::string& health)
{
    // The number is passed as a JSON string because the field holds text as typed; only so can a
    // case try "0x64", " 100 " or "100 HP". The other team keeps its defaults and must give no
    // findings.
    return R"({"terrorists": {"health": )" + Json(health) + "}}";
}

std::string JailBreakArmor(const std::string& armor)
{
    // Sets the counter-terrorists' side, while DeathRunHealth sets the terrorists', so the
    // expected paths of the two tables differ in the team as well as in the field.
    return R"({"counterTerrorists": {"armor": )" + Json(armor) + "}}";
}

std::vector<FindingsCase> MenuFindingsData()
{
    std::vector<FindingsCase> cases;
    const auto addRow = RowAdder(cases);
    // An empty expected list is a strict demand: the case passes only when the check says nothing
    // whatever, warnings included.
    const Lines none;
    // Paths count rows from 0, while the messages count them from 1: a finding at rows[0] reads
    // «Пункт 1» in the window's words.
    const std::string item = "rows[0].itemText";

    addRow("defaults with a command", "{}", none);
    addRow("empty command", R"({"command": ""})", {"warning empty-command command"});
    addRow("blank command", R"({"command": "  "})", {"warning empty-command command"});

    // Quotes and escapes: the escape character is ^, the backslash is ordinary.
    addRow("quote", MenuItemText("Скажи \"привет\""), {"error unescaped-quote " + item});
    addRow("escaped quote", MenuItemText("Скажи ^\"привет^\""), none);
    // The escape is followed by "b", so the scan has to find where it ends: in "a^xb" the b can be
    // read as a hex digit, while in "a^xgb" no digit follows ^x, and that passes too.
    for (const char* escape : {"^^", "^'", "^%",   "^n",    "^r",   "^t",    "^a", "^b", "^e",  "^f",
                               "^v", "^7", "^123", "^123;", "^x1F", "^xff;", "^0", "^x", "^x;", "^xg"}) {
        addRow("valid escape " + std::string(escape),
               MenuItemText(std::string("a").append(escape).append("b")), none);
    }
    // Letters are matched by case: ^n is accepted above and ^N is refused here. "^Я" puts the
    // first byte of a two-byte letter after the caret.
    for (const char* escape : {"^q", "^ ", "^\\", "^N", "^Я"}) {
        addRow("invalid escape " + std::string(escape),
               MenuItemText(std::string("a").append(escape).append("z")), {"error bad-escape " + item});
    }
    // A caret with nothing after it would stand right before the string's closing quote and escape
    // it, so the string would not end there.
    addRow("caret at the very end", MenuItemText("abc^"), {"error bad-escape " + item});
    // The text is scanned 16 bytes at a time: escapes across the edges of those blocks.
    const std::string fifteen(15, 'a');
    // The fifteen letters fill bytes 0 to 14, the caret is byte 15 and the quote byte 16, the
    // first of the next block. The scan must carry the open escape over the edge or it would
    // report the quote.
    addRow("escaped quote across a block edge", MenuItemText(fifteen + "^\"" + fifteen), none);
    // Fourteen letters put the two carets in bytes 14 and 15, so the pair is complete at the edge
    // and the quote in byte 16 stands bare. A scan that looked only at the byte before the quote
    // would wrongly take it as escaped.
    addRow("escaped caret before a quote at a block edge", MenuItemText(fifteen.substr(0, 14) + "^^\""),
           {"error unescaped-quote " + item});
    // The caret, thirty digits and semicolon fill bytes 0 to 31, two whole blocks, so the next
    // escape starts exactly at byte 32. The number escape has to be skipped across a block edge
    // without losing its place.
    addRow("long number escape, then an escaped quote", MenuItemText("^" + std::string(30, '1') + ";^\""),
           none);
    // With no semicolon the quote in byte 31 is what ends the number; it is not part of the escape
    // and must be reported.
    addRow("long number escape, then a quote", MenuItemText("^" + std::string(30, '1') + '"'),
           {"error unescaped-quote " + item});
    // One text with the quote at byte 0, ^q at 41, the line feed at 83 and the nul at 124, each in
    // a different block. It shows that the scan does not stop at the first problem and that each
    // kind gives its own finding.
    addRow("every problem, far apart",
           MenuItemText("\"" + Repeated("я", 20) + "^q" + Repeated("я", 20) + "\n" + Repeated("я", 20) +
                        '\0'),
           {"error unescaped-quote " + item, "error bad-escape " + item, "error line-feed " + item,
            "error nul " + item});
    addRow("colour codes are ordinary text", MenuItemText("\\w \\r \\y \\d \\R"), none);

    // Characters that break the line of the string, and two that do not.
    addRow("line feed", MenuItemText("a\nb"), {"error line-feed " + item});
    addRow("nul", MenuItemText(std::string("a") + '\0' + "b"), {"error nul " + item});
    addRow("lone CR passes", MenuItemText("a\rb"), none);
    addRow("tab passes", MenuItemText("a\tb"), none);
    addRow("quote and line feed both", MenuItemText("\"\n"),
           {"error unescaped-quote " + item, "error line-feed " + item});

    // A generated line over 4,092 bytes: the command line of row 1.
    addRow("long line", R"({"rows": [{"itemCommand": ")" + Repeated("a", 4100) + "\"}]}",
           {"error line-too-long rows[0].itemCommand"});
    // The generated line has 17 bytes besides the name, so 4,075 letters make exactly 4,092, the
    // longest line that passes, and the next case adds one letter to make 4,093.
    addRow("line of exactly 4092 bytes", R"({"pluginName": ")" + Repeated("a", 4092 - 17) + "\"}", none);
    addRow("line of 4093 bytes", R"({"pluginName": ")" + Repeated("a", 4093 - 17) + "\"}",
           {"error line-too-long pluginName"});
    // client_cmd gets every "%" twice: the line "client_cmd(id, \"…\" )" counts the written bytes.
    addRow("line of 4092 bytes with percents",
           R"({"rows": [{"itemCommand": ")" + Repeated("%", (4092 - 19) / 2) + "a\"}]}", none);
    // The fixed part of the line is 19 bytes. Above, (4092 - 19) / 2 rounds down to 2,036
    // percents, written as 4,072 bytes, and the "a" makes up the odd byte: 4,092. Here 2,037
    // percents are 4,074 bytes, which with 19 give 4,093, one too many.
    addRow("line of 4093 bytes with percents",
           R"({"rows": [{"itemCommand": ")" + Repeated("%", (4093 - 19) / 2) + "\"}]}",
           {"error line-too-long rows[0].itemCommand"});

    // Every accepted form of the access flag.
    for (const char* flag : {"ADMIN_ALL",
                             "ADMIN_IMMUNITY",
                             "ADMIN_RESERVATION",
                             "ADMIN_KICK",
                             "ADMIN_BAN",
                             "ADMIN_SLAY",
                             "ADMIN_MAP",
                             "ADMIN_CVAR",
                             "ADMIN_CFG",
                             "ADMIN_CHAT",
                             "ADMIN_VOTE",
                             "ADMIN_PASSWORD",
                             "ADMIN_RCON",
                             "ADMIN_LEVEL_A",
                             "ADMIN_LEVEL_B",
                             "ADMIN_LEVEL_C",
                             "ADMIN_LEVEL_D",
                             "ADMIN_LEVEL_E",
                             "ADMIN_LEVEL_F",
                             "ADMIN_LEVEL_G",
                             "ADMIN_LEVEL_H",
                             "ADMIN_MENU",
                             "ADMIN_BAN_TEMP",
                             "ADMIN_ADMIN",
                             "ADMIN_USER",
                             "0",
                             "524288",
                             "0x80000",
                             "(1<<19)",
                             "ADMIN_KICK|ADMIN_BAN",
                             " ADMIN_KICK + ADMIN_BAN ",
                             "(ADMIN_KICK | ADMIN_LEVEL_H)",
                             "\tADMIN_KICK\t",
                             "1 << 19"}) {
        addRow("flag " + std::string(flag), MenuFlag(flag), none);
    }
    // An empty flag would leave empty brackets in the generated condition, hence bad-flag, an
    // error, and not just a warning about a blank field.
    addRow("flag empty", MenuFlag({}), {"error bad-flag accessFlag"});
    addRow("flag blank", MenuFlag("   "), {"error bad-flag accessFlag"});
    addRow("flag unknown name", MenuFlag("ADMIN_FOO"), {"error unknown-flag accessFlag"});
    // Pawn names are case-sensitive, so this is a name the compiler does not know, not another
    // spelling of ADMIN_KICK.
    addRow("flag in lower case", MenuFlag("admin_kick"), {"error unknown-flag accessFlag"});
    addRow("flag joined with an unknown name", MenuFlag("ADMIN_KICK|ADMIN_FOO"),
           {"error unknown-flag accessFlag"});
    addRow("flag bracket not closed", MenuFlag("(ADMIN_KICK"), {"error bad-flag accessFlag"});
    addRow("flag bracket not opened", MenuFlag("ADMIN_KICK)"), {"error bad-flag accessFlag"});
    addRow("flag not a number", MenuFlag("100a"), {"error bad-flag accessFlag"});
    // The three outcomes part here: bad-flag for text that cannot be an expression, unknown-flag
    // for a name that is not defined, and odd-flag, only a warning, for what compiles but may not
    // mean a flag.
    addRow("flag from a call compiles", MenuFlag("read_flags(\"t\")"), {"warning odd-flag accessFlag"});
    addRow("flag with another operator", MenuFlag("ADMIN_KICK & ADMIN_BAN"), {"warning odd-flag accessFlag"});
    // Read as Pawn reads the line "if(get_user_flags(id) & (FLAG))".
    for (const char* flag : {"!ADMIN_CFG", "ADMIN_CFG == 8", "8.0", "false", "ADMIN_CFG ? 1 : 0",
                             "-ADMIN_CFG", "get_user_flags(id)"}) {
        addRow("flag " + std::string(flag) + " compiles but is doubtful", MenuFlag(flag),
               {"warning odd-flag accessFlag"});
    }
    for (const char* flag : {"ADMIN_KICK ADMIN_BAN", "ADMIN_LEVEL_H|", "+ADMIN_CFG", "ADMIN_CFG;",
                             "ADMIN_CFG,", "ADMIN_CFG //", "((ADMIN_CFG)", "\"a\"", "ADMIN_CFG /*"}) {
        addRow("flag " + std::string(flag) + " fails", MenuFlag(flag), {"error bad-flag accessFlag"});
    }

    // Colour codes.
    addRow("item colour not a colour", R"({"rows": [{"color": "\\q"}]})",
           {"warning odd-color rows[0].color"});
    // The colour is compared exactly, without trimming: the blank after \y is enough to make it
    // odd, although blanks around an access flag are accepted.
    addRow("title colour with a blank", R"({"titleColor": "\\y "})", {"warning odd-color titleColor"});
    addRow("every colour of the list",
           R"({"titleColor": "\\d", "rows": [{"color": "\\r"},)"
           R"({"enabled": true, "color": "\\y"}]})",
           none);

    // Pages and lengths of the menu.
    addRow("seven items: one page", MenuRows(7), none);
    addRow("eight items: two pages", MenuRows(8), {"warning two-pages rows[7].itemText"});
    // The finding points at the eighth item, the first that moves to a second page, and is given
    // once: a ninth item adds nothing.
    addRow("nine items: two pages", MenuRows(9), {"warning two-pages rows[7].itemText"});
    addRow("title too long", R"({"menuTitle": ")" + Repeated("a", 250) + "\"}",
           {"warning title-too-long menuTitle"});
    // 246 letters and the 8 other bytes of the title line make 254, which passes, while the 250
    // letters above make 258.
    addRow("title just fits", R"({"menuTitle": ")" + Repeated("a", 254 - 8) + "\"}", none);
    addRow("item line too long", MenuItemText(std::string(250, 'a')), {"warning item-too-long " + item});
    // Title line 8 bytes, each item line 7 + 2 + 80 + 1 = 90 bytes: the sixth item passes 511.
    addRow("page too long", MenuRows(7, Repeated("a", 80)), {"warning page-too-long rows[5].itemText"});
    // Two items: the line breaks of the five empty slots and the gap, and Exit with its own line
    // break, take the page from 506 bytes to 512, and Exit falls off.
    addRow("empty slots count on a page of one", MenuRows(2, Repeated("a", 233), "T"),
           {"warning page-too-long rows[1].itemText"});
    // Item texts of 233 bytes raised no item-too-long in the case above. Here the switch's label
    // stands on the same line as the 235 bytes and takes it over the limit.
    addRow("switch label counts on the page",
           R"({"rows": [{"toggle": true, "itemText": ")" + Repeated("a", 235) + "\"}]}",
           {"warning item-too-long " + item});

    // The HUD message.
    addRow("hud text too long",
           R"({"hudMessage": true, "hudText": ")" + Repeated("a", 240) + "^n" + Repeated("a", 240) + "\"}",
           {"warning hud-too-long hudText"});
    // 70 bytes without a break are one more than the 69 that fit on a line, the smallest text that
    // warns.
    addRow("hud text broken every 69 bytes",
           R"({"hudMessage": true, "hudText": ")" + Repeated("a", 70) + "\"}",
           {"warning hud-line-breaks hudText"});
    // The stretch before ^n is still 70 bytes long, yet nothing is reported: a text with a line
    // break of its own gets no hud-line-breaks warning here.
    addRow("hud text with its own line breaks",
           R"({"hudMessage": true, "hudText": ")" + Repeated("a", 70) + "^n\"}", none);
    // 35 letters are 70 bytes in UTF-8, one over the 69 of a line; in windows-1251 they are 35
    // bytes, so the next case loses this warning and has only the one about Cyrillic.
    addRow("hud Cyrillic counts two bytes in UTF-8",
           R"({"hudMessage": true, "hudText": ")" + Repeated("я", 35) + "\"}",
           {"warning hud-line-breaks hudText"});
    addRow("hud Cyrillic counts one byte in windows-1251",
           R"({"hudMessage": true, "hudText": ")" + Repeated("я", 35) + "\"}",
           {"warning cp1251-cyrillic hudText"}, "windows-1251");

    // The code page.
    addRow("Cyrillic in windows-1251", MenuItemText("Привет"), {"warning cp1251-cyrillic " + item},
           "windows-1251");
    addRow("Cyrillic in UTF-8", MenuItemText("Привет"), none);
    addRow("switch label in windows-1251", R"({"rows": [{"toggle": true, "itemText": "FPS"}]})",
           {"warning cp1251-cyrillic " + item}, "windows-1251");
    addRow("characters windows-1251 lacks", MenuItemText("ok ✓ 😀"), {"warning unheld-characters " + item},
           "windows-1251");

    // Fields that do not reach the plugin.
    addRow("hidden row",
           R"({"rows": [{}, {"enabled": false, "itemText": "\"", "itemCommand": "\"",)"
           R"( "color": "\\q"}]})",
           none);
    // A switch does not bring its row into the menu; only "enabled" does so for the rows after the
    // first, so the quote in its off-command is never written.
    addRow("hidden row with its switch on", R"({"rows": [{}, {"toggle": true, "offCommand": "\""}]})", none);
    addRow("off-command of a row without a switch", R"({"rows": [{"offCommand": "\""}]})", none);
    addRow("off-command of a switch", R"({"rows": [{"toggle": true, "offCommand": "\""}]})",
           {"error unescaped-quote rows[0].offCommand"});
    // The name is unknown, but no row asks for the flag, so it is not written to the plugin and
    // cannot break it.
    addRow("flag without an admin-only row", R"({"accessFlag": "ADMIN_FOO"})", none);
    addRow("flag of an admin-only switch",
           R"({"accessFlag": "ADMIN_FOO", "rows": [{"adminOnly": true, "toggle": true}]})",
           {"error unknown-flag accessFlag"});
    addRow("bind key without auto-bind", R"({"bindKey": "\""})", none);
    addRow("bind key with auto-bind", R"({"autoBind": true, "bindKey": "\""})",
           {"error unescaped-quote bindKey"});
    // The case leaves bindKey out, so the field still holds the window's hint text; with auto-bind
    // on, that hint would be taken as the key.
    addRow("bind key still the window's hint", R"({"autoBind": true})", {"warning hint-text bindKey"});
    addRow("bind key hint without auto-bind", R"({"autoBind": false})", none);
    addRow("hud text without the HUD", R"({"hudText": "\"^q"})", none);
    // Auto-bind writes the command in a second place as well. The problem belongs to the field, so
    // the user sees it once, not once for each place.
    addRow("command used twice gives one finding",
           R"({"autoBind": true, "bindKey": "F3", "command": "say \"menu"})",
           {"error unescaped-quote command"});

    // An item whose command is empty does nothing when chosen; a switch runs one command each way.
    addRow("empty command of row 1", R"({"rows": [{"itemCommand": ""}]})",
           {"warning empty-item-command rows[0].itemCommand"});
    addRow("blank command of an admin-only row",
           R"({"rows": [{}, {"enabled": true, "adminOnly": true, "itemCommand": " "}]})",
           {"warning empty-item-command rows[1].itemCommand"});
    // The two commands are judged apart, each with its own path, since an empty one leaves the
    // switch idle in one direction only. SettingsFrom does not fill them, because the keys are
    // present.
    addRow("empty commands of a switch",
           R"({"rows": [{"toggle": true, "itemCommand": "", "offCommand": ""}]})",
           {"warning empty-item-command rows[0].itemCommand",
            "warning empty-item-command rows[0].offCommand"});
    addRow("empty off-command of a switch",
           R"({"rows": [{}, {"enabled": true, "toggle": true, "offCommand": ""}]})",
           {"warning empty-item-command rows[1].offCommand"});
    addRow("empty off-command without a switch", R"({"rows": [{"offCommand": ""}]})", none);
    addRow("empty commands of a hidden row",
           R"({"rows": [{}, {"toggle": true, "itemCommand": "", "offCommand": ""}]})", none);
    // Within a row the order is text, colour, command, whatever the severity; errors are not
    // sorted to the front.
    addRow("empty command among other findings",
           R"({"rows": [{"itemText": "\"", "itemCommand": "", "color": "\\q"}]})",
           {"error unescaped-quote rows[0].itemText", "warning odd-color rows[0].color",
            "warning empty-item-command rows[0].itemCommand"});
    return cases;
}

} // namespace

TEST_CASE("menuFindings")
{
    CompareFindings<MenuPluginKind>(MenuFindingsData());
}

namespace {

std::vector<FindingsCase> VipMenuFindingsData()
{
    std::vector<FindingsCase> cases;
    const auto addRow = RowAdder(cases);
    const Lines none;
    // Silent only because SettingsFrom supplies a command, a denied message and an item in row 9;
    // without these the bare defaults would give warnings.
    addRow("defaults with a command", "{}", none);
    addRow("empty command", R"({"command": ""})", {"warning empty-command command"});
    addRow("quote in the denied message", R"({"deniedMessage": "Только \"VIP\""})",
           {"error unescaped-quote deniedMessage"});
    addRow("bad escape in the title", R"({"menuTitle": "VIP ^q"})", {"error bad-escape menuTitle"});
    // No row has to be admin-only here: a VIP menu's access flag always reaches the plugin, so it
    // is checked in each case.
    addRow("flag in lower case", R"({"accessFlag": "admin_level_h"})", {"error unknown-flag accessFlag"});
    addRow("flag empty", R"({"accessFlag": ""})", {"error bad-flag accessFlag"});
    // The raw string needs its own delimiter j, since the JSON contains )" after 19, which would
    // end a plain R"( literal early.
    addRow("flag as a number", R"j({"accessFlag": "(1<<19)"})j", none);
    addRow("row not enabled", R"({"rows": [{"itemText": "\"", "weaponIndex": 3, "weaponText": "\""}]})",
           {"warning no-items rows[0].enabled"});
    // With no weaponIndex the typed text is not written to the plugin, so its quote is not an
    // error; the only finding is that the weapon was typed and not chosen.
    addRow("row enabled without a weapon", R"({"rows": [{"enabled": true, "weaponText": "\""}]})",
           {"warning weapon-typed rows[0].weaponText"});
    // With a weapon index the text does reach the plugin, so the same field gives both the quote
    // error and the weapon-typed warning, the error first.
    addRow("row enabled with a weapon",
           R"({"rows": [{"enabled": true, "itemText": "a\nb", "weaponIndex": 3, "weaponText": "\""}]})",
           {"error line-feed rows[0].itemText", "error unescaped-quote rows[0].weaponText",
            "warning weapon-typed rows[0].weaponText"});
    std::string eight;
    for (int index = 0; index < 8; ++index)
        eight += std::string(index ? "," : "") + R"({"enabled": true})";
    addRow("eight items", R"({"rows": [)" + eight + "]}", {"warning two-pages rows[7].itemText"});
    addRow("title too long", R"({"menuTitle": ")" + Repeated("a", 250) + "\"}",
           {"warning title-too-long menuTitle"});
    addRow("flag combined", R"({"accessFlag": "ADMIN_KICK|ADMIN_BAN"})", none);
    addRow("flag of two names", R"({"accessFlag": "ADMIN_KICK ADMIN_BAN"})", {"error bad-flag accessFlag"});
    // The weapon list shows a text: chosen from the list, typed over, or still the hint.
    addRow("weapon chosen", R"({"rows": [{"enabled": true, "weaponIndex": 17, "weaponText": "weapon_awp"}]})",
           none);
    // Index 17 belongs to "weapon_awp", as the case above shows, so "awp" no longer agrees with
    // the choice. The warning comes from comparing text with index, not from judging the text
    // alone.
    addRow("weapon typed over a choice",
           R"({"rows": [{"enabled": true, "weaponIndex": 17, "weaponText": "awp"}]})",
           {"warning weapon-typed rows[0].weaponText"});
    addRow("weapon typed without a choice", R"({"rows": [{"enabled": true, "weaponText": "weapon_awp"}]})",
           {"warning weapon-typed rows[0].weaponText"});
    addRow("weapon typed in a row not enabled", R"({"rows": [{"weaponText": "awp"}]})",
           {"warning no-items rows[0].enabled"});
    // Empty text is in order only while nothing is chosen; in the next case index 2 is still set,
    // the two disagree, and the warning returns.
    addRow("weapon text cleared, none chosen", R"({"rows": [{"enabled": true, "weaponText": ""}]})", none);
    addRow("weapon text cleared after a choice",
           R"({"rows": [{"enabled": true, "weaponIndex": 2, "weaponText": ""}]})",
           {"warning weapon-typed rows[0].weaponText"});
    // weaponText is left out here, not empty, so it keeps the window's hint, which has a warning
    // of its own and is not counted as typed text.
    addRow("weapon chosen but the hint shown", R"({"rows": [{"enabled": true, "weaponIndex": 17}]})",
           {"warning hint-text rows[0].weaponText"});
    addRow(
        "typed weapon among other findings",
        R"({"rows": [{"enabled": true, "itemText": "\"", "weaponText": "awp"}, {"enabled": true, "itemText": "\""}]})",
        {"error unescaped-quote rows[0].itemText", "warning weapon-typed rows[0].weaponText",
         "error unescaped-quote rows[1].itemText"});
    addRow("default item texts in windows-1251", R"({"rows": [{"enabled": true}]})",
           {"warning cp1251-cyrillic rows[0].itemText"}, "windows-1251");

    // What the game shows as nothing: no item, an empty chat line.
    addRow("no row ticked", R"({"rows": []})", {"warning no-items rows[0].enabled"});
    addRow("no row ticked, among other findings",
           R"({"deniedMessage": "\"", "rows": [{"weaponText": "awp"}]})",
           {"error unescaped-quote deniedMessage", "warning no-items rows[0].enabled"});
    addRow("empty denied message", R"({"deniedMessage": ""})", {"warning empty-message deniedMessage"});
    addRow("blank denied message", R"({"deniedMessage": " \t"})", {"warning empty-message deniedMessage"});
    // The findings follow the order of the settings record, title, message, rows, and not the
    // order of keys in the JSON, where the message comes first. The warning stands between two
    // errors, so severity does not sort them either.
    addRow("denied message in record order",
           R"({"deniedMessage": "", "menuTitle": "^q", "rows": [{"enabled": true,)"
           R"( "itemText": "\""}]})",
           {"error bad-escape menuTitle", "warning empty-message deniedMessage",
            "error unescaped-quote rows[0].itemText"});
    return cases;
}

} // namespace

TEST_CASE("vipMenuFindings")
{
    CompareFindings<VipMenuPluginKind>(VipMenuFindingsData());
}

namespace {

std::vector<FindingsCase> DeathRunFindingsData()
{
    std::vector<FindingsCase> cases;
    const auto addRow = RowAdder(cases);
    const Lines none;
    const std::string health = "terrorists.health";
    addRow("defaults with a command", "{}", none);
    // The director HUD text is Cyrillic by default, so merely choosing windows-1251 gives a
    // warning with no field filled in.
    addRow("defaults in windows-1251", "{}", {"warning cp1251-cyrillic dhudText"}, "windows-1251");
    addRow("empty command", R"({"command": ""})", {"warning empty-command command"});

    // Every form of a whole number.
    for (const char* number : {"100", " 100 ", "0x64", "\t255", "4_2", "42_", "0b101010", "0x2A_", "21*2",
                               "42 % 5", "1<<5", "(42)", "~-43", "cellmax", "'d'", "2147483647"}) {
        addRow("health " + std::string(number), DeathRunHealth(number), none);
    }
    for (const char* number :
         {"",     " ",   "100a", "1e3", "abc",  "1 00", "--5", "100HP", "1,5", "+5",
          "0XfF", "42.", "42e0", "_42", "42//", "42-",  "42)", "(42",   "42;", "\"42\""}) {
        addRow("health \"" + std::string(number) + "\"", DeathRunHealth(number),
               {"error bad-number " + health});
    }
    // The value is worked out before it is judged: "0x" and "0b" without digits count as 0, and "-
    // 5" is a minus applied to 5. All compile, so it is a warning, unlike a number that cannot be
    // read.
    for (const char* number : {"0", "-5", "- 5", "0x", "0b", "-cellmax"}) {
        addRow("health " + std::string(number), DeathRunHealth(number),
               {"warning health-not-positive " + health});
    }
    // A Pawn cell is a signed 32-bit number. 2147483648 is one past its maximum, and 65536*65536
    // is 2 to the 32nd, so products are checked for size as well as plain numbers.
    for (const char* number : {"2147483648", "0x100000000", "65536*65536"}) {
        addRow("health " + std::string(number), DeathRunHealth(number),
               {"warning number-too-large " + health});
    }
    for (const char* number : {"true", "!42", "random_num(1, 100)", "1 ? 2 : 3"}) {
        addRow("health " + std::string(number), DeathRunHealth(number), {"warning odd-number " + health});
    }
    // The point is what makes a number fractional: "100.0" warns although its value is whole, and
    // "1.5e3" warns while "1e3" above, with an exponent but no point, is an error.
    for (const char* number : {"100.0", "-0.5", "1.5e3", "4.2e1"}) {
        addRow("health " + std::string(number), DeathRunHealth(number),
               {"warning fractional-number " + health});
    }
    addRow("health of the counter-terrorists", R"({"counterTerrorists": {"health": "100 HP"}})",
           {"error bad-number counterTerrorists.health"});

    // The give lines follow the team's option.
    addRow("give lines off", R"({"terrorists": {"weaponCode": "\"", "ammoCode": "^q"}})", none);
    addRow("give lines on", R"({"terrorists": {"giveItems": true, "weaponCode": "\"", "ammoCode": "^q"}})",
           {"error unescaped-quote terrorists.weaponCode", "error bad-escape terrorists.ammoCode"});
    // Leaving the two codes out keeps the hints of the window in them, and with the option on
    // those hints would be written as if they were item names.
    addRow("give lines with the window's hints", R"({"counterTerrorists": {"giveItems": true}})",
           {"warning hint-text counterTerrorists.weaponCode",
            "warning hint-text counterTerrorists.ammoCode"});
    addRow("give lines with codes",
           R"({"counterTerrorists": {"giveItems": true, "weaponCode": "weapon_usp",)"
           R"( "ammoCode": "ammo_45acp"}})",
           none);

    addRow("director HUD of 128 bytes", R"({"dhudText": ")" + Repeated("a", 128) + "\"}", none);
    addRow("director HUD of 129 bytes", R"({"dhudText": ")" + Repeated("a", 129) + "\"}",
           {"warning dhud-too-long dhudText"});
    // The version is named second in the JSON but reported last: the order comes from the check,
    // not from the input.
    addRow("quotes in name, version and author", R"({"pluginName": "\"", "version": "\"", "author": "\""})",
           {"error unescaped-quote pluginName", "error unescaped-quote author",
            "error unescaped-quote version"});
    return cases;
}

} // namespace

TEST_CASE("deathRunFindings")
{
    CompareFindings<DeathRunPluginKind>(DeathRunFindingsData());
}

namespace {

std::vector<FindingsCase> JailBreakFindingsData()
{
    std::vector<FindingsCase> cases;
    const auto addRow = RowAdder(cases);
    const Lines none;
    addRow("defaults with a command", "{}", none);
    addRow("empty command", R"({"command": ""})", {"warning empty-command command"});
    // "-1" passes because armour has no lower limit here, whereas the same kind's health field
    // warns for a value that is not positive.
    for (const char* number : {"100", "-1", "0x10", " 7 "}) {
        addRow("armour " + std::string(number), JailBreakArmor(number), none);
    }
    for (const char* number : {"", "  ", "100a", "1e3", "abc", "1 00"}) {
        addRow("armour \"" + std::string(number) + "\"", JailBreakArmor(number),
               {"error bad-number counterTerrorists.armor"});
    }
    // The counterpart of "health 0" below: zero is a meaningful choice for armour but not for
    // health.
    addRow("armour 0 is no armour", JailBreakArmor("0"), none);
    addRow("armour beyond a cell", JailBreakArmor("99999999999"),
           {"warning number-too-large counterTerrorists.armor"});
    addRow("health 0", R"({"terrorists": {"health": "0"}})",
           {"warning health-not-positive terrorists.health"});
    addRow("armour +42", JailBreakArmor("+42"), {"error bad-number counterTerrorists.armor"});
    addRow("armour 100.0", JailBreakArmor("100.0"), {"warning fractional-number counterTerrorists.armor"});
    addRow("health of the terrorists", R"({"terrorists": {"health": "100 HP"}})",
           {"error bad-number terrorists.health"});
    addRow("weapon without its option", R"({"counterTerrorists": {"weaponName": "\""}})", none);
    addRow("weapon with its option", R"({"counterTerrorists": {"giveWeapon": true, "weaponName": "\""}})",
           {"error unescaped-quote counterTerrorists.weaponName"});
    // One default text earns two findings: it is still the hint, and the hint itself is Cyrillic.
    // The hint warning comes first.
    addRow("default weapon text in windows-1251", R"({"terrorists": {"giveWeapon": true}})",
           {"warning hint-text terrorists.weaponName", "warning cp1251-cyrillic terrorists.weaponName"},
           "windows-1251");
    addRow("weapon chosen", R"({"terrorists": {"giveWeapon": true, "weaponName": "weapon_m4a1"}})", none);
    return cases;
}

} // namespace

TEST_CASE("jailBreakFindings")
{
    CompareFindings<JailBreakPluginKind>(JailBreakFindingsData());
}

// Each message opens with the field as the window labels it and fits one output line.
TEST_CASE("messagesNameTheFieldOnOneLine")
{
    // Built to give six findings from five fields: the flag, the command, a quote and a line feed
    // in item 1, its colour, and the caret that ends item 2's command.
    MenuSettings menu = SettingsFrom<MenuPluginKind>(
        R"({"command": "", "accessFlag": "admin_kick", "rows": [{"adminOnly": true, "itemText": "a\n\"", )"
        R"("color": "\\q"}, {"enabled": true, "itemCommand": "^"}]})");
    const std::vector<Finding> findings = MenuPluginKind::Check(menu, Utf8Encoding());
    Lines messages;
    for (const Finding& finding : findings) {
        // Item 1 holds a real line feed, so a message that quoted the text as it stands would
        // spill over a second output line.
        CHECK_MESSAGE(finding.message.find_first_of("\r\n") == std::string::npos, finding.message);
        messages.push_back(finding.message);
    }
    // REQUIRE, not CHECK, because the indexes below read past the end of a shorter list.
    REQUIRE(messages.size() == 6);
    CHECK(messages[0].starts_with("«Флаг доступа админов»: «admin_kick»"));
    CHECK(messages[1].starts_with("«Команда вызова меню»: "));
    CHECK(messages[2].starts_with("«Пункт 1»: "));
    // Entry 3 is passed over: entries 2 and 3 both belong to item 1, one for the quote and one for
    // the line feed.
    CHECK(messages[4].starts_with("«Цвет» пункта 1: «\\q»"));
    CHECK(messages[5].starts_with("«Функция 2 пункта»: текст кончается знаком ^"));

    const std::vector<Finding> health = DeathRunPluginKind::Check(
        SettingsFrom<DeathRunPluginKind>(R"({"counterTerrorists": {"health": "100 HP"}})"), Utf8Encoding());
    REQUIRE(health.size() == 1);
    CHECK(health[0].message.starts_with("«Здоровье равно» в «Что сделать с СТ?»: «100 HP» — не целое число"));

    // The switch's two commands: which label each one runs at.
    const std::vector<Finding> commands = MenuPluginKind::Check(
        SettingsFrom<MenuPluginKind>(R"({"rows": [{"toggle": true, "itemCommand": "", "offCommand": ""}]})"),
        Utf8Encoding());
    REQUIRE(commands.size() == 2);
    // The item command runs when the item is chosen while it shows [Вкл], the off-command while it
    // shows [Выкл]; swapping the two messages would send the user to the wrong field.
    CHECK(commands[0].message.starts_with("«Функция 1 пункта»: поле пустое, и выбор пункта, пока он [Вкл]"));
    CHECK(commands[1].message.starts_with(
        "«Функция 1 пункта(для ВЫК)»: поле пустое, и выбор пункта, пока он [Выкл]"));
    const std::vector<Finding> vip = VipMenuPluginKind::Check(SettingsFrom<VipMenuPluginKind>(
                                                                  R"({"deniedMessage": "", "rows": []})"),
                                                              Utf8Encoding());
    // With no row ticked there is no item to blame, so the second message names the first row,
    // where an item can be ticked.
    REQUIRE(vip.size() == 2);
    CHECK(vip[0].message.starts_with("«Если нет прав, вывести сообщение»: "));
    CHECK(vip[1].message.starts_with("«Пункт 1 в меню»: "));
}

// 2,100 Cyrillic letters are 4,200 bytes in UTF-8 and 2,100 in windows-1251.
TEST_CASE("longLineCountsBytesOfTheCodePage")
{
    // The letters are pasted between quotes directly, which JSON allows for Cyrillic in UTF-8;
    // only quotes, backslashes and control characters would need Json().
    const std::string json = R"({"rows": [{"itemCommand": ")" + Repeated("я", 2100) + "\"}]}";
    const MenuSettings settings = SettingsFrom<MenuPluginKind>(json);
    CHECK(Summary(MenuPluginKind::Check(settings, Utf8Encoding())) ==
          Lines{"error line-too-long rows[0].itemCommand"});
    // The same settings object is checked again, so only the code page differs. The length error
    // goes, and what is left is a warning about Cyrillic.
    CHECK(Summary(MenuPluginKind::Check(settings, Windows1251Encoding())) ==
          Lines{"warning cp1251-cyrillic rows[0].itemCommand"});
}

// compiler-verdicts.jsonl: one record a line, {"kind", "settings", "compiles", "compiler"}, each
// settings record (as brastel-gen KIND SETTINGS reads it) generated in windows-1251 and compiled by
// the AMX Mod X 1.10 compiler; "compiles" says whether it compiled without error, "compiler" gives
// the first error line. The check must call every failing record an error (brastel-gen --check
// exits with 3 exactly when a finding is an error), and at most 1 % of compiling records.
TEST_CASE("agreesWithTheCompilerOnLabelledRecords")
{
    // The macro must expand to a string literal, since it is joined to the file name by the
    // compiler and not at run time.
    const std::string path = BRASTEL_FIXTURES_DIR "/compiler-verdicts.jsonl";
    std::ifstream file(path, std::ios::binary);
    REQUIRE_MESSAGE(file, "cannot open " << path);
    // Mismatches are collected and reported after the loop, so that one run lists every record the
    // check and the compiler disagree on.
    Lines missed, falseAlarms;
    int compiling = 0, failing = 0;
    std::string text;
    // The count goes up for blank lines too, since continue still runs ++line; the numbers in the
    // reports therefore match those of an editor.
    for (int line = 1; std::getline(file, text); ++line) {
        // On a line of blanks the search gives npos and erase empties the text. The next search
        // then also gives npos, and npos + 1 wraps to 0, a valid position even in an empty string.
        // Trimming also drops the CR that binary mode leaves at the end of a CRLF line.
        text.erase(0, text.find_first_not_of(" \t\r\n"));
        text.erase(text.find_last_not_of(" \t\r\n") + 1);
        if (text.empty())
            continue;
        const nlohmann::json record = nlohmann::json::parse(text);
        // The record goes to the reader as it is, without SettingsFrom: a filled-in field would
        // make the check judge other settings than those that were compiled.
        const std::string settings = record.value("settings", nlohmann::json::object()).dump();
        const std::string kind = record.value("kind", std::string());
        std::vector<Finding> findings;
        // The kind is a name known only at run time, while Check is a member of a type, so the
        // visitor calls the lambda with the matching type. The lambda returns nothing and leaves
        // its result in findings; an unknown name is caught by the REQUIRE below.
        const bool known = VisitPluginKind(kind, [&]<typename Kind>() {
            findings = Kind::Check(ReadKindSettingsJson<Kind>(settings), Windows1251Encoding());
        });
        REQUIRE_MESSAGE(known, "line " << line << ": unknown kind");
        // Only errors count as a prediction that compiling fails; a record with warnings alone
        // counts as passed.
        const bool calledError = std::any_of(findings.begin(), findings.end(),
                                             [](const Finding& f) { return f.severity == Severity::Error; });
        const std::string where = "line " + std::to_string(line);
        // A record that lacks "compiles" is taken as failing, the stricter side, because no missed
        // record is tolerated below.
        if (record.value("compiles", false)) {
            ++compiling;
            if (calledError)
                falseAlarms.push_back(where + ": " + Joined(Summary(findings), ", "));
        } else {
            ++failing;
            if (!calledError)
                missed.push_back(where + ": " + record.value("compiler", std::string()));
        }
    }
    // Without records of both sorts the two checks below would pass without proving anything. The
    // doubled brackets are needed because doctest cannot take apart an expression with && inside
    // CHECK.
    CHECK((compiling > 0 && failing > 0));
    CHECK_MESSAGE(missed.empty(), "passed but do not compile:\n" << Joined(missed, "\n"));
    // Multiplying avoids the rounding of a division: with 250 compiling records 2 false alarms
    // give 200 and pass, while 3 give 300 and fail. With fewer than 100 such records not one is
    // allowed.
    CHECK_MESSAGE(falseAlarms.size() * 100 <= std::size_t(compiling), "compile but called errors:\n"
                                                                          << Joined(falseAlarms, "\n"));
}

// Last in the file, so after every case above has run the check in Russian: each message it said
// has its Russian in the catalogue (a missing one would show in English in the windows).
TEST_CASE("everyMessageSaidHasItsRussian")
{
    // The list depends on what the run has said so far, so the result covers only messages that
    // some earlier case has brought out; a run filtered down to a few cases covers fewer of them.
    const std::vector<std::string> missing = MessagesWithoutRussian();
    CHECK_MESSAGE(missing.empty(), "no Russian for:\n" << Joined(missing, "\n"));
}
