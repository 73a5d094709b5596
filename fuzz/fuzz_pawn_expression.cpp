// SPDX-License-Identifier: GPL-3.0-or-later
// The Pawn reader on any field text, in each line the plugins write a code field into: tokens
// cover the text exactly, a reading never crashes nor recurses without bound (brackets nested
// past the reader's depth bound included), and the same text gets the same reading twice.
// Brackets thousands deep, past what the stack would hold without the bound, are
// tst_pawn_rules' deepBracketsStayBounded: here they would only lex six thousand brackets in
// every pass and slow each run down a hundredfold.

#include "fuzz/FuzzCheck.h"
#include "pawn/PawnExpression.h"
#include "pawn/PawnLexer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using namespace brastel::pawn;
using brastel_fuzz::Require;

struct LineAround {
    const char* before;
    const char* after;
};
constexpr std::array<LineAround, 4> Lines = {{
    {"if(get_user_flags(id) & ", ")"},
    {"if(get_user_flags(id) & (", "))"},
    {"set_user_health ( i, ", ");"},
    {"set_user_armor(Players[i],", ")"},
}};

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
    Require(reading.where.empty() ||
                (reading.where.data() >= text.data() &&
                 reading.where.data() + reading.where.size() <= text.data() + text.size()),
            "the problem's text is part of what was read");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const LineAround& line = Lines[in.ConsumeIntegralInRange<std::size_t>(0, Lines.size() - 1)];
    const std::size_t nesting = in.ConsumeIntegralInRange<std::size_t>(0, 3) == 0 ? 2 * MaxExpressionDepth
                                                                                  : 0;
    const std::string field = std::string(nesting, '(') + in.ConsumeRemainingBytesAsString() +
                              std::string(nesting, ')');

    CheckTokensCover(field);
    const std::string text = line.before + field + line.after;
    const std::size_t begin = std::string_view(line.before).size();
    const ExpressionReading first = ReadFieldInLine(text, begin, begin + field.size());
    CheckReading(first, text);
    Require(Same(first, ReadFieldInLine(text, begin, begin + field.size())),
            "the same line reads the same twice");

    const ExpressionReading alone = ReadExpression(field);
    CheckReading(alone, field);
    Require(Same(alone, ReadExpression(field)), "the same text reads the same twice");
    return 0;
}
