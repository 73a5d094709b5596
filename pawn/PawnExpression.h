// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pawn's expressions as the AMX Mod X compiler reads them, for the plugin check. Plain standard
// C++.
//
// Precedence, highest first: unary - ~ ! (Pawn has no unary +; ++ and -- need a variable),
// * / %, + -, << >> >>>, &, ^, |, < <= > >=, == !=, &&, ||, ?:, then assignment. A name is a
// constant the compiler knows (the admin flags, true, false, cellmax, cellmin), a variable that
// the line itself uses, or a call when "(" follows it.
//
// A field that the plugin writes as code is read in its place in the generated line: a comma
// that adds an argument, a "//" that comments out the rest of the line, a ";" or a closing
// bracket that ends the expression early count where they stand.

#include "pawn/PawnLexer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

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
    UnknownName,       // a name the compiler does not know
    UnaryPlus,         // "+42": Pawn has no unary plus
    NeedsVariable,     // "--42", "ADMIN_CFG = 1": ++, -- and assignments need a variable
    MissingOperand,    // "42-", "42,": an operator with nothing after it, an empty field
    MissingOperator,   // "4 2", "ADMIN_KICK ADMIN_BAN": two values side by side
    UnbalancedBracket, // "(42", "42)"
    EndsEarly,         // "42;": a semicolon inside the expression
    CommentCutsLine,   // "42 //": the rest of the generated line is commented out
    ExtraArgument,     // "42, 5": a comma adds an argument to the plugin's call
    StringAsValue,     // "\"a\"": a string where a number belongs
    DivisionByZero,
    Unexpected, // "42.": a sign that has no place there
    // compiles with a warning, or with a value the check cannot know
    Fractional,  // "42.0": a rational where a whole number belongs (tag mismatch)
    Boolean,     // "!ADMIN_CFG", "false", "ADMIN_CFG == 8": a true/false value (tag mismatch)
    Call,        // "read_flags(\"t\")": a function the check cannot know
    Conditional, // "ADMIN_CFG ? 1 : 0"
    TooDeep,     // brackets nested deeper than the check reads
    Straddles,   // "42) + (1": compiles only together with the line's own text
};

// What a field gives in its place.
struct ExpressionReading {
    Verdict verdict = Verdict::Compiles;
    ExpressionProblem problem = ExpressionProblem::None; // the first one that decides the verdict
    LexProblem lexProblem = LexProblem::None;
    std::string_view where;            // the text the problem is about (a token)
    std::optional<std::int64_t> value; // the field's value, when it is a constant
    bool outsideCell = false;          // a number or a result beyond 32 bits
    bool onlyJoinedConstants = false;  // constants and numbers joined by |, + or <<, in brackets or not
};

// Reads the field at line[fieldBegin, fieldEnd) in its place: line is the generated statement
// ("set_user_health ( i, " field ");", "if(get_user_flags(id) & (" field "))"), an "if"
// statement or an expression statement with an optional ";". The line's own names are taken as
// its variables and functions.
ExpressionReading ReadFieldInLine(std::string_view line, std::size_t fieldBegin, std::size_t fieldEnd);

// Reads text alone as one constant expression (no variables).
ExpressionReading ReadExpression(std::string_view text);

// Nesting the reader follows; deeper brackets are read as TooDeep.
inline constexpr int MaxExpressionDepth = 64;

// The admin flag constants and the other constants the compiler knows without a plugin's own
// declarations.
std::optional<std::int64_t> KnownConstant(std::string_view name);

} // namespace brastel::pawn
