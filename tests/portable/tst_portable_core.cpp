// SPDX-License-Identifier: GPL-3.0-or-later
// The portable core without Qt: every kind's settings JSON in and out, generation, the check,
// the menu pages and the preview's game rules, both code pages, and the worked examples byte
// for byte, for every kind of the table, the tests' own too.

#include "core/CharacterEncoding.h"
#include "core/check/KindCheck.h"
#include "core/Error.h"
#include "core/FieldInfo.h"
#include "core/FieldPath.h"
#include "core/MenuColourCodes.h"
#include "core/MenuSession.h"
#include "core/Messages.h"
#include "core/SettingsFile.h"
#include "core/SettingsJson.h"
#include "kinds/PluginKinds.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

using namespace brastel;

// Gives each byte as two lowercase hex digits and a space, so "\xCF\xF0" becomes "cf f0 ". The
// trailing space also parts the input from the arrow in the failure messages that join two of
// these strings.
std::string Hex(std::string_view bytes)
{
    std::string hex;
    for (const char byte : bytes) {
        // Two digits, the space and the terminating zero fill the four chars exactly.
        char text[4];
        // Without the cast, a platform with signed char would pass 0xCF as a negative int. It
        // would print as ffffffcf and be cut to "fff" by the buffer size.
        std::snprintf(text, sizeof text, "%02x ", static_cast<unsigned char>(byte));
        hex += text;
    }
    return hex;
}

// A file of tests/fixtures; none when there is no such file.
std::optional<std::string> ReadFixture(const std::string& name)
{
    // The directory macro has to be a string literal, as it is joined to "/" at compile time.
    // Binary mode keeps line ends as stored, which the byte-for-byte comparison relies on.
    std::ifstream file(std::string(BRASTEL_FIXTURES_DIR "/") + name, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The settings of the kind's worked example, or its defaults for a kind without one.
template <typename Kind>
typename Kind::Settings ExampleSettings()
{
    // The fixture is found by the kind's own name plus "_example.json", so renaming a kind means
    // renaming its fixtures too. When the file cannot be opened, the defaults are used without a
    // failure here.
    const std::optional<std::string> json = ReadFixture(std::string(Kind::Name) + "_example.json");
    return json ? ReadKindSettingsJson<Kind>(*json) : typename Kind::Settings{};
}

// The message of the Error that reading json as Kind throws, "" when it reads.
template <typename Kind>
std::string ReadError(std::string_view json)
{
    // Only Error is turned into text. Another exception type leaves the helper and fails the test
    // case that called it.
    try {
        ReadKindSettingsJson<Kind>(json);
    } catch (const Error& error) {
        // CHECK_MESSAGE records a failure and carries on, so the message is still returned and the
        // caller's own comparison runs as well.
        CHECK_MESSAGE(error.Kind() == ErrorKind::Settings,
                      "bad settings are a settings error: " << error.what());
        return error.what();
    }
    return {};
}

TEST_CASE("everyKindRoundTripsGeneratesAndChecks")
{
    // The lambda is instantiated once per kind, so the same source lines run for each one. That is
    // why the failure messages carry the kind's name: the line alone would not tell which kind
    // failed.
    ForEachPluginKind([]<typename Kind>() {
        const std::string name(Kind::Name);
        const typename Kind::Settings defaults{};
        const std::string file = KindSettingsToJson<Kind>(defaults);
        CHECK_MESSAGE(file.starts_with("{\n  \"kind\": \"" + name + "\",\n"),
                      "a settings file names its kind first: " << name);
        CHECK_MESSAGE(ReadKindSettingsJson<Kind>(file) == defaults, "the settings file reads back: " << name);
        // This pair of calls works from the Settings type, while the pair above works from the
        // Kind. Both ways through JSON must return an equal record.
        CHECK_MESSAGE(ReadSettingsJson<typename Kind::Settings>(SettingsToJson(defaults)) == defaults,
                      "the settings JSON reads back: " << name);
        CHECK_MESSAGE(ReadKindSettingsJson<Kind>("{}") == defaults, "{} gives the defaults: " << name);

        const std::string plugin = Kind::Generate(defaults);
        CHECK_MESSAGE(plugin.find("amxmodx") != std::string::npos, "the plugin includes amxmodx: " << name);
        // The check takes the code page as an argument, so the defaults are tried with both.
        // Findings below Error severity are let through.
        for (const CharacterEncoding* encoding : {&Utf8Encoding(), &Windows1251Encoding()}) {
            for (const Finding& finding : Kind::Check(defaults, *encoding))
                CHECK_MESSAGE(finding.severity != Severity::Error,
                              "the defaults compile: " << name + " " + finding.code);
        }
        // Only a part of this message is held, whereas the unknown-key message below must match as
        // a whole.
        CHECK_MESSAGE(ReadError<Kind>("{\"kind\": \"no-such-kind\"}").find("wrong kind") != std::string::npos,
                      "another kind's file is refused: " << name);
        CHECK_MESSAGE(ReadError<Kind>("{\"noSuchField\": 1}") == "unknown key noSuchField",
                      "an unknown key is named: " << name);
    });
}

// Every kind of the table, the tests' own too, describes each of its fields for the page: in
// record order, each with a label of its own in its box, and the captions of its window.
TEST_CASE("everyKindDescribesItsFields")
{
    ForEachPluginKind([]<typename Kind>() {
        const std::string name(Kind::Name);
        const typename Kind::Settings defaults{};
        std::vector<std::string> paths;
        // The trailing parameter pack swallows whatever else ForEachField passes, so this collects
        // the paths alone, in the order the record is walked.
        ForEachField(defaults, [&](const std::string& path, const auto&...) { paths.push_back(path); });
        std::vector<std::string> describedPaths;
        // Holds the places already taken. insert().second is false for a repeated place, which
        // fails the check. The || below stops early for a SameList field, so its shared label is
        // not inserted at all.
        std::set<std::string> labels;
        for (const FieldInfo& field : KindFields<Kind>()) {
            describedPaths.push_back(field.path);
            CHECK_MESSAGE(!field.look.label.empty(), "a field has a label: " << name + " " + field.path);
            // Team boxes repeat their labels; within one box or row each label is a field's own.
            const std::string place = field.group + "[" + std::to_string(field.row) + "] " + field.look.label;
            // A list's index has no control of its own and shares the list's label.
            CHECK_MESSAGE((field.look.control == FieldControl::SameList || labels.insert(place).second),
                          "a field's label is its own in its box: " << name + " " + place);
        }
        // Comparing the whole vectors catches an undescribed field, a described path that the
        // record does not have, and two fields in swapped order.
        CHECK_MESSAGE(describedPaths == paths, "every field is described, in record order: " << name);
        CHECK_MESSAGE((!Kind::Captions.title.empty() && !Kind::Captions.create.empty() &&
                       !Kind::Captions.save.empty()),
                      "the window's captions are there: " << name);
    });
}

TEST_CASE("workedExamplesMatchByteForByte")
{
    ForEachPluginKind([]<typename Kind>() {
        const std::string name(Kind::Name);
        const std::optional<std::string> expected = ReadFixture(name + "_example.sma");
        // Every kind of the product has its worked example; the tests' kind has none.
        constexpr bool ofTheProduct = !std::is_same_v<Kind, GreetingPluginKind>;
        // Comparing the two booleans holds both directions: a product kind whose .sma cannot be
        // read fails, and so does an example that turns up for GreetingPluginKind.
        CHECK_MESSAGE(expected.has_value() == ofTheProduct,
                      "a kind of the product has a worked example: " << name);
        // Leaves this kind's call of the lambda, not the test case. The dereference of expected
        // further down depends on it.
        if (!expected)
            return;
        // The generator's text is encoded before the comparison, so the .sma fixtures have to be
        // stored in windows-1251, not UTF-8.
        const PluginBytes written = EncodePluginBytes(Kind::Generate(ExampleSettings<Kind>()),
                                                      Windows1251Encoding());
        CHECK_MESSAGE(written.bytes == *expected, "the worked example in windows-1251: " << name);
        // Equal bytes alone would not show a lost character, because a "?" written in its place
        // could match a "?" stored in the fixture. The count tells the two apart.
        CHECK_MESSAGE(written.unheld == 0, "the worked example has every character: " << name);
    });
}

TEST_CASE("settingsErrorsNameThePlace")
{
    struct Case {
        std::string_view json;
        std::string_view message;
    };
    // Columns count characters, not bytes. In the third case the stray x is the 24th character,
    // though the four Cyrillic letters before it take eight bytes. The weaponIndex case shows that
    // a key this kind lacks is reported as unknown, whatever is wrong with its value.
    const Case cases[] = {
        {"", "malformed JSON at line 1, column 1: the input is empty ({} gives the defaults)"},
        {"{\n  \"pluginName\": \"MyMenu\"\n}\n  x", "malformed JSON at line 4, column 3: "},
        {"{\"pluginName\": \"Меню\"} x", "malformed JSON at line 1, column 24: "},
        {"[]", "wrong type for the settings: expected a JSON object, got an array"},
        {"{\"pluginName\": null}", "wrong type for pluginName: expected a string, got null"},
        {"{\"autoBind\": 1}", "wrong type for autoBind: expected a boolean (true or false), got a number"},
        {"{\"rows\": [{\"color\": 1}]}", "wrong type for rows[0].color: expected a string, got a number"},
        {"{\"rows\": [{\"weaponIndex\": 1.5}]}", "unknown key rows[0].weaponIndex"},
        {"{\"rows\": {}}", "wrong type for rows: expected an array of row objects, got an object"},
        {"{\"rows\": [1]}", "wrong type for rows[0]: expected an object, got a number"},
        {"{\"rows\": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}]}",
         "too many rows: rows has 10 entries, at most 9 rows are allowed"},
    };
    // A prefix is enough here, since the malformed-JSON cases end at the colon and leave the
    // detail after it open. The number cases further down compare the full text.
    for (const Case& test : cases) {
        const std::string message = ReadError<MenuPluginKind>(test.json);
        CHECK_MESSAGE(message.starts_with(test.message),
                      "menu settings error: " << message + " | " + std::string(test.json));
    }
    struct NumberCase {
        std::string_view json;
        std::string_view message;
    };
    // These use the vip kind, whose rows do have weaponIndex and ability. A whole number outside
    // the limits is a range error, even 1e20, which no int could hold. 2.5 and the string "2" are
    // type errors: nothing is rounded or converted.
    const NumberCase numbers[] = {
        {"{\"rows\": [{\"weaponIndex\": 1e20}]}",
         "value out of range for rows[0].weaponIndex: 1e+20 is outside -1..24"},
        {"{\"rows\": [{}, {\"ability\": 10}]}",
         "value out of range for rows[1].ability: 10 is outside -1..9"},
        {"{\"rows\": [{\"ability\": 2.5}]}",
         "wrong type for rows[0].ability: expected an integer, got a number"},
        {"{\"rows\": [{\"ability\": \"2\"}]}",
         "wrong type for rows[0].ability: expected an integer, got a string"},
    };
    for (const NumberCase& test : numbers) {
        const std::string message = ReadError<VipMenuPluginKind>(test.json);
        CHECK_MESSAGE(message == test.message, "vip settings error: " << message);
    }
    // Takes the top end of ability and the bottom end of weaponIndex in one row. A refusal would
    // throw out of the expression and fail the test case.
    CHECK_MESSAGE(ReadKindSettingsJson<VipMenuPluginKind>(
                      "{\"rows\": [{\"ability\": 9, \"weaponIndex\": -1}]}")
                          .rows[0]
                          .ability == 9,
                  "the range's ends are allowed");
}

TEST_CASE("bothCodePagesWriteTheirBytes")
{
    struct Case {
        std::string_view text;
        const CharacterEncoding& encoding;
        std::string_view bytes;
        std::size_t unheld;
    };
    // unheld counts characters, not bytes: the emoji is four UTF-8 bytes but gives one "?" and a
    // count of 1. A stray 0xFF becomes "?" in windows-1251, but in UTF-8 it becomes U+FFFD (EF BF
    // BD) and counts as held. When adding cases, note that a \x escape swallows every hex digit
    // that follows it, so a letter from a to f straight after one would change the byte.
    const Case cases[] = {
        {"Привет\r\n", Windows1251Encoding(), "\xCF\xF0\xE8\xE2\xE5\xF2\r\n", 0},
        {"Ёё №€", Windows1251Encoding(), "\xA8\xB8 \xB9\x88", 0},
        {"\"😀\"", Windows1251Encoding(), "\"?\"", 1},
        {"日本", Windows1251Encoding(), "??", 2},
        {"\xFF", Windows1251Encoding(), "?", 1},
        {"Привет 😀", Utf8Encoding(), "Привет 😀", 0},
        {"a\xFFz", Utf8Encoding(), "a\xEF\xBF\xBDz", 0},
        {"\xED\xA0\x80", Utf8Encoding(), "?", 1},
    };
    for (const Case& test : cases) {
        const PluginBytes written = EncodePluginBytes(test.text, test.encoding);
        CHECK_MESSAGE(written.bytes == test.bytes,
                      "bytes in the code page: " << Hex(test.text) + "-> " + Hex(written.bytes));
        CHECK_MESSAGE(written.unheld == test.unheld, "characters written as ?: " << Hex(test.text));
        // MeasureText and EncodePluginBytes must agree on the count, or the check would report a
        // different number of replaced characters than the written plugin contains.
        CHECK_MESSAGE(MeasureText(test.text, test.encoding).unheld == test.unheld,
                      "the check counts the same ?: " << Hex(test.text));
    }
}

TEST_CASE("menuPagesFitAndColourCodesRead")
{
    ForEachPluginKind([]<typename Kind>() {
        // The branch is discarded at compile time for a kind where HasMenu is false, so such a
        // kind needs no Pages function for this loop to compile.
        if constexpr (HasMenu<Kind>) {
            const auto settings = ExampleSettings<Kind>();
            for (const CharacterEncoding* encoding : {&Utf8Encoding(), &Windows1251Encoding()}) {
                // Both code pages are tried because the limit is in bytes: a Cyrillic letter takes
                // two bytes in UTF-8 and one in windows-1251, so a page could fit in one and
                // overflow in the other.
                const std::vector<std::string> pages = Kind::Pages(settings, *encoding, MenuState{});
                CHECK_MESSAGE(!pages.empty(), "the worked example's menu has a page: " << Kind::Name);
                for (const std::string& page : pages)
                    CHECK_MESSAGE(MeasureText(page, *encoding).bytes <= MenuPageBytes,
                                  "a page fits: " << Kind::Name);
            }
        }
    });

    // The \w after Title starts no run, as no text follows it on that line. \R marks the rest of
    // its line as right-aligned, so "5$" carries true. On the third line the grey of \d is still
    // in force, but the alignment is back to false.
    const std::vector<MenuLine> lines = ReadMenuColours("\\yTitle\\w\n\\r1. \\wItem\\R\\d5$\n\\q");
    CHECK_MESSAGE(lines.size() == 3, "three lines");
    // The size check above does not stop the test when it fails, so this guard keeps the indexing
    // below in range.
    if (lines.size() == 3) {
        CHECK_MESSAGE((lines[0].runs == std::vector<MenuRun>{{"Title", MenuColour::Yellow, false}}),
                      "the title in yellow");
        CHECK_MESSAGE(lines[1].key == 1, "the item line shows key 1");
        CHECK_MESSAGE((lines[1].runs == std::vector<MenuRun>{{"1. ", MenuColour::Red, false},
                                                             {"Item", MenuColour::White, false},
                                                             {"5$", MenuColour::Grey, true}}),
                      "number, item and right-aligned price");
        CHECK_MESSAGE((lines[2].runs == std::vector<MenuRun>{{"\\q", MenuColour::Grey, false}}),
                      "the colour lasts across lines and an unknown code stays text");
    }
    // Line breaks go along with the codes, and a lone backslash at the end stays as text.
    CHECK_MESSAGE(WithoutMenuCodes("\\yOne\n\\rTwo\\") == "OneTwo\\", "the text without codes");
}

// Nine items are more than one page holds, which gives the session test a second page to turn to.
// Labels count from 1 and rows from 0, so "Item 1" is row 0, the one that can be a switch.
MenuContent NineItems(bool switchFirst)
{
    MenuContent content{"Title", {}, {}, {}};
    for (int row = 0; row < 9; ++row)
        content.items.push_back({"\\wItem " + std::to_string(row + 1), row, switchFirst && row == 0});
    return content;
}

TEST_CASE("menuSessionFollowsTheKeys")
{
    // One session runs through the whole test, and each check starts from the page and open state
    // the previous one left. Moving or removing a key press changes what the later checks see.
    // Within a check, && makes sure the key is pressed before the state is read.
    MenuSession session;
    const auto show = [&] { session.Show(NineItems(session.State().switchOn[0] || true), Utf8Encoding()); };
    show();
    CHECK_MESSAGE((session.PageCount() == 2 && session.Page() == 0 && session.IsOpen()),
                  "two pages, the first open");
    CHECK_MESSAGE(!session.PressKey(8), "Back does nothing on the first page");
    CHECK_MESSAGE((session.PressKey(9) && session.Page() == 1), "9 turns to the next page");
    // Showing the content again must keep the session on the page it had turned to. A return to
    // the first page would fail the next check, since item 8 is on the second.
    show();
    CHECK_MESSAGE(session.PageText().find("Item 8") != std::string::npos, "the second page holds item 8");
    CHECK_MESSAGE((session.PressKey(8) && session.Page() == 0), "8 turns back");
    CHECK_MESSAGE((session.PressKey(1) && session.State().switchOn[0] && session.IsOpen()),
                  "a switch item flips and stays open");
    CHECK_MESSAGE(session.LastChoice() == "Item 1", "the choice is named without codes");
    CHECK_MESSAGE((session.PressKey(2) && !session.IsOpen() && session.PageText().empty()),
                  "an item closes the menu");
    // The menu is closed at this point, so the key serves to open it and is not taken as item 5.
    // The empty last choice proves that.
    CHECK_MESSAGE((session.PressKey(5) && session.IsOpen() && session.Page() == 0 &&
                   session.LastChoice().empty()),
                  "any key opens it again on page 1");
    CHECK_MESSAGE((session.PressKey(0) && !session.IsOpen()), "0 closes the menu");
}

// The message of the Error that reading bytes as Kind's settings file throws, "" when it reads.
template <typename Kind>
std::string FileError(std::string_view bytes)
{
    // Unlike ReadError, this goes through the file reader, which looks at the size and encoding of
    // the raw bytes as well as at the JSON. The text comes back in whichever message language is
    // set at the time.
    try {
        ReadKindSettingsFile<Kind>(bytes);
    } catch (const Error& error) {
        return error.what();
    }
    return {};
}

// Settings files read by the windows and the page: UTF-8 only, and in Russian every message is
// a Russian sentence that names a field by its window label; brastel-gen's English stays.
TEST_CASE("settingsFilesSpeakTheChosenLanguage")
{
    // These are the windows-1251 bytes of "Меню". Twenty-eight ASCII characters stand before 0xCC,
    // hence column 29 in the expected messages.
    const std::string cp1251 = "{\"kind\":\"menu\",\"menuTitle\":\"\xcc\xe5\xed\xfe\"}";
    // The length is given because the text holds zero bytes; built from the bare literal, the
    // string would end after the "{".
    const std::string utf16("\xff\xfe{\0}\0", 6);
    CHECK_MESSAGE(
        FileError<MenuPluginKind>(cp1251) ==
            "the settings are not UTF-8 text: byte 0xCC at line 1, column 29; save the file as UTF-8",
        "English names the byte:" << " " << FileError<MenuPluginKind>(cp1251));
    CHECK_MESSAGE(
        FileError<MenuPluginKind>("{\n\"menuTitle\":\"\xED\xA0\x80\"}") ==
            "the settings are not UTF-8 text: byte 0xED at line 2, column 14; save the file as UTF-8",
        "an encoded surrogate is no UTF-8");
    CHECK_MESSAGE(FileError<MenuPluginKind>(utf16) == "the settings are UTF-16 text; save the file as UTF-8",
                  "UTF-16");
    CHECK_MESSAGE(FileError<MenuPluginKind>("\xef\xbb\xbf{\"menuTitle\": \"Меню\"}").empty(),
                  "a byte-order mark is fine");
    CHECK_MESSAGE(FileError<MenuPluginKind>("{\"menuTitle\": 5}") ==
                      "wrong type for menuTitle: expected a string, got a number",
                  "English names the path");
    CHECK_MESSAGE(FileError<MenuPluginKind>(std::string(SettingsFileLimit + 1, ' '))
                      .starts_with("the file is larger than 1 MiB"),
                  "over the limit");

    // The language is shared state that outlives this test case. It has to be set back to English
    // below, or later tests that compare English messages would fail.
    SetMessageLanguage(MessageLanguage::Russian);
    struct Case {
        std::string_view kind;
        std::string json;
        std::string message; // the whole message, or "" where only its language is held
    };
    // Rows are counted from 1 in these messages, so rows[1] reads "строка 2". A field inside a box
    // also names the box, as health does under counterTerrorists.
    const Case cases[] = {
        {"menu", "{\"menuTitle\": 5}", "«Название меню»: ожидается текст, а в файле число"},
        {"menu", "{\"rows\": [{}, {\"adminOnly\": \"да\"}]}",
         "«Только админы, строка 2»: ожидается логическое значение (true или false), а в файле текст"},
        {"deathrun", "{\"counterTerrorists\": {\"health\": 1}}",
         "«Здоровье равно» в «Что сделать с СТ?»: ожидается текст, а в файле число"},
        {"deathrun", "{\"terrorists\": []}", "«Что сделать с Т?»: ожидается объект, а в файле массив"},
        {"vip", "{\"rows\": [{}, 4]}", "строка 2: ожидается объект, а в файле число"},
        {"vip", "{\"rows\": [{\"ability\": 10}]}",
         "«Возможности, строка 1»: значение 10 вне пределов от -1 до 9"},
        {"menu", "{\"menuTitel\": \"x\"}", "в файле лишний ключ «menuTitel»: такого поля в настройках нет"},
        {"menu", cp1251, "файл не в кодировке UTF-8 (байт 0xCC, строка 1, символ 29): сохраните его в UTF-8"},
        {"menu", utf16, "файл в кодировке UTF-16: сохраните его в UTF-8"},
        {"jailbreak", "{\"kind\": \"vip\"}",
         "это файл настроек другого генератора, а не «Создать игру JailBreak»"},
        {"menu", "{\"kind\": \"menu\",", ""},
        {"menu", "[1]", ""},
        {"menu", " ", ""},
        {"vip", "{\"rows\": [{},{},{},{},{},{},{},{},{},{}]}", ""},
        {"menu", std::string(SettingsFileLimit + 1, ' '), ""},
    };
    // What is left of a message once quoted names and the words of the file's format are taken out.
    const auto unquoted = [](std::string text) {
        for (const auto& [open, close] : {std::pair<std::string, std::string>{"«", "»"}, {"\"", "\""}}) {
            for (std::size_t start; (start = text.find(open)) != std::string::npos;) {
                // The search starts behind the opening mark. For the plain quote, where both marks
                // are the same, it would otherwise find the opening one again.
                const std::size_t end = text.find(close, start + open.size());
                // The closing mark is erased too, so "ключ «menuTitel»:" becomes "ключ :". With no
                // closing mark, everything from the opening one on is dropped.
                text.erase(start, end == std::string::npos ? std::string::npos : end + close.size() - start);
            }
        }
        return std::regex_replace(text, std::regex("JSON|UTF-8|UTF-16|true|false|null|0x[0-9A-F]+"), "");
    };
    for (const Case& test : cases) {
        std::string message;
        // The kind is known here only by name, so the visitor turns it into the type FileError
        // needs. If the lambda is not run, the message stays empty and the next check fails.
        VisitPluginKind(test.kind, [&]<typename Kind>() { message = FileError<Kind>(test.json); });
        // The cut to 60 characters keeps the over-limit case from printing more than a mebibyte of
        // spaces.
        CHECK_MESSAGE(!message.empty(), "refused:" << " " << test.json.substr(0, 60));
        if (!test.message.empty())
            CHECK_MESSAGE(message == test.message, "Russian message:" << " " << message);
        // Cyrillic letters in UTF-8 are made of bytes above 0x7F, so the pattern finds Latin
        // letters alone.
        CHECK_MESSAGE(!std::regex_search(unquoted(message), std::regex("[A-Za-z]")),
                      "no English in:" << " " << message);
    }
    SetMessageLanguage(MessageLanguage::English);
    CHECK_MESSAGE(FileError<MenuPluginKind>("{\"menuTitle\": 5}").starts_with("wrong type for menuTitle"),
                  "English again");

    // No Russian message names a kind by its name ("vip", "menu"): the admin knows the windows
    // by their titles.
    std::vector<std::span<const CatalogueMessage>> parts{MessageCatalogue()};
    // Each kind brings messages of its own next to the shared catalogue. Every entry is then tried
    // against every kind's name, not just that of the kind it came from.
    ForEachPluginKind([&]<typename Kind>() { parts.push_back(Kind::Messages()); });
    for (const std::span<const CatalogueMessage> part : parts) {
        for (const CatalogueMessage& entry : part) {
            ForEachPluginKind([&]<typename Kind>() {
                // The name must stand as a word of its own: " vip " is caught, while "vip_menu"
                // and "/vip" are not. It goes into the pattern unescaped, so a name with regex
                // characters in it would be read as a pattern.
                const std::regex name("(^|[^A-Za-z_./])" + std::string(Kind::Name) + "($|[^A-Za-z_])",
                                      std::regex::ECMAScript);
                CHECK_MESSAGE(!std::regex_search(std::string(entry.russian), name),
                              "a kind's name in Russian:" << " " << entry.russian);
            });
        }
    }

    // The catalogue: each message once, with its Russian, and no placeholder the English lacks.
    std::set<std::pair<std::string_view, std::string_view>> seen;
    const std::regex placeholder("%[1-9]");
    // The key is context and English together, so the same English text may appear again under
    // another context. This loop covers the shared catalogue, not the kinds' own messages.
    for (const CatalogueMessage& entry : MessageCatalogue()) {
        CHECK_MESSAGE((seen.insert({entry.context, entry.english}).second),
                      "once in the catalogue:" << " " << entry.english);
        CHECK_MESSAGE(!entry.russian.empty(), "a Russian text for" << " " << entry.english);
        // A named string is needed: sregex_iterator keeps iterators into the text it searches, and
        // a temporary would be gone before the loop ends.
        const std::string russian(entry.russian);
        for (auto found = std::sregex_iterator(russian.begin(), russian.end(), placeholder);
             found != std::sregex_iterator(); ++found)
            CHECK_MESSAGE(entry.english.find(found->str()) != std::string_view::npos,
                          "a placeholder of the English:" << " " << russian);
    }
}

} // namespace

TEST_CASE("settingsFilesKeepTheServerVersion")
{
    // The fixture is dereferenced directly, so deathrun_example.json has to be there for this test
    // to run.
    const DeathRunSettings settings = ReadKindSettingsJson<DeathRunPluginKind>(
        *ReadFixture("deathrun_example.json"));
    for (const AmxModXVersion version : AmxModXVersions) {
        // doctest prints this with a failed check in the same scope, which tells which version the
        // loop had reached.
        INFO(AmxModXVersionName(version));
        const std::string file = KindSettingsToJson<DeathRunPluginKind>(settings, version);
        CHECK(file.starts_with("{\n  \"kind\": \"deathrun\",\n  \"amxmodx\": \"" +
                               std::string(AmxModXVersionName(version)) + "\",\n"));
        const auto read = ReadKindSettingsFileContent<DeathRunPluginKind>(file);
        CHECK(read.settings == settings);
        CHECK(read.server == version);
        // The plain reader must accept a file with the amxmodx key and return the same settings,
        // though it gives no version back.
        CHECK(ReadKindSettingsJson<DeathRunPluginKind>(file) == settings);
    }
    // Written without a version argument, the file has no amxmodx key, and server comes back as an
    // empty optional.
    const auto older = ReadKindSettingsContent<DeathRunPluginKind>(
        KindSettingsToJson<DeathRunPluginKind>(settings));
    CHECK_MESSAGE(!older.server, "a file without the key names no version");
    CHECK(older.settings == settings);

    const auto error = [](const std::string& json) {
        try {
            ReadKindSettingsFileContent<MenuPluginKind>(json);
        } catch (const Error& error) {
            CHECK(error.Kind() == ErrorKind::Settings);
            // Both returns build a std::string, since the lambda's return type is deduced and must
            // be the same in each.
            return std::string(error.what());
        }
        return std::string();
    };
    // The name has to match in full: "1.8" is refused though 1.8.2 is on the list.
    CHECK(error(R"({"amxmodx": "1.8"})") == "unknown AMX Mod X version: amxmodx is \"1.8\", expected one of "
                                            "1.8.2, 1.9, 1.10");
    // A bare number is refused even when it looks like a listed version. As numbers, 1.10 and 1.1
    // would be the same value, so a string is what keeps such names apart.
    CHECK(error(R"({"amxmodx": 1.9})") == "wrong type for amxmodx: expected a string, got a number");
    // The same lambda now gives the Russian text. English is set again at the end for the tests
    // that run afterwards.
    SetMessageLanguage(MessageLanguage::Russian);
    CHECK(
        error(R"({"amxmodx": "1.7"})") ==
        "ключ «amxmodx» (AMX Mod X на сервере): неизвестная версия AMX Mod X \"1.7\", возможны 1.8.2, 1.9, 1.10");
    SetMessageLanguage(MessageLanguage::English);
}
