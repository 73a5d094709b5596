// SPDX-License-Identifier: GPL-3.0-or-later
// Byte counts and cuts in the code page, as the saved plugin file has them (the portable core's
// code pages; tst_code_pages holds them to Qt's converter and the plugin file writer).
#include "core/CharacterEncoding.h"

#include <doctest/doctest.h>

#include <ostream>
#include <string>
#include <string_view>

using namespace brastel;

// Checks byte counts, cuts at a byte limit, the lookup of encodings by name and the search for the
// first malformed byte of a UTF-8 text. The table-driven cases run their rows through one loop,
// where INFO puts the row's name into a failure's message. Expected values are written out by
// hand, and the cases share no state, so their order does not matter.
TEST_CASE("measuresTexts")
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t utf8Bytes;
        std::size_t windows1251Bytes;
        std::size_t windows1251Unheld;
    };
    // The emoji takes four bytes in UTF-8, so "a😀b" is 1 + 4 + 1 = 6. windows-1251 has no such
    // character, yet it still counts one byte for it: 3 bytes, 1 unheld.
    const Case cases[] = {
        {"ASCII", "say /menu", 9, 9, 0},
        {"Cyrillic", "Меню", 8, 4, 0},
        {"emoji", "a😀b", 6, 3, 1},
        {"empty", "", 0, 0, 0},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        CHECK(MeasureText(test.text, Utf8Encoding()).bytes == test.utf8Bytes);
        const EncodedSize cp1251 = MeasureText(test.text, Windows1251Encoding());
        CHECK(cp1251.bytes == test.windows1251Bytes);
        CHECK(cp1251.unheld == test.windows1251Unheld);
    }
}

TEST_CASE("cutsNeverSplitACharacter")
{
    struct Case {
        const char* name;
        std::string text;
        std::string codePage;
        std::size_t maxBytes;
        std::string kept;
    };
    // "Я" is two bytes in UTF-8, so a limit of 3 ends inside the second letter and the cut falls
    // back to 2. In windows-1251 the same letter fits a limit of 1.
    const Case cases[] = {
        {"ASCII fits", "abc", "UTF-8", 3, "abc"},
        {"ASCII cut", "abcd", "UTF-8", 3, "abc"},
        {"Cyrillic whole", "ЯЯ", "UTF-8", 4, "ЯЯ"},
        {"Cyrillic straddles", "ЯЯ", "UTF-8", 3, "Я"},
        {"Cyrillic in 1251", "ЯЯ", "windows-1251", 1, "Я"},
        {"emoji straddles", "a😀", "UTF-8", 4, "a"},
        {"nothing", "Я", "UTF-8", 1, ""},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        const CharacterEncoding* encoding = FindCharacterEncoding(test.codePage);
        // Ends the case on an unknown name, before the null pointer would be dereferenced.
        REQUIRE(encoding);
        CHECK(CutToBytes(test.text, test.maxBytes, *encoding) == test.kept);
    }
}

TEST_CASE("findsEncodingsByTheirNames")
{
    // Addresses are compared, so the lookup must hand out the very objects that the accessors
    // return.
    CHECK(FindCharacterEncoding("utf8") == &Utf8Encoding());
    CHECK(FindCharacterEncoding("UTF-8") == &Utf8Encoding());
    CHECK(FindCharacterEncoding("CP1251") == &Windows1251Encoding());
    CHECK(FindCharacterEncoding("windows-1251") == &Windows1251Encoding());
    CHECK(FindCharacterEncoding("ISO-8859-5") == nullptr);
}

TEST_CASE("findsWhereUtf8Breaks")
{
    constexpr std::size_t Whole = std::string_view::npos;
    struct Case {
        const char* name;
        std::string_view text;
        std::size_t invalidAt;
    };
    // The expected offset is where the broken character starts, not the byte that breaks it:
    // "\xE2\x82!" fails at its third byte but gives 0.
    const Case cases[] = {
        {"empty", "", Whole},
        {"every length", "say Меню € 😀", Whole},
        {"U+FFFD itself", "a\xEF\xBF\xBD", Whole},
        {"the last character", "\xF4\x8F\xBF\xBF", Whole},
        {"windows-1251 after a block of ASCII", "say /menu \xCC\xE5\xED\xFE", 10},
        {"last byte of a block", "abcdefg\xFF", 7},
        {"continuation byte alone", "Я\x80", 2},
        {"overlong two bytes", "\xC0\xAF", 0},
        {"overlong three bytes", "ab\xE0\x80\x80", 2},
        {"encoded surrogate", "a\xED\xA0\x80", 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"lead byte of no length", "\xF8\x88\x80\x80\x80", 0},
        {"cut short by the end", "Я\xD0", 2},
        {"cut short by ASCII", "\xE2\x82!", 0},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        CHECK(FindInvalidUtf8(test.text) == test.invalidAt);
    }
}
