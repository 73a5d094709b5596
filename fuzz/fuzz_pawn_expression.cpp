// SPDX-License-Identifier: GPL-3.0-or-later
// The Pawn reader on any field text, in each line the plugins write a code field into and in a
// string literal, with the names of AMX Mod X 1.10 or 1.8.2: tokens cover the text exactly, a
// reading never crashes nor recurses without bound (brackets nested past the reader's depth bound
// and macros included), and the same text gets the same reading twice.
// Brackets thousands deep, past what the stack would hold without the bound, are
// tst_pawn_rules' deepBracketsStayBounded: here they would only lex six thousand brackets in
// every pass and slow each run down a hundredfold.

#include "fuzz/FuzzCheck.h"
#include "pawn/IncludeTables.h"
#include "pawn/PawnExpression.h"
#include "pawn/PawnLexer.h"
#include "pawn/PawnSource.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace {

using namespace brastel::pawn;
using brastel_fuzz::Require;

struct LineAround {
    const char* before;
    const char* after;
};
constexpr std::array<LineAround, 5> Lines = {{
    {"if(get_user_flags(id) & ", ")\r\n{\r\n"},
    {"if(get_user_flags(id) & (", "))\r\n{\r\n"},
    {"set_user_health ( i, ", ");\r\n}\r\n"},
    {"set_user_armor(Players[i],", ")\r\n}\r\n"},
    {"#define PLUGIN \"", "\"\r\nmenu_additem(i_Menu, \"\\w\", \"1\", 0)\r\n"},
}};

// The names of a plugin that includes amxmodx, cstrike and fun, with a few variables of its own.
class FuzzScope final : public Scope {
public:
    explicit FuzzScope(std::string_view version) : table_(IncludeSymbols::ForVersion(version))
    {
        const std::string includes[] = {"amxmodx", "cstrike", "fun"};
        files_ = table_->FilesReached(includes);
        rules_.joinsStrings = version != "1.8.2";
        rules_.tagofTagCrashes = version == "1.8.2";
        for (const char* name : {"i", "id"})
            own_[name].kind = SymbolKind::Variable;
        Symbol& players = own_["Players"];
        players.kind = SymbolKind::Variable;
        players.dimensions = 1;
        players.sizes[0] = 32;
    }
    const Symbol* Find(std::string_view name) const override
    {
        const auto own = own_.find(std::string(name));
        if (own != own_.end())
            return &own->second;
        if (const Symbol* symbol = table_->Find(name, files_))
            return symbol;
        return CompilerConstant(name, table_->VersionNumber());
    }
    const Macro* FindMacro(std::string_view name) const override { return table_->FindMacro(name, files_); }
    const CompilerRules& Rules() const override { return rules_; }

private:
    const IncludeSymbols* table_;
    std::vector<bool> files_;
    std::map<std::string, Symbol> own_;
    CompilerRules rules_;
};

void CheckTokensCover(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const Token token = ReadToken(text, at);
        Require(token.offset == at && token.length > 0,
                "each token starts where the last ended and is not empty");
        Require(token.End() <= text.size(), "a token ends inside the text");
        Require((token.kind == TokenKind::Bad) == (token.problem != LexProblem::None),
                "a bad token says why");
        at = token.End();
    }
}

bool SameString(const StringReading& a, const StringReading& b)
{
    return a.compiles == b.compiles && a.joined == b.joined && a.continued == b.continued &&
           a.fieldText == b.fieldText;
}

bool Same(const ExpressionReading& a, const ExpressionReading& b)
{
    return a.verdict == b.verdict && a.problem == b.problem && a.lexProblem == b.lexProblem &&
           a.where == b.where && a.value == b.value && a.outsideCell == b.outsideCell &&
           a.onlyJoinedConstants == b.onlyJoinedConstants;
}

void CheckReading(const ExpressionReading& reading, std::string_view text)
{
    const bool failure = reading.problem != ExpressionProblem::None &&
                         reading.problem < ExpressionProblem::Fractional;
    Require((reading.verdict == Verdict::Fails) == failure,
            "a failure names a failing problem, and only a failure");
    Require(reading.where.size() <= text.size() + 64, "the problem's text is a token of what was read");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzScope newer("1.10");
    static const FuzzScope older("1.8.2");
    FuzzedDataProvider in(data, size);
    const LineAround& line = Lines[in.ConsumeIntegralInRange<std::size_t>(0, Lines.size() - 1)];
    const FuzzScope& scope = in.ConsumeBool() ? newer : older;
    const std::size_t nesting = in.ConsumeIntegralInRange<std::size_t>(0, 3) == 0 ? 2 * MaxExpressionDepth
                                                                                  : 0;
    const std::string field = std::string(nesting, '(') + in.ConsumeRemainingBytesAsString() +
                              std::string(nesting, ')');

    CheckTokensCover(field);
    const std::string text = line.before + field + line.after;
    const std::size_t begin = std::string_view(line.before).size();
    const std::size_t end = begin + field.size();
    const SourceReading lines = ReadSourceLines(text, begin, end);
    Require(lines.text.empty() || lines.text.back() == '\n', "a reading ends its last line");

    if (line.before[0] == '#') {
        // A text between the quotes of a "#define".
        const StringReading first = ReadStringInPlace(text, begin - 1, end, begin, end, scope);
        Require(!first.compiles || first.fieldText.size() <= 2 * field.size() + 32,
                "the field's part of the string comes from the field");
        Require(SameString(first, ReadStringInPlace(text, begin - 1, end, begin, end, scope)),
                "the same string reads the same twice");
        return 0;
    }
    const ExpressionReading first = ReadFieldInPlace(text, begin, end, scope);
    CheckReading(first, text);
    Require(Same(first, ReadFieldInPlace(text, begin, end, scope)), "the same line reads the same twice");

    const ExpressionReading alone = ReadExpression(field, scope);
    CheckReading(alone, field);
    Require(Same(alone, ReadExpression(field, scope)), "the same text reads the same twice");
    return 0;
}
