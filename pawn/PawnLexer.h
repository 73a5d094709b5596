// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pawn's tokens as the AMX Mod X compiler reads them, for the plugin check and the highlighter.
// Plain standard C++; offsets are bytes of UTF-8 text.
//
// Numbers: decimal digits, "0x" with hex digits, "0b" with binary digits, each with "_" allowed
// between and after the digits ("0x" and "0b" alone are zero); a rational is digits "." digits
// with an optional exponent "e", "-" and digits. A number directly followed by a letter, digit,
// "_" or "@" is no number at all. Names start with a letter, "_" or "@". The escape character is
// "^", both in strings and in character constants.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brastel::pawn {

enum class TokenKind {
    Blank,    // blanks, tabs and line breaks
    Number,   // a whole number
    Rational, // a number with a fractional part
    Name,
    Character, // 'a', '^n'
    String,    // "text", escapes included
    Symbol,    // an operator or a bracket, comma, semicolon, colon
    Comment,   // "//" to the end of the line, or "/*" to "*/"
    Bad,       // text the compiler rejects: see LexProblem
};

enum class LexProblem {
    None,
    NumberRunsOn,    // "100a", "0x1G", "42e0": a number run into a letter or digit
    BadCharacter,    // a character constant of no or several characters, or not closed
    BadEscape,       // "^" followed by what Pawn has no escape for
    UnclosedString,  // a string with no closing quote on its line
    UnclosedComment, // "/*" with no "*/"
    StrayCharacter,  // a byte that starts no token: "#", "$", "`", "\", a non-ASCII letter
};

struct Token {
    TokenKind kind = TokenKind::Blank;
    std::size_t offset = 0;
    std::size_t length = 0;
    LexProblem problem = LexProblem::None;

    std::size_t End() const { return offset + length; }
};

// The token that starts at text[at] (at < text.size()).
Token ReadToken(std::string_view text, std::size_t at);

// Where the block comment that goes on at text[from] ends: just after its "*/", or npos when
// the text ends first.
std::size_t BlockCommentEnd(std::string_view text, std::size_t from);

// ---- escapes --------------------------------------------------------------------------------

struct EscapeSequence {
    std::size_t end = 0;     // just after the sequence
    bool known = false;      // Pawn has it
    std::uint32_t value = 0; // the cell it stands for, when known
};

// The escape sequence that starts with the "^" at text[caret]: "^" with one of " ^ ' % a b e f n
// r t v, "^x" with any number of hex digits (none too), or "^" with decimal digits; the last two
// swallow one ";" after them. The character after "^" always belongs to the sequence. The value
// keeps the low 32 bits of a number too large for a cell.
EscapeSequence ReadEscape(std::string_view text, std::size_t caret);

// ---- string literals --------------------------------------------------------------------------

// The bytes that a native gets for the text between the quotes of a string literal: the compiler
// stores one cell for each byte of the file and one for each escape (ReadEscape), and AMX Mod X
// copies each cell as one byte (its low byte) up to the first 0. The text is in the file's code
// page. std::nullopt when the text does not compile there: a quote, a line feed or a NUL, an
// unknown escape or a "^" at the end.
std::optional<std::string> StringLiteralBytes(std::string_view text);

// ---- numbers --------------------------------------------------------------------------------

// The value of a Number token's text. The compiler keeps a number in one 32-bit cell: a decimal
// beyond 2147483647 or a hex or binary number beyond 32 bits does not fit (outsideCell); the
// value is then the number reduced to 32 bits, as the compiler keeps it.
struct NumberValue {
    std::int64_t value = 0;
    bool outsideCell = false;
};
NumberValue ValueOfNumber(std::string_view number);

// The value of a Character token's text ('a', '^n', '^65;').
std::int64_t ValueOfCharacter(std::string_view character);

bool IsNameStart(char c);
bool IsNameChar(char c);

} // namespace brastel::pawn
