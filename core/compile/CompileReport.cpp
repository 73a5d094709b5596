// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compile/CompileReport.h"

#include "core/compile/CompileMessages.h"

#include <algorithm>

namespace brastel {

namespace {

// Decides whether one compiler run produced a usable plugin, and words the reason when it did not.
// JudgeCompilerRun first reads the printed text into messages, then asks WhyNoPlugin, and opens
// the output file only when that finds nothing against the run. A refusal from either step lands
// in the report's failure, so a plugin file that cannot be read becomes a report too, not an Error
// thrown at the caller.
Error Failure(std::string_view text, std::initializer_list<std::string_view> arguments = {})
{
    return Error(ErrorKind::Compiler, CompileMessage(text, arguments));
}

// The output's last line that says something, for a compiler that stopped without a message.
std::string LastWords(std::string_view output)
{
    std::string_view last;
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        std::string_view line = output.substr(0, end);
        output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        if (!line.empty())
            last = line;
    }
    return std::string(last);
}

// The order of the checks decides which cause is reported: blocking messages, then a missing
// "Done.", then the exit status, then the missing file. A run with two errors, no "Done." and exit
// status 1 is reported by its message counts alone. An empty result means that run.amxx holds a
// value, which JudgeCompilerRun relies on when it dereferences it.
std::optional<Error> WhyNoPlugin(const CompilerRun& run, const CompilerOutput& output)
{
    const auto errors = std::count_if(output.messages.begin(), output.messages.end(), IsBlocking);
    if (errors > 0)
        return Failure("The plugin did not compile: %1.", {MessageCounts(output)});
    if (!output.done) {
        const std::string last = LastWords(run.output);
        if (last.empty())
            return Failure("The compiler stopped without a word and without finishing the plugin (exit "
                           "status %1).",
                           {std::to_string(run.exitStatus)});
        return Failure("The compiler stopped without finishing the plugin (exit status %1). Its last "
                       "words: «%2».",
                       {std::to_string(run.exitStatus), last});
    }
    if (run.exitStatus != 0)
        return Failure("The compiler said \"Done.\" but ended with exit status %1.",
                       {std::to_string(run.exitStatus)});
    if (!run.amxx)
        return Failure("The compiler said \"Done.\" but wrote no plugin file.");
    return std::nullopt;
}

} // namespace

CompileReport JudgeCompilerRun(const CompilerRun& run)
{
    CompileReport report;
    report.output = ReadCompilerOutput(run.output);
    report.failure = WhyNoPlugin(run, report.output);
    if (report.failure)
        return report;
    try {
        AmxxPlugin plugin = ReadAmxxPlugin(*run.amxx);
        // Must come before the next line, which moves plugin away. report.plugin is set only after
        // both calls have succeeded, so an Error thrown by either leaves it empty beside the
        // failure.
        std::vector<std::string> modules = RequiredModules(plugin);
        report.plugin = CompiledPlugin{*run.amxx, std::move(plugin), std::move(modules)};
    } catch (const Error& error) {
        report.failure = error;
    }
    return report;
}

std::string MessageCounts(const CompilerOutput& output)
{
    const auto errors = std::size_t(
        std::count_if(output.messages.begin(), output.messages.end(), IsBlocking));
    const std::size_t warnings = output.messages.size() - errors;
    std::string counts;
    if (errors > 0)
        counts = CountedCompileMessage("%1 error|%1 errors", errors);
    if (warnings > 0) {
        if (!counts.empty())
            counts += ", ";
        counts += CountedCompileMessage("%1 warning|%1 warnings", warnings);
    }
    return counts;
}

} // namespace brastel
