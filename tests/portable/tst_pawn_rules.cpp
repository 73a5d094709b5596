// SPDX-License-Identifier: GPL-3.0-or-later
// Pawn's tokens, lines and expressions on their own: tables of forms with what the AMX Mod X
// compiler makes of them, each read in the line that a plugin writes around it, with the names
// of a plugin that includes amxmodx, cstrike, fun and hamsandwich. Which forms compile in each
// kind's own plugin, held to the real compilers, is tst_compiler_forms.

#include "pawn/IncludeTables.h"
#include "pawn/PawnExpression.h"
#include "pawn/PawnLexer.h"
#include "pawn/PawnSource.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using namespace brastel::pawn;

namespace {

// The names of a plugin: what its include files declare in a version, and its own variables.
class TestScope final : public Scope {
public:
    // The version picks both the symbol table and the compiler's rules; the include list limits
    // which of that table's names are visible. The default list has no amxmisc, so is_user_admin
    // is unknown unless a case asks for it.
    explicit TestScope(std::string_view version = "1.10",
                       std::vector<std::string> includes = {"amxmodx", "cstrike", "fun", "hamsandwich"})
        : table_(IncludeSymbols::ForVersion(version))
    {
        // ForVersion gives a pointer, and REQUIRE ends the test case when it is null, before the
        // next line uses it.
        REQUIRE(table_);
        // Found once for the whole list and then passed to each lookup, so a name declared in a
        // file that the includes do not reach stays unknown.
        files_ = table_->FilesReached(includes);
        // Only two rules differ by version: 1.8.2 does not join "a" + "b" into one string, and it
        // is the one that crashes on tagof(Tag:).
        rules_.joinsStrings = version != "1.8.2";
        rules_.tagofTagCrashes = version == "1.8.2";
        // These are the names that the surrounding lines and the forms rely on: i in the health
        // and armour lines, id in the flag line. Without them the line itself would fail, whatever
        // the field holds.
        Variable("i");
        Variable("id");
        Variable("playerCount");
        Variable("Players", 32);
    }

    // A size of 0 means a single cell; anything above it makes an array of one dimension. Players
    // has 32 cells, so Players[31] is its last element and Players[32] must fail.
    void Variable(const std::string& name, std::int64_t size = 0)
    {
        Symbol& symbol = own_[name];
        symbol.kind = SymbolKind::Variable;
        symbol.dimensions = size > 0 ? 1 : 0;
        symbol.sizes[0] = size;
    }

    // Looks in the plugin's own variables first, then in the include files, and last among the
    // compiler's constants for this version. An own variable therefore hides an included name.
    // Pointers into own_ stay valid when more variables are added, since a map does not move its
    // entries.
    const Symbol* Find(std::string_view name) const override
    {
        const auto own = own_.find(std::string(name));
        if (own != own_.end())
            return &own->second;
        if (const Symbol* symbol = table_->Find(name, files_))
            return symbol;
        return CompilerConstant(name, table_->VersionNumber());
    }
    // Macros come from the include files alone; the scope has none of its own.
    const Macro* FindMacro(std::string_view name) const override { return table_->FindMacro(name, files_); }
    const CompilerRules& Rules() const override { return rules_; }

private:
    // The table is not owned here, so it has to outlive the scope.
    const IncludeSymbols* table_;
    std::vector<bool> files_;
    std::map<std::string, Symbol> own_;
    CompilerRules rules_;
};

// The generated lines that hold a field written as code, before and after the field.
struct LineAround {
    const char* before;
    const char* after;
};
// The closing text matters as much as the opening: a field can close the bracket itself, comment
// out the rest of the line or run on into the lines below, and the verdict depends on what it
// meets there.
constexpr LineAround HealthLine{"set_user_health ( i, ", ");\r\n}\r\n"};
// Unlike the health line, this one has an array element before the field and no semicolon at the
// end. The same forms must get the same verdicts in both.
constexpr LineAround ArmourLine{"set_user_armor(Players[i],", ")\r\n}\r\n"};
// The field stands inside two brackets, so a field with one ")" too many or too few unbalances the
// whole condition.
constexpr LineAround FlagLine{"if(get_user_flags(id) & (", "))\r\n{\r\n"};

// Builds the line and tells the reader where the field lies, from begin up to but not including
// the end. For "42" in the health line the field is 21 to 23, because 21 characters stand before
// it.
ExpressionReading ReadIn(const LineAround& line, const std::string& field, const Scope& scope)
{
    const std::string text = std::string(line.before) + field + line.after;
    const std::size_t begin = std::string_view(line.before).size();
    return ReadFieldInPlace(text, begin, begin + field.size(), scope);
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
    // Reached only by a value that is none of the three verdicts; the switch has no default.
    return "?";
}

// A text for a case's name: line feeds as ¶.
std::string Visible(std::string_view text)
{
    std::string shown;
    for (const char c : text)
        shown += c == '\n' ? std::string("¶") : std::string(1, c);
    return shown;
}

} // namespace

TEST_CASE("tokens")
{
    // The length says where the token stops, so most texts carry something after it. "42." is a
    // number of length 2, as a dot without a digit after it is not taken, while "42e0" is bad over
    // its whole length. "'\'" is a complete character because the escape sign is "^", not the
    // backslash.
    const struct {
        const char* text;
        TokenKind kind;
        int length;
    } cases[] = {
        {"42)", TokenKind::Number, 2},         {"4_2 ", TokenKind::Number, 3},
        {"42_,", TokenKind::Number, 3},        {"0x2A_", TokenKind::Number, 5},
        {"0x", TokenKind::Number, 2},          {"0b", TokenKind::Number, 2},
        {"0b1012", TokenKind::Bad, 6},         {"0x1G", TokenKind::Bad, 4},
        {"100a", TokenKind::Bad, 4},           {"42e0", TokenKind::Bad, 4},
        {"0XfF", TokenKind::Bad, 4},           {"4.2e1", TokenKind::Rational, 5},
        {"4.2e-1)", TokenKind::Rational, 6},   {"42.", TokenKind::Number, 2},
        {"4.2e", TokenKind::Bad, 4},           {"_42", TokenKind::Name, 3},
        {"@a1 b", TokenKind::Name, 3},         {"'a'", TokenKind::Character, 3},
        {"'^n'", TokenKind::Character, 4},     {"'^''", TokenKind::Character, 4},
        {"''')", TokenKind::Character, 3},     {"'\\'", TokenKind::Character, 3},
        {"'ab'", TokenKind::Bad, 4},           {"'')", TokenKind::Bad, 2},
        {"\"a^\"b\"", TokenKind::String, 6},   {"\"a^q\"", TokenKind::Bad, 5},
        {"\"ab", TokenKind::Bad, 3},           {"// x\n1", TokenKind::Comment, 4},
        {"/* x */1", TokenKind::Comment, 7},   {"/* x", TokenKind::Bad, 4},
        {">>>=1", TokenKind::Symbol, 4},       {">>>1", TokenKind::Symbol, 3},
        {"--42", TokenKind::Symbol, 2},        {"#", TokenKind::Bad, 1},
        {" \t\n\a\x01x", TokenKind::Blank, 5},
    };
    for (const auto& c : cases) {
        const std::string name = Visible(c.text);
        INFO(name);
        const Token token = ReadToken(c.text, 0);
        CHECK(token.kind == c.kind);
        CHECK(int(token.length) == c.length);
    }
    // Three apostrophes are one character constant, the apostrophe itself, with no "^" needed.
    CHECK(ValueOfCharacter("'''") == '\'');
}

TEST_CASE("escapes")
{
    // The end is the offset just after the sequence. In "^12;3" the ";" closes the number and
    // belongs to it, so the end is 4 and the 3 is ordinary text. "^x" without digits is a known
    // escape of value 0. "^4294967297" is 1 above 2 to the 32nd and wraps to 1.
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
        {"^\xD0\xAF", 3, false, 0},   {"^\a", 2, false, 0},
    };
    for (const auto& c : cases) {
        INFO(c.text);
        const EscapeSequence escape = ReadEscape(c.text, 0);
        CHECK(int(escape.end) == c.end);
        CHECK(escape.known == c.known);
        // An unknown escape has no value worth comparing; the 0 in those rows only fills the
        // column.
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
    // The text is what stands between the quotes. In "^x141^321" both escapes give 321, whose low
    // byte is 65, hence "AA". "^x100;" gives 256, whose low byte is 0, so the text ends there
    // although the cell itself is not 0.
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
        // No value means that the literal does not compile. This differs from an empty text, so
        // the presence is checked before the bytes.
        CHECK(stored.has_value() == test.compiles);
        if (stored)
            CHECK(*stored == test.bytes);
    }
}

// Lines as the compiler reads them: a "\" at the end joins the next line without the blanks
// around the join; comments become blanks, a "//" before a join is error 049; the comment search
// skips strings from quote to quote, taking a quote after "^" for part of the string.
TEST_CASE("sourceLines")
{
    // A join leaves one \a in the text: the backslash, the blanks after it, the line break and the
    // next line's indent all go, but the blank before the backslash stays. A block comment is
    // blanked character by character and keeps its line feed, whereas a line comment is cut off up
    // to the line break.
    const struct {
        const char* name;
        std::string source;
        std::string text;
        bool badContinuation;
    } cases[] = {
        {"a line", "a = 1\r\n", "a = 1\r\n", false},
        {"a join", "a = 1 \\  \r\n   + 2\r\n", "a = 1 \a+ 2\r\n", false},
        {"a join inside a string", "\"ab\\\n  cd\"\n", "\"ab\acd\"\n", false},
        {"two joins", "1\\\n\\\n2\n", "1\a\a2\n", false},
        {"a backslash that is no join", "a\\ b\n", "a\\ b\n", false},
        {"a line comment", "a // b\nc\n", "a \nc\n", false},
        {"a block comment over lines", "a /* b\nc */ d\n", "a     \n     d\n", false},
        {"a comment marker in a string", "\"a // b\" // c\n", "\"a // b\" \n", false},
        {"a quote after ^ goes on", "\"a^^\" // b\n", "\"a^^\" // b\n", false},
        {"a join after a line comment", "a // b \\\nc\n", "a \n", true},
        {"a join at the very end", "a \\\n", "a \a\n", true},
    };
    for (const auto& c : cases) {
        INFO(c.name);
        const SourceReading reading = ReadSourceLines(c.source, 0, c.source.size());
        CHECK(Visible(reading.text) == Visible(c.text));
        // The position of a bad continuation is npos when there is none, so the table only needs
        // to say whether one was found.
        CHECK((reading.badContinuation != std::string_view::npos) == c.badContinuation);
    }
    // Offsets map back across joins: the "2" after two joins stands at source offset 6.
    const std::string joined = "1\\\n\\\n2\n";
    // Each join takes two characters in the source, the backslash and the line feed, but a single
    // \a in the text read. Index 3 of the text therefore has to map to index 5 of the source.
    const SourceReading reading = ReadSourceLines(joined, 0, joined.size());
    CHECK(reading.SourceOffset(reading.text.find('2')) == joined.find('2'));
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
    // The lambda keeps a reference to the caller's list and must not outlive it. The parameter
    // type is spelled out because a braced list cannot be deduced for an auto parameter.
    return [&forms](const std::initializer_list<const char*>& fields, Verdict verdict) {
        for (const char* field : fields)
            forms.push_back({field, verdict});
    };
}

void CompareVerdicts(const std::vector<Form>& forms, const LineAround& line, const Scope& scope)
{
    for (const Form& form : forms) {
        // Names the case by its expected verdict and the field, with line feeds made visible,
        // since some fields differ only by one.
        const std::string name = std::string(VerdictName(form.verdict)) + " «" + Visible(form.field) + "»";
        INFO(name);
        const ExpressionReading reading = ReadIn(line, form.field, scope);
        CHECK_MESSAGE(reading.verdict == form.verdict, VerdictName(reading.verdict));
    }
}

std::vector<Form> WholeNumbersData()
{
    std::vector<Form> forms;
    const auto addForms = FormAdder(forms);
    // "_:CS_TEAM_T" is here while the bare name is among the warnings, because "_:" takes the tag
    // off. "42 // x\n" compiles since its own line feed ends the comment before the closing
    // bracket of the line. "charsmax (Players)" may have a blank before the bracket.
    addForms({"42",
              "-42",
              "- 42",
              "4_2",
              "42_",
              "1__0",
              "0b101010",
              "0b",
              "0x2A",
              "0x",
              "0x_",
              "0x2A_",
              "21*2",
              "42 % 5",
              "1<<5",
              "(42)",
              "~42",
              " 42\t",
              "cellmax",
              "'a'",
              "42 /* x */",
              "42 // x\n",
              "EOS",
              "cellbits",
              "charmax",
              "__LINE__",
              "HAM_SUPERCEDE",
              "'''",
              "i",
              "i++",
              "--i",
              "Players[i]",
              "Players[0]++",
              "sizeof Players",
              "sizeof(Players)",
              "charsmax(Players)",
              "charsmax (Players)",
              "defined Players",
              "defined Foo",
              "tagof(i)",
              "2 char",
              "i char",
              "_:CS_TEAM_T",
              "42 \\\n",
              "(100\n)",
              "42 +\n 1",
              "i = 5"},
             Verdict::Compiles);
    // Some of these close the call themselves and open a bracket for the rest of the line: "42) +
    // (1" gives set_user_health ( i, 42) + (1); which still balances. Others give a value with a
    // tag where a plain number belongs, such as Float:1 or true.
    addForms({"42.0", "4.2", "4.2e1", "!42", "true", "random_num(1, 100)", "1 ? 2 : 3", "42) + (1",
              "CS_TEAM_T", "Float:1", "Foo:1", "get_user_gravity(i)", "is_user_alive(i)", "100); (0",
              "100), (0", "100); return; (0"},
             Verdict::CompilesWithWarning);
    // Several break the line and not the expression: "42//" comments out the closing bracket, and
    // "42)" leaves one too many. "--42" is read as the operator "--", which needs a variable,
    // while "- 42" is a number. Pawn has no unary plus. 0x80000000 is the smallest cell, and
    // dividing it by -1 gives a number that no cell can hold.
    addForms({"+42",
              "42.",
              "42e0",
              "1e3",
              "_42",
              "42,",
              "4 2",
              "--42",
              "42//",
              "42-",
              "100a",
              "0x1G",
              "",
              "42;",
              "(42",
              "42)",
              "\"42\"",
              "42 /*",
              "Health",
              "1/0",
              "42 % 0",
              "'ab'",
              "''",
              "0XfF",
              "42, 5",
              "Players",
              "Players[32]",
              "Players[-1]",
              "i[0]",
              "Players++",
              "cellmax++",
              "5++",
              "Players(1)",
              "set_user_health",
              "get_user_name(i)",
              "get_user_health(i, 5)",
              "get_players(Players, 5)",
              "get_players(Players[0], playerCount)",
              "plugin_precache()",
              "sizeof Foo",
              "sizeof CS_TEAM_T",
              "sizeof set_user_health",
              "sizeof Players[0]",
              "defined 5",
              "charsmax Players",
              "Float :1",
              "0x80000000 / -1",
              "0x80000000 % -1",
              "1 ? ADMIN_KICK : \"x\"",
              "\"a\" + 1",
              "42 // x \\\n",
              "100); // x \\\n(0",
              "42 \\ // x\n"},
             Verdict::Fails);
    return forms;
}

} // namespace

TEST_CASE("wholeNumbers")
{
    const TestScope scope;
    CompareVerdicts(WholeNumbersData(), HealthLine, scope);
    // Runs the same table again in the line without a semicolon, so that no verdict depends on one
    // particular line.
    CompareVerdicts(WholeNumbersData(), ArmourLine, scope);
}

namespace {

std::vector<Form> AccessFlagsData()
{
    std::vector<Form> forms;
    const auto addForms = FormAdder(forms);
    // "^" between two constants is the exclusive or, not the start of an escape; escapes exist
    // only inside quotes.
    addForms({"ADMIN_KICK|ADMIN_BAN", "ADMIN_LEVEL_H", "(ADMIN_CFG|ADMIN_RCON)", "0x2_0", "1 << 19",
              "-ADMIN_CFG", "'a'", "cellmin", "ADMIN_CFG >>> 1", "ADMIN_CFG^ADMIN_RCON"},
             Verdict::Compiles);
    addForms({"!ADMIN_CFG", "ADMIN_CFG == 8", "8.0", "false", "ADMIN_CFG ? 1 : 0", "ADMIN_CFG&&1",
              "get_user_flags(id)", "get_user_flags(id) & 0", "read_flags(\"t\")"},
             Verdict::CompilesWithWarning);
    // "ADMIN_CFG //" takes the closing brackets of the condition with it. is_user_admin fails
    // because the default includes lack amxmisc, and "adminCfg" because Pawn's names are
    // case-sensitive.
    addForms({"ADMIN_KICK ADMIN_BAN", "ADMIN_LEVEL_H|", "+ADMIN_CFG", "ADMIN_CFG;", "ADMIN_CFG,",
              "ADMIN_CFG //", "adminCfg", "ADMIN_CFG)", "((ADMIN_CFG)", "\"a\"", "ADMIN_CFG = 1", "ADMIN_FOO",
              "is_user_admin(id)", "AMXX_VERSION_STR"},
             Verdict::Fails);
    return forms;
}

} // namespace

TEST_CASE("accessFlags")
{
    // The temporary scope lives until the whole call ends, so passing it by reference is enough.
    CompareVerdicts(AccessFlagsData(), FlagLine, TestScope());
}

// Names come from the version's include files: 1.8.2 has no MAX_PLAYERS and no __LINE__, and
// crashes on tagof(Tag:); a plugin without amxmisc or cstrike knows none of their names.
TEST_CASE("namesOfTheVersionAndTheIncludes")
{
    const struct {
        const char* field;
        const char* version;
        std::vector<std::string> includes;
        Verdict verdict;
    } cases[] = {
        {"MAX_PLAYERS", "1.10", {"amxmodx", "fun"}, Verdict::Compiles},
        {"MAX_PLAYERS", "1.8.2", {"amxmodx", "fun"}, Verdict::Fails},
        {"__LINE__", "1.8.2", {"amxmodx", "fun"}, Verdict::Fails},
        {"tagof(Float:)", "1.10", {"amxmodx", "fun"}, Verdict::Compiles},
        {"tagof(Float:)", "1.8.2", {"amxmodx", "fun"}, Verdict::Fails},
        {"tagof(i)", "1.8.2", {"amxmodx", "fun"}, Verdict::Compiles},
        {"is_user_admin(i)", "1.10", {"amxmodx", "fun"}, Verdict::Fails},
        {"is_user_admin(i)", "1.10", {"amxmodx", "fun", "amxmisc"}, Verdict::CompilesWithWarning},
        {"cs_get_user_money(i)", "1.8.2", {"amxmodx", "fun"}, Verdict::Fails},
        {"cs_get_user_money(i)", "1.8.2", {"amxmodx", "fun", "cstrike"}, Verdict::CompilesWithWarning},
        {"HAM_SUPERCEDE", "1.8.2", {"amxmodx", "fun", "hamsandwich"}, Verdict::Compiles},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.field) + " in " + c.version;
        INFO(name);
        // A new scope for each row, as both the version and the includes change what is known.
        const TestScope scope(c.version, c.includes);
        // Compares the names of the verdicts so that a failure prints words. One side has to be a
        // std::string; two char pointers would be compared by address.
        CHECK(VerdictName(ReadIn(HealthLine, c.field, scope).verdict) == std::string(VerdictName(c.verdict)));
    }
}

// The value a field gives, where the check warns about it, and the problem a failure names.
TEST_CASE("valuesOfConstantFields")
{
    struct Case {
        const char* name;
        std::string field;
        std::int64_t value;
        // Set when the exact result does not fit in 32 bits; the value is then what is left after
        // wrapping, as 65536*65536 leaves 0.
        bool outsideCell;
        // True for a lone number or named constant and for constants put together with "|" or "+";
        // false once "&", a minus sign, a product or sizeof takes part.
        bool joined;
    };
    // Expected values follow Pawn, not C++. -5 / 2 rounds down to -3, which leaves a remainder of
    // 1. "3 < 2 < 5" means 3 < 2 and 2 < 5, so it is 0, where C++ would give 1. In "2 + 3 * 4 << 1
    // | 1 ^ 3" the left side is 14 << 1 = 28, the right side is 1 ^ 3 = 2, and together they make
    // 30.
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
        {"apostrophe", "'''", 39, false, false},
        {"precedence of & over |", "0 & 4|8", 8, false, false},
        {"unsigned shift", "-1 >>> 28", 15, false, false},
        {"left to right", "100 - 10 - 1", 89, false, false},
        {"levels of precedence", "2 + 3 * 4 << 1 | 1 ^ 3", 30, false, false},
        {"conditional", "1 < 2 == 1 ? 7 : 9", 7, false, false},
        {"chained comparison", "3 < 2 < 5", 0, false, false},
        {"division rounds down", "-5 / 2", -3, false, false},
        {"remainder takes the divisor's sign", "-5 % 2", 1, false, false},
        {"remainder of a negative divisor", "5 % -2", -1, false, false},
        {"size of an array", "sizeof Players", 32, false, false},
        {"charsmax is one less", "charsmax(Players)", 31, false, false},
        {"a known name is defined", "defined Players", 1, false, false},
        {"an unknown name is not", "defined(Foo)", 0, false, false},
        {"cells of packed characters", "5 char", 2, false, false},
        {"a tag's number", "tagof(_:)", -2147483647 - 1, false, false},
        {"a macro from an include", "ADMIN_LEVEL_H", 1 << 19, false, true},
    };
    const TestScope scope;
    for (const Case& test : cases) {
        INFO(test.name);
        const ExpressionReading reading = ReadIn(FlagLine, test.field, scope);
        // Ends the test case when there is no value, because the next line reads it.
        REQUIRE(reading.value.has_value());
        CHECK(std::int64_t(*reading.value) == test.value);
        CHECK(reading.outsideCell == test.outsideCell);
        CHECK(reading.onlyJoinedConstants == test.joined);
        // The field read on its own must give the same value as in its line, so the two ways of
        // reading cannot drift apart.
        CHECK(ReadExpression(test.field, scope).value == reading.value);
    }
}

// A string literal that holds a field, read where it stands: from 1.9 on "a" + "b" is one string
// (also across a line break, with a macro's string between), a "\" at a line's end continues the
// text in both versions; anything else that a quote starts breaks the plugin's line.
TEST_CASE("stringsInPlace")
{
    struct Case {
        std::string field;
        const char* version;
        bool compiles;
        bool joined;
        bool continued;
        std::string fieldText;
    };
    // The field brings its own quotes: a" + "b closes the literal that the line opened and starts
    // another, which the line then closes. Its text is the parts without the seam, "ab", and
    // escapes stay as typed, so ^" is still two characters there. A blank in place of the "+" does
    // not join.
    const Case cases[] = {
        {"plain", "1.10", true, false, false, "plain"},
        {"a\" + \"b", "1.10", true, true, false, "ab"},
        {"a\" + \"b", "1.8.2", false, false, false, ""},
        {"a\" + \"b\" + \"c", "1.10", true, true, false, "abc"},
        {"a\" +\n\"b", "1.10", true, true, false, "ab"},
        {"a\" // x\n + \"b", "1.10", true, true, false, "ab"},
        {"a\" + __DATE__ + \"b", "1.10", true, true, false, "aMM/DD/YYYYb"},
        {"a\" + ADMIN_KICK + \"b", "1.10", false, false, false, ""},
        {"a\" \"b", "1.10", false, false, false, ""},
        {"a\", \"b", "1.10", false, false, false, ""},
        {"a\\\n   b", "1.10", true, false, true, "ab"},
        {"a\\  \n\tb", "1.8.2", true, false, true, "ab"},
        {"a^\\\nb", "1.10", false, false, false, ""},
        {"a\\ // x\nb", "1.10", false, false, false, ""},
        {"a\" + \"^\"b", "1.10", true, true, false, "a^\"b"},
        {"a\" + \"^qb", "1.10", false, false, false, ""},
    };
    const std::string before = "menu_additem(i_Menu, \"\\w";
    const std::string after = "[On]\", \"1\", 0)\r\n";
    for (const Case& c : cases) {
        const std::string name = Visible(c.field) + " in " + c.version;
        INFO(name);
        const std::string line = before + c.field + after;
        // The first quote of the line opens the literal, here at offset 21; the field begins only
        // at 24, after the "\w" that the plugin puts in front.
        const std::size_t open = before.find('"');
        // Counted from the text after the field, since a field may hold quotes of its own and a
        // search from the left would stop at one of them. For "plain" the field ends at 29, and
        // the closing quote is at 33, behind "[On]".
        const std::size_t close = line.size() - after.size() + after.find('"');
        const StringReading reading = ReadStringInPlace(line, open, close, before.size(),
                                                        before.size() + c.field.size(), TestScope(c.version));
        CHECK(reading.compiles == c.compiles);
        // A row that must not compile has no meaningful values in its other columns.
        if (!c.compiles)
            continue;
        CHECK(reading.joined == c.joined);
        CHECK(reading.continued == c.continued);
        CHECK(reading.fieldText == c.fieldText);
    }
    // A "#define" line ends with its quote: a comment of the field that swallows it leaves a
    // whole string.
    const std::string define = "#define PLUGIN \"a\" // x\"\r\n";
    // Here the field runs from the a up to the last quote, so it holds a quote of its own and a
    // comment. It closes the literal early, and the line's own closing quote falls into the
    // comment.
    CHECK(ReadStringInPlace(define, define.find('"'), define.rfind('"'), define.find('a'), define.rfind('"'),
                            TestScope("1.8.2"))
              .compiles);
}

// Thousands of brackets are read to a bounded depth and give the same verdict each time.
TEST_CASE("deepBracketsStayBounded")
{
    const TestScope scope;
    // 5000 brackets on each side are balanced and would be a correct expression; the depth limit
    // alone stops the reading.
    const std::string deep = std::string(5000, '(') + "42" + std::string(5000, ')');
    const ExpressionReading first = ReadIn(HealthLine, deep, scope);
    CHECK(first.problem == ExpressionProblem::TooDeep);
    CHECK(first.verdict == ReadIn(HealthLine, deep, scope).verdict);
    // Half of the permitted depth must still be read in full, so a lower limit in practice would
    // fail here.
    const std::string shallow = std::string(MaxExpressionDepth / 2, '(') + "42" +
                                std::string(MaxExpressionDepth / 2, ')');
    CHECK(ReadIn(HealthLine, shallow, scope).verdict == Verdict::Compiles);
    // A long run of signs before a number must also end in a fixed verdict. It is a warning,
    // although the short "--42" fails in the table of whole numbers.
    CHECK(ReadIn(HealthLine, std::string(5000, '-') + "1", scope).verdict == Verdict::CompilesWithWarning);
}
