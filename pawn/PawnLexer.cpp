// SPDX-License-Identifier: GPL-3.0-or-later
#include "pawn/PawnLexer.h"

#include <algorithm>
#include <array>

namespace brastel::pawn {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsBinaryDigit(char c)
{
    return c == '0' || c == '1';
}
// The compiler skips every byte up to " " between tokens, control characters and the joins of
// continued lines included; a NUL ends its line.
bool IsBlank(char c)
{
    return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}

// Lookahead past the end gives a NUL, which is no digit, name character or symbol, so callers can
// test one or two characters ahead without checking the size. A real NUL in the text gives the
// same answer as the end.
char At(std::string_view text, std::size_t at)
{
    return at < text.size() ? text[at] : '\0';
}

// Digits of one kind, "_" among and after them, from at; where they end.
std::size_t SkipDigits(std::string_view text, std::size_t at, bool (*isDigit)(char))
{
    while (at < text.size() && (isDigit(text[at]) || text[at] == '_'))
        ++at;
    return at;
}

// A number must not run on into a letter, digit, "_" or "@".
bool Delimited(std::string_view text, std::size_t end)
{
    return !IsNameChar(At(text, end));
}

// The length of the whole number with prefix ("0x", "0b") at text[at], or 0.
std::size_t PrefixedNumberLength(std::string_view text, std::size_t at, char prefix, bool (*isDigit)(char))
{
    // Only a lowercase prefix matches. In "0b12" the binary digits stop at the 2, which Delimited
    // refuses, so the result is 0 and ReadNumber goes on to its other forms.
    if (At(text, at) != '0' || At(text, at + 1) != prefix)
        return 0;
    const std::size_t end = SkipDigits(text, at + 2, isDigit);
    return Delimited(text, end) ? end - at : 0;
}

std::size_t DecimalLength(std::string_view text, std::size_t at)
{
    const std::size_t end = SkipDigits(text, at, IsDigit);
    // A "." counts as a fraction only when a digit follows it. "42.5" is therefore left to
    // RationalLength, while "1..5" gives the number 1 and leaves ".." to ReadSymbol.
    if (!Delimited(text, end) || (At(text, end) == '.' && IsDigit(At(text, end + 1))))
        return 0;
    return end - at;
}

// digits "." digits, then "e", an optional "-" and digits.
std::size_t RationalLength(std::string_view text, std::size_t at)
{
    std::size_t end = SkipDigits(text, at, IsDigit);
    if (At(text, end) != '.' || !IsDigit(At(text, end + 1)))
        return 0;
    end = SkipDigits(text, end + 1, IsDigit);
    if (At(text, end) == 'e') {
        std::size_t exponent = end + 1;
        if (At(text, exponent) == '-')
            ++exponent;
        // An "e" directly after the fraction must lead to a digit. "1.5e" and "1.5e-" are no
        // shorter rational 1.5 but give 0, and so end as one Bad token.
        if (!IsDigit(At(text, exponent)))
            return 0;
        // Unlike the digits before it, the exponent takes no "_": "1.5e3_" stops before the "_"
        // and then fails Delimited.
        while (IsDigit(At(text, exponent)))
            ++exponent;
        end = exponent;
    }
    return Delimited(text, end) ? end - at : 0;
}

// Tries each form in turn, a length of 0 meaning that the form does not fit. The forms exclude
// each other by their prefix or by the digit after the ".".
Token ReadNumber(std::string_view text, std::size_t at)
{
    if (const std::size_t length = PrefixedNumberLength(text, at, 'b', IsBinaryDigit))
        return {TokenKind::Number, at, length};
    if (const std::size_t length = PrefixedNumberLength(text, at, 'x', IsHexDigit))
        return {TokenKind::Number, at, length};
    if (const std::size_t length = DecimalLength(text, at))
        return {TokenKind::Number, at, length};
    if (const std::size_t length = RationalLength(text, at))
        return {TokenKind::Rational, at, length};
    // Nothing fitted, so the whole run of name characters and dots becomes one Bad token: "12abc"
    // is reported once instead of as 12 and a name. The digit at its start makes the token at
    // least one character long.
    std::size_t end = at;
    while (end < text.size() && (IsNameChar(text[end]) || text[end] == '.'))
        ++end;
    return {TokenKind::Bad, at, end - at, LexProblem::NumberRunsOn};
}

// The length of one UTF-8 character at text[at].
std::size_t CharacterLength(std::string_view text, std::size_t at)
{
    // The lead byte alone decides, and the bytes after it are not checked. A stray continuation
    // byte, below 0xC0, counts as one character, and the cap keeps a character cut off by the end
    // of the text inside it.
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, text.size() - at);
}

Token ReadCharacter(std::string_view text, std::size_t at)
{
    // Any one character stands between the apostrophes, an apostrophe too: ''' is the apostrophe.
    std::size_t inner = at + 1;
    bool known = inner < text.size() && text[inner] != '\n';
    if (known && text[inner] == '^') {
        const EscapeSequence escape = ReadEscape(text, inner);
        known = escape.known;
        inner = escape.end;
    } else if (known) {
        inner += CharacterLength(text, inner);
    }
    // After one character or one escape the closing apostrophe must come at once. In '' the second
    // apostrophe is taken as the character, so without a third one the token is Bad.
    if (known && At(text, inner) == '\'')
        return {TokenKind::Character, at, inner + 1 - at};
    // Up to the next quote of the line, which the compiler takes as the end of the constant.
    std::size_t end = at + 1;
    while (end < text.size() && text[end] != '\'' && text[end] != '\n')
        ++end;
    end = std::min(end + (At(text, end) == '\'' ? 1 : 0), text.size());
    return {TokenKind::Bad, at, end - at, LexProblem::BadCharacter};
}

Token ReadString(std::string_view text, std::size_t at)
{
    LexProblem problem = LexProblem::None;
    std::size_t end = at + 1;
    while (end < text.size() && text[end] != '"' && text[end] != '\n') {
        if (text[end] != '^') {
            ++end;
            continue;
        }
        // Stepping over the whole escape keeps the quote in ^" from ending the string.
        const EscapeSequence escape = ReadEscape(text, end);
        // The first bad escape is only remembered and the scan goes on, so that the Bad token
        // reaches the closing quote and the rest of the string is not read as code. A missing
        // quote takes precedence over it.
        if (!escape.known && problem == LexProblem::None)
            problem = LexProblem::BadEscape;
        end = escape.end;
    }
    if (At(text, end) != '"')
        return {TokenKind::Bad, at, std::min(end, text.size()) - at, LexProblem::UnclosedString};
    if (problem != LexProblem::None)
        return {TokenKind::Bad, at, end + 1 - at, problem};
    return {TokenKind::String, at, end + 1 - at};
}

// Operators of several characters, longest first.
constexpr std::array<std::string_view, 24> LongSymbols = {
    ">>>=", ">>>", "<<=", ">>=", "...", "<<", ">>", "<=", ">=", "==", "!=", "&&",
    "||",   "++",  "--",  "+=",  "-=",  "*=", "/=", "%=", "&=", "|=", "^=", "..",
};
constexpr std::string_view SingleSymbols = "+-*/%&|^~!<>=()[]{},;:?.";

Token ReadSymbol(std::string_view text, std::size_t at)
{
    const std::string_view rest = text.substr(at);
    if (rest.size() > 1) {
        for (const std::string_view symbol : LongSymbols) {
            // The size check above makes index 1 valid in both, and comparing two characters first
            // spares most calls of starts_with. Since the first match wins, the order of the table
            // matters: ">>" ahead of ">>>=" would split that operator.
            if (symbol[0] == rest[0] && symbol[1] == rest[1] && rest.starts_with(symbol))
                return {TokenKind::Symbol, at, symbol.size()};
        }
    }
    if (SingleSymbols.find(text[at]) != std::string_view::npos)
        return {TokenKind::Symbol, at, 1};
    // The token covers a whole UTF-8 character, so the next read does not start in the middle of
    // one. A NUL ends here too, as it is neither blank nor symbol.
    return {TokenKind::Bad, at, CharacterLength(text, at), LexProblem::StrayCharacter};
}

} // namespace

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '@';
}
bool IsNameChar(char c)
{
    return IsNameStart(c) || IsDigit(c);
}

// Reads the one token that starts at text[at], which must lie inside the text. The first character
// picks the reader, and whatever no branch claims goes to ReadSymbol. Each token is at least one
// character long, Bad ones included, so a caller that adds the length to its position gets through
// any text.
Token ReadToken(std::string_view text, std::size_t at)
{
    const char c = text[at];
    if (IsBlank(c)) {
        std::size_t end = at + 1;
        while (end < text.size() && IsBlank(text[end]))
            ++end;
        return {TokenKind::Blank, at, end - at};
    }
    // Comments must be recognised before symbols, or "//" would come out as two divisions. The
    // token stops before the line feed, which then starts the next Blank token, so the line's end
    // stays visible to the caller.
    if (c == '/' && At(text, at + 1) == '/') {
        const std::size_t lineFeed = text.find('\n', at);
        return {TokenKind::Comment, at, (lineFeed == std::string_view::npos ? text.size() : lineFeed) - at};
    }
    if (c == '/' && At(text, at + 1) == '*') {
        const std::size_t end = BlockCommentEnd(text, at + 2);
        if (end == std::string_view::npos)
            return {TokenKind::Bad, at, text.size() - at, LexProblem::UnclosedComment};
        return {TokenKind::Comment, at, end - at};
    }
    if (IsDigit(c))
        return ReadNumber(text, at);
    if (IsNameStart(c)) {
        std::size_t end = at + 1;
        while (end < text.size() && IsNameChar(text[end]))
            ++end;
        return {TokenKind::Name, at, end - at};
    }
    if (c == '\'')
        return ReadCharacter(text, at);
    if (c == '"')
        return ReadString(text, at);
    return ReadSymbol(text, at);
}

std::size_t BlockCommentEnd(std::string_view text, std::size_t from)
{
    const std::size_t close = text.find("*/", from);
    return close == std::string_view::npos ? close : close + 2;
}

// Decodes the escape whose "^" stands at caret and gives the position just behind it. For an
// unknown escape that position is still past the character after the "^", so the callers' scans
// move on.
EscapeSequence ReadEscape(std::string_view text, std::size_t caret)
{
    if (caret + 1 >= text.size())
        return {text.size(), false};
    const char next = text[caret + 1];
    switch (next) {
    case '"':
    case '^':
    case '\'':
    case '%':
        return {caret + 2, true, static_cast<unsigned char>(next)};
    case 'a':
        return {caret + 2, true, 7};
    case 'b':
        return {caret + 2, true, 8};
    case 'e':
        return {caret + 2, true, 27};
    case 'f':
        return {caret + 2, true, 12};
    case 'n':
        return {caret + 2, true, 10};
    case 'r':
        return {caret + 2, true, 13};
    case 't':
        return {caret + 2, true, 9};
    case 'v':
        return {caret + 2, true, 11};
    default:
        break;
    }
    if (next != 'x' && !IsDigit(next))
        return {caret + 1 + CharacterLength(text, caret + 1), false};
    const bool hex = next == 'x';
    // Digits after "^" are decimal and those after "^x" hexadecimal: ^65 and ^x41 both give 65.
    // Without any digit, "^x" counts as known with the value 0.
    std::size_t end = hex ? caret + 2 : caret + 1;
    std::uint32_t value = 0; // wraps as the compiler's cell does
    for (; end < text.size() && (hex ? IsHexDigit(text[end]) : IsDigit(text[end])); ++end) {
        const char c = text[end];
        value = hex ? (value << 4) + std::uint32_t(IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10)
                    : value * 10 + std::uint32_t(c - '0');
    }
    // A ";" closes the number and belongs to the escape, which lets a digit follow as text:
    // "^65;5" is the character 65 and then "5".
    if (At(text, end) == ';')
        ++end;
    return {end, true, value};
}

// Takes the text between the quotes, without them. A bare quote, line feed or NUL, or an unknown
// escape, gives nothing. The cut at the first 0 comes after the loop, so a bad escape behind a ^0
// still counts.
std::optional<std::string> StringLiteralBytes(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"' || c == '\n' || c == '\0')
            return std::nullopt;
        if (c != '^') {
            bytes += c;
            ++at;
            continue;
        }
        const EscapeSequence escape = ReadEscape(text, at);
        if (!escape.known)
            return std::nullopt;
        // Only the low byte is kept, so ^x141 becomes 0x41, the letter A.
        bytes += static_cast<char>(escape.value & 0xFF);
        at = escape.end;
    }
    // The native's copy ends at the first 0, whether typed as ^0 or ^x100.
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    return bytes;
}

NumberValue ValueOfNumber(std::string_view number)
{
    unsigned base = 10;
    if (number.size() >= 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'b')) {
        base = number[1] == 'x' ? 16 : 2;
        number.remove_prefix(2);
    }
    constexpr std::uint64_t Limit = std::uint64_t(1) << 40; // far beyond a cell, far below overflow
    std::uint64_t value = 0;
    bool huge = false;
    for (const char c : number) {
        if (c == '_')
            continue;
        const unsigned digit = IsDigit(c) ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
        value = value * base + digit;
        // Dropping the high bits leaves the low 32 bits of the final result unchanged, because
        // later digits only multiply and add. The flag remembers that the number was too large,
        // however many digits follow.
        if (value >= Limit) {
            huge = true;
            value &= 0xFFFFFFFFu;
        }
    }
    // Hexadecimal and binary numbers may fill all 32 bits, decimal ones only the positive half.
    // 0xFFFFFFFF is -1 and fits, while 4294967295 gives the same -1 but is marked as outside the
    // cell.
    const bool outsideCell = huge || (base == 10 ? value > 0x7FFFFFFFu : value > 0xFFFFFFFFu);
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(value)), outsideCell};
}

std::int64_t ValueOfCharacter(std::string_view character)
{
    // The text must still have both apostrophes, since two characters are cut off without a check.
    const std::string_view inner = character.substr(1, character.size() - 2);
    if (inner.empty())
        return 0;
    if (inner[0] != '^')
        return static_cast<unsigned char>(inner[0]);
    // An unknown escape falls back to the character after the "^": '^q' has the value of q.
    const EscapeSequence escape = ReadEscape(inner, 0);
    return escape.known ? std::int64_t(escape.value) : static_cast<unsigned char>(At(inner, 1));
}

} // namespace brastel::pawn
