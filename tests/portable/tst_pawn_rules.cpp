// SPDX-License-Identifier: GPL-3.0-or-later
// Pawn's tokens and expressions on their own: a table of forms with what the AMX Mod X compiler
// makes of them, each read in the line that the plugin writes around it.

#include "pawn/PawnExpression.h"
#include "pawn/PawnLexer.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using namespace brastel::pawn;

namespace {

// The generated lines that hold a field written as code, before and after the field.
struct LineAround {
    const char* before;
    const char* after;
};
constexpr LineAround HealthLine{"set_user_health ( i, ", ");"};
constexpr LineAround ArmourLine{"set_user_armor(Players[i],", ")"};
constexpr LineAround FlagLine{"if(get_user_flags(id) & (", "))"};

ExpressionReading ReadIn(const LineAround& line, const std::string& field)
{
    const std::string text = std::string(line.before) + field + line.after;
    const std::size_t begin = std::string_view(line.before).size();
    return ReadFieldInLine(text, begin, begin + static_cast<std::size_t>(field.size()));
}

const char* VerdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Compiles:
        return "compiles";
    case Verdict::CompilesWithWarning:
        return "warning";
    case Verdict::Fails:
        return "fails";
    }
    return "?";
}

} // namespace

TEST_CASE("tokens")
{
    const struct {
        const char* text;
        TokenKind kind;
        int length;
    } cases[] = {
        {"42)", TokenKind::Number, 2},       {"4_2 ", TokenKind::Number, 3},
        {"42_,", TokenKind::Number, 3},      {"0x2A_", TokenKind::Number, 5},
        {"0x", TokenKind::Number, 2},        {"0b", TokenKind::Number, 2},
        {"0b1012", TokenKind::Bad, 6},       {"0x1G", TokenKind::Bad, 4},
        {"100a", TokenKind::Bad, 4},         {"42e0", TokenKind::Bad, 4},
        {"0XfF", TokenKind::Bad, 4},         {"4.2e1", TokenKind::Rational, 5},
        {"4.2e-1)", TokenKind::Rational, 6}, {"42.", TokenKind::Number, 2},
        {"4.2e", TokenKind::Bad, 4},         {"_42", TokenKind::Name, 3},
        {"@a1 b", TokenKind::Name, 3},       {"'a'", TokenKind::Character, 3},
        {"'^n'", TokenKind::Character, 4},   {"'^''", TokenKind::Character, 4},
        {"'ab'", TokenKind::Bad, 4},         {"''", TokenKind::Bad, 2},
        {"\"a^\"b\"", TokenKind::String, 6}, {"\"a^q\"", TokenKind::Bad, 5},
        {"\"ab", TokenKind::Bad, 3},         {"// x\n1", TokenKind::Comment, 4},
        {"/* x */1", TokenKind::Comment, 7}, {"/* x", TokenKind::Bad, 4},
        {">>>=1", TokenKind::Symbol, 4},     {">>>1", TokenKind::Symbol, 3},
        {"--42", TokenKind::Symbol, 2},      {"#", TokenKind::Bad, 1},
        {" \t\n x", TokenKind::Blank, 4},
    };
    for (const auto& c : cases) {
        INFO(c.text);
        const Token token = ReadToken(c.text, 0);
        CHECK(token.kind == c.kind);
        CHECK(int(token.length) == c.length);
    }
}

TEST_CASE("escapes")
{
    const struct {
        const char* text;
        int end;
        bool known;
        unsigned value;
    } cases[] = {
        {"^\"x", 2, true, '"'},       {"^^x", 2, true, '^'},  {"^nx", 2, true, 10},
        {"^ex", 2, true, 27},         {"^'x", 2, true, '\''}, {"^%x", 2, true, '%'},
        {"^ax", 2, true, 7},          {"^tx", 2, true, 9},    {"^x", 2, true, 0},
        {"^x;", 3, true, 0},          {"^xg", 2, true, 0},    {"^x1F;z", 5, true, 31},
        {"^123z", 4, true, 123},      {"^12;3", 4, true, 12}, {"^x410", 5, true, 0x410},
        {"^4294967297", 11, true, 1}, {"^", 1, false, 0},     {"^q", 2, false, 0},
        {"^ ", 2, false, 0},          {"^\\", 2, false, 0},   {"^N", 2, false, 0},
        {"^\xD0\xAF", 3, false, 0},
    };
    for (const auto& c : cases) {
        INFO(c.text);
        const EscapeSequence escape = ReadEscape(c.text, 0);
        CHECK(int(escape.end) == c.end);
        CHECK(escape.known == c.known);
        if (c.known)
            CHECK(unsigned(escape.value) == c.value);
    }
}

// What a native gets from a string literal: its cells one byte each, up to the first 0.
TEST_CASE("stringLiteralBytes")
{
    struct Case {
        const char* name;
        std::string text;
        bool compiles;
        std::string bytes;
    };
    const Case cases[] = {
        {"plain text", "Say hello", true, "Say hello"},
        {"escaped quote, caret, percent", "^\"a^\" ^^ 100^%", true, "\"a\" ^ 100%"},
        {"line break and tab", "one^ntwo^tthree", true, "one\ntwo\tthree"},
        {"hex and decimal with and without ;", "^x41;^x42^67;^68", true, "ABCD"},
        {"a cell is copied as its low byte", "^x141^321", true, "AA"},
        {"two bytes of a UTF-8 letter", "^xD0;^x96;", true, "\xD0\x96"},
        {"0 ends the text", "shown^0hidden", true, "shown"},
        {"a cell of 256 ends it too", "shown^x100;hidden", true, "shown"},
        {"backslash codes are text", "\\w\\r", true, "\\w\\r"},
        {"bytes beyond ASCII as they are", "\xC6\xE0", true, "\xC6\xE0"},
        {"bare quote", "a\"b", false, ""},
        {"unknown escape", "a^qb", false, ""},
        {"caret at the end", "ab^", false, ""},
        {"line feed", "a\nb", false, ""},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        const std::optional<std::string> stored = StringLiteralBytes(test.text);
        CHECK(stored.has_value() == test.compiles);
        if (stored)
            CHECK(*stored == test.bytes);
    }
}

namespace {

// A field written as code, with the verdict the compiler gives the line around it.
struct Form {
    std::string field;
    Verdict verdict;
};

// addForms(fields, verdict) adds a form for each field, all with that verdict.
auto FormAdder(std::vector<Form>& forms)
{
    return [&forms](const std::initializer_list<const char*>& fields, Verdict verdict) {
        for (const char* field : fields)
            forms.push_back({field, verdict});
    };
}

// The case's name: the verdict and the field, a line feed shown as ¶.
std::string FormName(const Form& form)
{
    std::string shown;
    for (const char c : form.field)
        shown += c == '\n' ? std::string("¶") : std::string(1, c);
    return std::string(VerdictName(form.verdict)) + " «" + shown + "»";
}

void CompareVerdicts(const std::vector<Form>& forms, const LineAround& line)
{
    for (const Form& form : forms) {
        INFO(FormName(form));
        const ExpressionReading reading = ReadIn(line, form.field);
        CHECK_MESSAGE(reading.verdict == form.verdict, VerdictName(reading.verdict));
    }
}

std::vector<Form> WholeNumbersData()
{
    std::vector<Form> forms;
    const auto addForms = FormAdder(forms);
    addForms({"42",   "-42",   "- 42",    "4_2",   "42_",        "1__0",     "0b101010", "0b",
              "0x2A", "0x",    "0x_",     "0x2A_", "21*2",       "42 % 5",   "1<<5",     "(42)",
              "~42",  " 42\t", "cellmax", "'a'",   "42 /* x */", "42 // x\n"},
             Verdict::Compiles);
    addForms({"42.0", "4.2", "4.2e1", "!42", "true", "random_num(1, 100)", "1 ? 2 : 3", "42) + (1"},
             Verdict::CompilesWithWarning);
    addForms({"+42",    "42.",   "42e0",   "1e3",  "_42",    "42,",  "4 2",  "--42",
              "42//",   "42-",   "100a",   "0x1G", "",       "42;",  "(42",  "42)",
              "\"42\"", "42 /*", "Health", "1/0",  "42 % 0", "'ab'", "0XfF", "42, 5"},
             Verdict::Fails);
    return forms;
}

} // namespace

TEST_CASE("wholeNumbers")
{
    CompareVerdicts(WholeNumbersData(), HealthLine);
    CompareVerdicts(WholeNumbersData(), ArmourLine);
}

namespace {

std::vector<Form> AccessFlagsData()
{
    std::vector<Form> forms;
    const auto addForms = FormAdder(forms);
    addForms({"ADMIN_KICK|ADMIN_BAN", "ADMIN_LEVEL_H", "(ADMIN_CFG|ADMIN_RCON)", "0x2_0", "1 << 19",
              "-ADMIN_CFG", "'a'", "cellmin", "ADMIN_CFG >>> 1", "ADMIN_CFG^ADMIN_RCON"},
             Verdict::Compiles);
    addForms({"!ADMIN_CFG", "ADMIN_CFG == 8", "8.0", "false", "ADMIN_CFG ? 1 : 0", "ADMIN_CFG&&1",
              "get_user_flags(id)", "get_user_flags(id) & 0", "read_flags(\"t\")"},
             Verdict::CompilesWithWarning);
    addForms({"ADMIN_KICK ADMIN_BAN", "ADMIN_LEVEL_H|", "+ADMIN_CFG", "ADMIN_CFG;", "ADMIN_CFG,",
              "ADMIN_CFG //", "adminCfg", "ADMIN_CFG)", "((ADMIN_CFG)", "\"a\"", "ADMIN_CFG = 1",
              "ADMIN_FOO"},
             Verdict::Fails);
    return forms;
}

} // namespace

TEST_CASE("accessFlags")
{
    CompareVerdicts(AccessFlagsData(), FlagLine);
}

// The value a field gives, where the check warns about it, and the problem a failure names.
TEST_CASE("valuesOfConstantFields")
{
    struct Case {
        const char* name;
        std::string field;
        std::int64_t value;
        bool outsideCell;
        bool joined;
    };
    const Case cases[] = {
        {"decimal", "1__00", 100, false, true},
        {"negative", "- 5", -5, false, false},
        {"hex of 32 bits", "0xFFFFFFFF", -1, false, true},
        {"decimal beyond a cell", "2147483648", -2147483647 - 1, true, true},
        {"product beyond a cell", "65536*65536", 0, true, false},
        {"flags joined", "ADMIN_KICK|ADMIN_BAN", 12, false, true},
        {"flags and a shift", "(1<<19) + ADMIN_KICK", 524292, false, true},
        {"flags crossed", "ADMIN_KICK & ADMIN_BAN", 0, false, false},
        {"character", "'^n'", 10, false, false},
        {"precedence of & over |", "0 & 4|8", 8, false, false},
        {"unsigned shift", "-1 >>> 28", 15, false, false},
        {"left to right", "100 - 10 - 1", 89, false, false},
        {"levels of precedence", "2 + 3 * 4 << 1 | 1 ^ 3", 30, false, false},
        {"conditional", "1 < 2 == 1 ? 7 : 9", 7, false, false},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        const ExpressionReading reading = ReadIn(FlagLine, test.field);
        REQUIRE(reading.value.has_value());
        CHECK(std::int64_t(*reading.value) == test.value);
        CHECK(reading.outsideCell == test.outsideCell);
        CHECK(reading.onlyJoinedConstants == test.joined);
        CHECK(ReadExpression(test.field).value == reading.value);
    }
}

// Thousands of brackets are read to a bounded depth and give the same verdict each time.
TEST_CASE("deepBracketsStayBounded")
{
    const std::string deep = std::string(5000, '(') + "42" + std::string(5000, ')');
    const ExpressionReading first = ReadIn(HealthLine, deep);
    CHECK(first.problem == ExpressionProblem::TooDeep);
    CHECK(first.verdict == ReadIn(HealthLine, deep).verdict);
    const std::string shallow = std::string(MaxExpressionDepth / 2, '(') + "42" +
                                std::string(MaxExpressionDepth / 2, ')');
    CHECK(ReadIn(HealthLine, shallow).verdict == Verdict::Compiles);
    CHECK(ReadIn(HealthLine, std::string(5000, '-') + "1").verdict == Verdict::CompilesWithWarning);
}
