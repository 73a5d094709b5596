// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rules of the plugin check for one field on its own, their messages in the chosen language
// (core/Messages.h): a text inside a string literal, and a text written as code (an access flag, a health or armour), read with
// Pawn's own rules in its place in the generated line (pawn/PawnExpression.h).

#include "core/check/PluginCheck.h"
#include "pawn/PawnExpression.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brastel::plugin_check {

struct Problem {
    Severity severity;
    const char* code;
    std::string message; // follows the field's name (FindingMessage)
};

// Problems of text placed between the quotes of a Pawn string literal; a "\" at the end of a line
// continues the text. joinsLater: its quotes would join strings with "+" as AMX Mod X 1.9 and
// later read them, and the server's compiler does not.
std::vector<Problem> StringLiteralProblems(std::string_view text, bool joinsLater = false);

// What compiles but not as typed in a string literal's text read where it stands (its quotes
// joining strings, a "\" at a line's end continuing it): warnings that show what the game gets.
std::vector<Problem> InPlaceStringProblems(const pawn::StringReading& reading);

// Problems of text written as code in the role given, from its reading in its line.
std::vector<Problem> CodeFieldProblems(FieldRole role, std::string_view text,
                                       const pawn::ExpressionReading& reading);

// ---- message helpers ------------------------------------------------------------------------

// The user's text inside a message: at most 40 characters, control characters shown as "·",
// in quotes (guillemets in Russian).
std::string Shown(std::string_view text);

// "1 byte", "3 bytes"; "1 байт", "3 байта".
std::string Bytes(std::size_t count);

std::string_view Trimmed(std::string_view text);

} // namespace brastel::plugin_check
