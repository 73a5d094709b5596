// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The admin's own AMX Mod X compiler (Qt Core): where it is, and what it says it is. It is the
// program amxxpc (amxxpc.exe on Windows) with its library amxxpc32.so (amxxpc32.dll) beside it,
// as AMX Mod X ships them in addons/amxmodx/scripting; it loads the library from the folder it
// runs in and finds its include files beside itself.

#include "core/Error.h"
#include "core/ServerVersion.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brastel {

struct AmxxCompiler {
    QString program;                       // absolute path
    QString versionText;                   // as its banner says it: "1.10.0", "1.8.1-300"
    std::optional<AmxModXVersion> version; // the server version it builds for (AmxModXVersionOfCompiler)

    bool operator==(const AmxxCompiler&) const = default;
};

// "amxxpc" or "amxxpc.exe", and its library "amxxpc32.so" or "amxxpc32.dll", on this system.
QString CompilerProgramName();
QString CompilerLibraryName();

// The key of the program's settings ("Brastel/Brastel.ini", as the code page's) that keeps the
// compiler the admin chose.
inline const QString CompilerSettingsKey = QStringLiteral("compiler/program");

// Where the compiler is looked for, in this order: BRASTEL_AMXXPC; the compiler the admin chose
// (CompilerSettingsKey); amxxpc in each folder of PATH; the addons/amxmodx/scripting folders of
// the usual Steam and dedicated-server installs of Counter-Strike on this system and of AMX Mod
// X packages unpacked into Downloads or onto the desktop. Paths only: none of them checked.
QStringList CompilerCandidates();

// The first candidate that is a file, or nothing.
std::optional<QString> FindCompilerProgram();

// Throws Error of kind Compiler, with a message in the chosen language that says what is wrong
// and where the compiler comes from, unless program is a file that can be run with the
// compiler's library beside it.
void CheckCompilerFiles(const QString& program);

// What the program at that path printed says it is: throws Error of kind Compiler when its
// library did not load or when it printed no AMX Mod X compiler's banner.
AmxxCompiler CompilerOfOutput(const QString& program, const QByteArray& output);

// Runs program once without a plugin (from its own folder, standard input empty, so that it
// only prints its banner and usage) and reads what it says it is (CheckCompilerFiles,
// CompilerOfOutput). Throws Error of kind Compiler also when it does not answer within
// timeLimitMs. Remembers the version it says (RememberedCompilerVersion).
AmxxCompiler ProbeCompiler(const QString& program, int timeLimitMs = 10000);

// The compiler to use: FindCompilerProgram, probed once a run for each program file as it is.
// Throws the Error of NoCompilerFound when there is none, or ProbeCompiler's.
AmxxCompiler FindCompiler();

// The Error for no compiler anywhere: where the compiler comes from and how to name it.
Error NoCompilerFound();

// The compiler the admin chose, kept in the program's settings for the next runs and for
// brastel-gen; ForgetChosenCompiler goes back to looking for it.
void RememberChosenCompiler(const QString& program);
void ForgetChosenCompiler();
QString ChosenCompilerProgram();

// The version that the compiler at program said it is when it last ran (in this run or an
// earlier one), kept in the program's settings, so that the windows know it at start without
// running it. Nothing for a program that never ran or said no version that plugins are written for.
void RememberCompilerVersion(const AmxxCompiler& compiler);
std::optional<AmxxCompiler> RememberedCompiler(const QString& program);

// Where the compiler comes from, in the chosen language: the sentence that every message about a
// missing or broken compiler ends with.
QString CompilerOrigin();

} // namespace brastel
