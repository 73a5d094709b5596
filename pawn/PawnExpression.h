// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pawn's expressions as the AMX Mod X compiler reads them, for the plugin check. Plain standard
// C++.
//
// The lines that hold a field are read as the compiler reads them (pawn/PawnSource.h: joined
// lines, comments), then their tokens (pawn/PawnLexer.h) after the macros of the scope: a name
// that a "#define" defines is replaced by its text, a pattern such as charsmax(%1) matched with
// its arguments; the name after "defined" stays. From 1.9 on two string literals with "+"
// between them are one.
//
// Precedence, highest first: postfix ++ -- char, unary - ~ ! ++ -- and the tag override Tag:,
// sizeof, tagof and defined; * / %, + -, << >> >>>, &, ^, |, < <= > >= (chained), == !=, &&,
// ||, ?:, then assignment. Names are looked up in the scope (pawn/PawnSymbols.h): constants,
// cells and arrays (an array needs an index where a value belongs, and a constant index must lie
// inside it), and functions, whose calls are held to their parameters. Division and remainder
// round towards minus infinity, as the compiler's do.
//
// A field that the plugin writes as code is read in its place: the statements of its lines,
// "if (...)" and expression statements that end at ";" or at the end of a line, so that a
// comma that adds an argument, a "//" that comments out the rest of the line, or a ";" or a
// closing bracket that ends the plugin's statement count where they stand.

#include "pawn/PawnLexer.h"
#include "pawn/PawnSymbols.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brastel::pawn {

enum class Verdict {
    Compiles,
    CompilesWithWarning, // the compiler warns, or the check cannot tell what the value is
    Fails,
};

enum class ExpressionProblem {
    None,
    // the compiler rejects it
    Lexical,           // a token Pawn cannot read: see lexProblem
    UnknownName,       // 017: a name the compiler does not know
    UnaryPlus,         // "+42": Pawn has no unary plus
    NeedsVariable,     // 022: "--42", "ADMIN_CFG = 1": ++, -- and assignments need a variable
    MissingOperand,    // "42-", "42,": an operator with nothing after it, an empty field
    MissingOperator,   // "4 2", "ADMIN_KICK ADMIN_BAN": two values side by side
    UnbalancedBracket, // "(42", "42)"
    EndsEarly,         // "42;": a semicolon inside the expression
    CommentCutsLine,   // "42 //": the rest of the generated line is commented out
    BadContinuation,   // 049: a "\" at the end of a line continues a "//" comment
    ExtraArgument,     // "42, 5": a comma adds an argument to the plugin's call
    StringAsValue,     // 033/035: "\"a\"": a string where a number belongs
    ArrayAsValue,      // 033/035: an array without an index where a number belongs
    IndexOutOfBounds,  // 032: a constant index outside the array
    NotAnArray,        // 028: an index after a name that is no array
    NotAFunction,      // 012: a call of a name that is no function
    FunctionAsValue,   // 029/076: a function's name without a call
    NotImplemented,    // 004: a call of a forward that the plugin does not define
    ArgumentCount,     // 088: a call with too many or too few arguments
    ArgumentType,      // 035/047: an argument of the wrong kind (an array for a number, ...)
    NoSize,            // 039/072/020: sizeof of what has no size
    DivisionByZero,
    CompilerCrash, // the compiler itself crashes: 0x80000000 / -1, tagof(Tag:) in 1.8.2
    Unexpected,    // "42.": a sign that has no place there
    // compiles with a warning, or with a value the check cannot know
    Fractional,  // "42.0": a rational where a whole number belongs (tag mismatch)
    Boolean,     // "!ADMIN_CFG", "false", "ADMIN_CFG == 8": a true/false value (tag mismatch)
    TagMismatch, // "CS_TEAM_T", "Foo:1": a value of another tag (the compiler warns)
    Call,        // "read_flags(\"t\")": a function the check cannot know
    Conditional, // "ADMIN_CFG ? 1 : 0"
    TooDeep,     // brackets nested deeper than the check reads
    Straddles,   // "42) + (1": compiles only together with the line's own text
    Unreadable,  // statements the check does not read ("return", a block, ...)
};

// What a field gives in its place.
struct ExpressionReading {
    Verdict verdict = Verdict::Compiles;
    ExpressionProblem problem = ExpressionProblem::None; // the first one that decides the verdict
    LexProblem lexProblem = LexProblem::None;
    std::string where;                 // the text the problem is about (a token)
    std::optional<std::int64_t> value; // the field's value, when it is a constant
    bool outsideCell = false;          // a number or a result beyond 32 bits
    bool onlyJoinedConstants = false;  // constants and numbers joined by |, + or <<, in brackets or not
};

// Reads the field at source[fieldBegin, fieldEnd) in its place: the whole lines of source that
// hold it (an "if" statement or expression statements), with the names of scope.
ExpressionReading ReadFieldInPlace(std::string_view source, std::size_t fieldBegin, std::size_t fieldEnd,
                                   const Scope& scope);

// Reads text alone as one expression with the names of scope.
ExpressionReading ReadExpression(std::string_view text, const Scope& scope);

// Nesting the reader follows; deeper brackets are read as TooDeep.
inline constexpr int MaxExpressionDepth = 64;

// The value of text as a constant expression (a "#if", an enum's value, an array's size) with
// the names of scope, or nothing when it is none.
std::optional<std::int64_t> ConstantValue(std::string_view text, const Scope& scope);

// ---- string literals in their place ------------------------------------------------------------

// A string literal of the plugin that holds a field, as the compiler reads it.
struct StringReading {
    bool compiles = false;  // still one string where the plugin has one, the rest of its line intact
    bool joined = false;    // a quote of the field ends the string and "+" joins another ("a" + "b")
    bool continued = false; // a "\" of the field at the end of a line continues the text
    std::string fieldText;  // what the field's part of the string becomes (escapes as typed)
};

// Reads the string literal that opens with the quote source[open] and that the plugin closes with
// the quote source[close], which holds the field source[fieldBegin, fieldEnd), with the names of
// scope.
StringReading ReadStringInPlace(std::string_view source, std::size_t open, std::size_t close,
                                std::size_t fieldBegin, std::size_t fieldEnd, const Scope& scope);

} // namespace brastel::pawn

namespace brastel::pawn {

// ---- tokens after the macros, for the reader of include files ----------------------------------

struct ExpandedToken {
    TokenKind kind = TokenKind::Blank;
    std::string text;
    bool newLine = false;  // the first token of its line
    bool glued = false;    // the next token follows without a blank
    std::size_t cells = 0; // a string literal's cells, its 0 included
};

// The tokens of text (lines as the compiler reads them, joins and comments gone) after the macros
// of scope; nothing when one of them is a token that Pawn cannot read.
std::optional<std::vector<ExpandedToken>> ExpandedTokens(std::string_view text, const Scope& scope);

} // namespace brastel::pawn
