// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The AMX Mod X compiler's messages in the chosen language (core/Messages.h): each text the
// compiler can print has its Russian in the compile's part of the catalogue, found by the
// compiler's own English with its names and numbers in place of %1, %2 (so the same table serves
// every compiler version, whatever number a version gives a text). The messages that admins meet
// most also get a plain explanation of what they mean and what to do.

#include "core/compile/CompilerOutput.h"

#include <string>

namespace brastel {

// The message's text in the chosen language: in Russian the catalogue's, its names and numbers
// put in; the compiler's own English otherwise, and for a text the catalogue does not know.
std::string CompilerMessageText(const CompilerMessage& message);

// "error 017", "предупреждение 217": the kind and the number in the chosen language.
std::string CompilerMessageHeading(const CompilerMessage& message);

// What the message means and what to do, in the chosen language, for undefined symbols, include
// files that cannot be read, expected tokens, tag mismatches, loose indentation, argument types,
// strings and escapes; empty for the others.
std::string CompilerMessageExplanation(const CompilerMessage& message);

// The names and numbers that the compiler put into its text (the "y" of undefined symbol "y"),
// in order; none for a text that the catalogue does not know.
std::vector<std::string> CompilerMessageArguments(const CompilerMessage& message);

// "line 47", "lines 4–6": where in its file the message is, in the chosen language.
std::string CompilerMessageLines(const CompilerMessage& message);

// What to know before compiling a plugin for a server of version server with a compiler that
// says versionText, in the chosen language: a newer compiler may build calls of functions that
// the server lacks, an older one lacks the include files of newer versions. Empty when the
// compiler builds for that very version.
std::string CompilerVersionNote(std::string_view versionText, AmxModXVersion server);

} // namespace brastel
