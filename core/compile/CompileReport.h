// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What came of one run of the AMX Mod X compiler, judged the same way wherever it ran (the
// windows, brastel-gen): a plugin only when the compiler said "Done.", ended with status 0, named
// no error, and its output file is a valid .amxx. The exit status alone says nothing: the
// compiler of AMX Mod X 1.8.2 ends with 0 after a failed compile too.

#include "core/compile/AmxxFile.h"
#include "core/compile/CompilerOutput.h"
#include "core/Error.h"

#include <optional>
#include <string>
#include <vector>

namespace brastel {

// One finished run, as the layer that started it saw it.
struct CompilerRun {
    std::string output;              // everything it printed
    int exitStatus = 0;              // of a run that ended by itself
    std::optional<std::string> amxx; // the bytes of the output file, when there is one
};

// A plugin that compiled: what the server gets and what it must load for it.
struct CompiledPlugin {
    std::string amxx; // the .amxx file, byte for byte
    AmxxPlugin plugin;
    std::vector<std::string> modules; // RequiredModules: for the server's modules.ini
};

struct CompileReport {
    CompilerOutput output; // the version it printed and its messages, warnings included
    std::optional<CompiledPlugin> plugin;
    std::optional<Error> failure; // of kind Compiler; set exactly when there is no plugin

    bool Compiled() const { return plugin.has_value(); }
};

CompileReport JudgeCompilerRun(const CompilerRun& run);

// "2 errors, 1 warning": the counts of the output's messages in the chosen language, errors
// (fatal ones included) first, a count of none left out; empty without any message.
std::string MessageCounts(const CompilerOutput& output);

} // namespace brastel
