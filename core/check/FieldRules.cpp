// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/FieldRules.h"

#include "core/CharacterEncoding.h"
#include "core/Messages.h"
#include "core/TextScan.h"
#include "pawn/PawnLexer.h"

namespace brastel::plugin_check {

namespace {

// The messages are English in the code; their Russian is in the catalogue.
constexpr MessageContext Tr("FieldRules");

using pawn::ExpressionProblem;
using pawn::ExpressionReading;
using pawn::LexProblem;

// Compares against four fixed characters, so the answer depends on no locale and a byte of 0x80 or
// above is never blank. NUL is not blank either: a field that holds only a NUL does not count as
// empty.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// ---- string literals ------------------------------------------------------------------------

Problem CaretAtEnd()
{
    // Used when the caret is the text's last byte, where there is no following character that
    // UnknownEscape could show.
    return {Severity::Error, "bad-escape",
            Tr("the text ends in ^: it escapes the closing quote, and the plugin will not compile. Remove "
               "the ^ or "
               "write ^^.")};
}

// Expects at to be the offset of a ^ with at least one byte after it; StringLiteralProblems sends
// a caret at the very end to CaretAtEnd instead.
Problem UnknownEscape(std::string_view text, std::size_t at)
{
    // Takes the length of the whole character after the caret, so that a letter of several bytes
    // is not cut in half in the message: with a two-byte letter the excerpt is three bytes long,
    // caret included.
    const std::size_t length = character_encoding::DecodeOne(text, at + 1).second;
    return {Severity::Error, "bad-escape",
            Tr("%1 is no escape sequence of Pawn, and the plugin will not compile. After ^ may stand \" ^ ' "
               "% n r t a b "
               "e f v, a number or x with hexadecimal digits; the ^ itself is written ^^.",
               {Shown(text.substr(at, 1 + length))})};
}

// ---- code ----------------------------------------------------------------------------------

std::string FlagAdvice()
{
    return Tr("Type a flag, for example ADMIN_LEVEL_H, or several joined by | (a player with any of them "
              "gets in).");
}

std::string NumberAdvice()
{
    return Tr("Type a whole number, for example 100.");
}

// An empty flag or number field, with the advice for it.
Problem EmptyCodeField(const char* code, const std::string& advice)
{
    // The code comes from the caller, because an empty flag and an empty number are reported under
    // different codes; the advice fills the %1 at the end of the message.
    return {Severity::Error, code, Tr("the field is empty, and the plugin will not compile. %1", {advice})};
}

// Gives the clause that FailureReason returns for a lexical failure. It has to read as the middle
// of a sentence, since the callers put the field's text before it and the advice after it.
std::string LexicalReason(const ExpressionReading& reading)
{
    const std::string shown = Shown(reading.where);
    switch (reading.lexProblem) {
    case LexProblem::NumberRunsOn:
        return Tr("%1: a letter, a digit or a point follows the number at once, and Pawn writes no number so",
                  {shown});
    case LexProblem::BadCharacter:
        return Tr("%1: exactly one character must stand between the apostrophes '", {shown});
    case LexProblem::BadEscape:
        return Tr("%1: the string holds a ^ with a sequence that Pawn does not know", {shown});
    case LexProblem::UnclosedString:
        return Tr("the quote \" is not closed");
    case LexProblem::UnclosedComment:
        return Tr("the comment /* is not closed and hides the rest of the plugin");
    case LexProblem::StrayCharacter:
    case LexProblem::None:
        break;
    }
    // Reached for a stray character and for None. The switch has no default label, so a compiler
    // that checks enum switches can point out a LexProblem value added later.
    return Tr("Pawn's expressions have no character %1", {shown});
}

// Why the compiler rejects the field, as the middle of a message.
std::string FailureReason(const ExpressionReading& reading)
{
    const std::string shown = Shown(reading.where);
    switch (reading.problem) {
    case ExpressionProblem::Lexical:
        return LexicalReason(reading);
    case ExpressionProblem::UnknownName:
        return Tr("the compiler knows no name %1 (capital and small letters differ)", {shown});
    case ExpressionProblem::UnaryPlus:
        return Tr("Pawn has no unary plus: write the number without +");
    case ExpressionProblem::NeedsVariable:
        return Tr("%1 changes a variable, and there is none here", {shown});
    case ExpressionProblem::MissingOperand:
        // An empty where leaves no token to name, so the message says that the expression breaks
        // off; otherwise it names the token before which the value is missing.
        return reading.where.empty() ? Tr("the expression breaks off")
                                     : Tr("a value is missing before %1", {shown});
    case ExpressionProblem::MissingOperator:
        return Tr("an operator between two values is missing before %1", {shown});
    case ExpressionProblem::UnbalancedBracket:
        return Tr("the brackets do not match");
    case ExpressionProblem::EndsEarly:
        return Tr("\";\" ends the expression in the middle of the plugin's line");
    case ExpressionProblem::CommentCutsLine:
        return Tr("%1 comments out the end of the plugin's line", {shown});
    case ExpressionProblem::ExtraArgument:
        return Tr("the comma gives the plugin's function an extra argument");
    case ExpressionProblem::StringAsValue:
        return Tr("a string in quotes stands where a number belongs");
    case ExpressionProblem::DivisionByZero:
        return Tr("division by zero");
    default:
        break;
    }
    // The fallback for each problem without a case above, so a new ExpressionProblem still yields
    // a message, though only this general one.
    return Tr("the character %1 is out of place here", {shown});
}

// Why the check doubts a field that compiles.
std::string DoubtReason(const ExpressionReading& reading)
{
    // The fractional case serves access flags only: WholeNumberProblems reports a fraction under
    // its own code before it would ask here.
    switch (reading.problem) {
    case ExpressionProblem::Fractional:
        return Tr("a fractional number: the compiler warns of a tag mismatch, and the value will be wrong");
    case ExpressionProblem::Boolean:
        return Tr("a logical value (true or false): the compiler warns of a tag mismatch");
    case ExpressionProblem::Call:
        return Tr("a call of the function %1: the check does not know what it returns",
                  {Shown(reading.where)});
    case ExpressionProblem::Conditional:
        return Tr("a choice \"?:\": the check does not know what it gives");
    case ExpressionProblem::TooDeep:
        return Tr("brackets nested so deep that the check does not read them");
    case ExpressionProblem::Straddles:
        return Tr("compiles only together with the text of the plugin's line around the field");
    default:
        break;
    }
    return Tr("does not look like an access flag");
}

// Gives at most one problem, the first that applies: empty, then not compiling, then doubtful. The
// order matters, because the later messages quote the text and a reason, which an empty field does
// not have.
std::vector<Problem> AccessFlagProblems(std::string_view text, const ExpressionReading& reading)
{
    if (Trimmed(text).empty())
        return {EmptyCodeField("bad-flag", FlagAdvice())};
    if (reading.verdict == pawn::Verdict::Fails) {
        // A misspelt name gets a code of its own, apart from the other failures, so that the two
        // can be told apart without reading the message.
        const char* code = reading.problem == ExpressionProblem::UnknownName ? "unknown-flag" : "bad-flag";
        return {{Severity::Error, code,
                 Tr("%1: %2, and the plugin will not compile. %3",
                    {Shown(text), FailureReason(reading), FlagAdvice()})}};
    }
    // Compiling without a warning is not enough for a flag: unless the reading consists only of
    // joined constants, the user is asked to make sure who gets in.
    if (reading.verdict == pawn::Verdict::CompilesWithWarning || !reading.onlyJoinedConstants)
        return {{Severity::Warning, "odd-flag",
                 Tr("%1: %2; make sure that the plugin lets the right players in. %3",
                    {Shown(text), DoubtReason(reading), FlagAdvice()})}};
    return {};
}

// Like the flag check, returns only the first problem that applies. The tests run from errors to
// ever milder doubts, and each may rely on the earlier ones having been ruled out.
std::vector<Problem> WholeNumberProblems(FieldRole role, std::string_view text,
                                         const ExpressionReading& reading)
{
    if (Trimmed(text).empty())
        return {EmptyCodeField("bad-number", NumberAdvice())};
    if (reading.verdict == pawn::Verdict::Fails)
        return {{Severity::Error, "bad-number",
                 Tr("%1 is no whole number for Pawn: %2, and the plugin will not compile. %3",
                    {Shown(text), FailureReason(reading), NumberAdvice()})}};
    // Must stand before the general warning test below; otherwise a fraction that compiles with a
    // warning would be reported as odd-number and lose its more precise message.
    if (reading.problem == ExpressionProblem::Fractional)
        return {{Severity::Warning, "fractional-number",
                 Tr("%1 is a fractional number: the plugin compiles, but the game gets a wrong value. %2",
                    {Shown(text), NumberAdvice()})}};
    if (reading.verdict == pawn::Verdict::CompilesWithWarning)
        return {{Severity::Warning, "odd-number",
                 Tr("%1: %2; make sure which number the game gets. %3",
                    {Shown(text), DoubtReason(reading), NumberAdvice()})}};
    if (reading.outsideCell)
        return {{Severity::Warning, "number-too-large",
                 Tr("%1 does not fit into a Pawn cell (-2147483648 to 2147483647), and the game gets another "
                    "value. %2",
                    {Shown(text), NumberAdvice()})}};
    // Needs a value that the reading could work out; without one nothing is said about its sign. A
    // 0 is reported for Health but passes for WholeNumber.
    if (role == FieldRole::Health && reading.value && *reading.value <= 0)
        return {{Severity::Warning, "health-not-positive",
                 Tr("%1 is a health of 0 or less: the player dies at once or the value does nothing. Type a "
                    "number "
                    "above 0, for example 100.",
                    {Shown(text)})}};
    return {};
}

} // namespace

// Reports each of four kinds at most once, in the order of their first appearance: quote, line
// feed, NUL and bad escape. For a"b"^q the quote at 1 is reported, the one at 3 is passed over,
// and the ^q at 4 is reported as an unknown escape, which gives two problems.
std::vector<Problem> StringLiteralProblems(std::string_view text)
{
    std::vector<Problem> problems;
    bool quote = false, lineFeed = false, nul = false, badEscape = false;
    // After a new problem the rest of the text matters only while it holds a byte of one not
    // found yet.
    const auto goOnFrom = [&](std::size_t next) {
        // next may be at most text.size(): substr gives an empty rest there and throws beyond it.
        const std::string_view rest = text.substr(next);
        const auto holds = [&](char c) { return rest.find(c) != std::string_view::npos; };
        // A byte found here only means that the scan must go on. It may turn out to be harmless,
        // such as a quote after a caret, which the scan itself decides.
        const bool more = (!quote && holds('"')) || (!lineFeed && holds('\n')) || (!nul && holds('\0')) ||
                          (!badEscape && holds('^'));
        // Returning the text's size ends the scan. This search runs only after a new problem, so
        // at most four times, and a long text full of quotes is not searched again at each of
        // them.
        return more ? next : text.size();
    };
    ForEachStringSpecial(text, [&](std::size_t at) -> std::size_t {
        const char c = text[at];
        if (c == '^') {
            const pawn::EscapeSequence escape = pawn::ReadEscape(text, at);
            // Jumps over the whole sequence, so the quote in ^" is not taken for a bare one and
            // the second caret of ^^ does not start another escape. Unknown sequences after the
            // first are skipped in the same way.
            if (escape.known || badEscape)
                return escape.end;
            badEscape = true;
            problems.push_back(at + 1 == text.size() ? CaretAtEnd() : UnknownEscape(text, at));
            return goOnFrom(escape.end);
        }
        if (c == '"') {
            if (quote)
                return at + 1;
            quote = true;
            problems.push_back(
                {Severity::Error, "unescaped-quote",
                 Tr("a quote \" ends the string in the plugin, and it will not compile. Write ^\" "
                    "for \" (Pawn's escape character is ^, not \\).")});
        } else if (c == '\n') {
            if (lineFeed)
                return at + 1;
            lineFeed = true;
            problems.push_back(
                {Severity::Error, "line-feed",
                 Tr("a line break inside the text keeps the plugin from compiling. Remove it; ^n "
                    "gives a new line in the game.")});
        } else {
            // The remaining special character is NUL; a new kind of special character would need
            // its own branch before this one.
            if (nul)
                return at + 1;
            nul = true;
            problems.push_back(
                {Severity::Error, "nul",
                 Tr("a NUL character inside the text keeps the plugin from compiling. Remove it.")});
        }
        return goOnFrom(at + 1);
    });
    return problems;
}

// The reading must be that of this same text, since the messages quote the text and take their
// reason from the reading. Roles other than the three code roles give no problems here.
std::vector<Problem> CodeFieldProblems(FieldRole role, std::string_view text,
                                       const ExpressionReading& reading)
{
    if (role == FieldRole::AccessFlag)
        return AccessFlagProblems(text, reading);
    if (role == FieldRole::WholeNumber || role == FieldRole::Health)
        return WholeNumberProblems(role, text, reading);
    return {};
}

std::string Shown(std::string_view text)
{
    // The limit counts characters, not bytes: 40 two-byte letters are 80 bytes and are still shown
    // in full.
    constexpr std::size_t MaxCharacters = 40;
    std::string shown;
    std::size_t offset = 0;
    for (std::size_t characters = 0; offset < text.size() && characters < MaxCharacters; ++characters) {
        const auto [character, length] = character_encoding::DecodeOne(text, offset);
        // Control characters are replaced so that a line break or a tab in the user's text cannot
        // break up the message.
        if (character < 0x20 || character == 0x7F)
            shown += "·";
        else
            shown.append(text.substr(offset, length));
        offset += length;
    }
    // Only text left over gets the ellipsis: 40 characters are shown without it, 41 as the first
    // 40 followed by it.
    if (offset < text.size())
        shown += "…";
    // The quotes are part of a translatable message, which lets each language use its own marks.
    return Tr("\"%1\"", {shown});
}

std::string Bytes(std::size_t count)
{
    // The two English forms are parted by the bar, and the count picks one: 1 gives "1 byte", 3
    // gives "3 bytes".
    return Tr.Counted("%1 byte|%1 bytes", count);
}

// Returns a view into the caller's text without copying, so it is valid only as long as that text.
// Text of nothing but blanks comes back empty, which is how the checks above recognise an empty
// field.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace brastel::plugin_check
