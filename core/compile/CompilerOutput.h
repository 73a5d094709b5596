// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the AMX Mod X compiler (amxxpc) prints, read into its parts. Everything goes to standard
// output: a banner with its version, one line per message, counts, the size summary on success,
// and last "Done." or "Could not locate output file … (compile failed).":
//
//     AMX Mod X Compiler 1.10.0                          (1.8.2: "Welcome to the AMX Mod X 1.8.1-300 Compiler.")
//     /tmp/x/plugin.sma(4) : error 017: undefined symbol "y"
//     /tmp/x/plugin.sma(7 -- 9) : warning 217: loose indentation
//     Done.

#include "core/ServerVersion.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brastel {

// How grave a message is, by its number: below 100 an error, 100 to 199 a fatal error (the
// compiler stops there), 200 and up a warning, which never keeps the plugin from being written.
enum class CompilerMessageKind { Error, FatalError, Warning };

// One message as the compiler printed it.
struct CompilerMessage {
    std::string file; // as the compiler names it: the path it was given, or an include file's
    int line = 0;     // the line it names, counting from 1; the first one of a range
    int lastLine = 0; // the last line of a range ("(7 -- 9)"); line itself when it names one
    CompilerMessageKind kind = CompilerMessageKind::Error;
    int number = 0;           // 17 for "error 017"
    std::string text;         // the compiler's English text after the number
    std::string compilerLine; // the whole line, as printed (without its line break)

    bool operator==(const CompilerMessage&) const = default;
};

// The compiler's output, read.
struct CompilerOutput {
    std::string versionText; // "1.10.0", "1.8.1-300"; empty when no banner was printed
    std::vector<CompilerMessage> messages;
    bool done = false; // it ended with "Done.": it found no error and wrote its output file
};

// Reads everything amxxpc printed (its line ends LF or CR LF). Lines that are neither banner nor
// message nor "Done." (counts, the size summary, copyright) are passed over.
CompilerOutput ReadCompilerOutput(std::string_view output);

// Reads one message line ("FILE(LINE) : KIND NUMBER: TEXT"), or nothing for any other line.
std::optional<CompilerMessage> ReadCompilerMessage(std::string_view line);

// True for an error or a fatal error: a message that keeps the plugin from being written.
inline bool IsBlocking(const CompilerMessage& message)
{
    return message.kind != CompilerMessageKind::Warning;
}

// "error", "fatal error", "warning": as the compiler writes the kind.
std::string_view CompilerMessageKindName(CompilerMessageKind kind);

// The AMX Mod X version that a compiler of that version text comes with, or nothing for a
// compiler older than 1.8.1 or a text that is no version. The compiler of AMX Mod X 1.8.2 calls
// itself 1.8.1-300, as 1.8.1's did; 1.8.3 (the development line that became 1.9) builds for 1.9; anything newer
// than 1.10 counts as 1.10, the newest version that plugins are written for.
std::optional<AmxModXVersion> AmxModXVersionOfCompiler(std::string_view versionText);

} // namespace brastel
