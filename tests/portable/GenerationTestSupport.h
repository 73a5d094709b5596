// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the emitter tests: expected plugin files, line splitting and
// readable reports of where two plugin texts part.

#include "core/CharacterEncoding.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace brastel::testing {

using Lines = std::vector<std::string>;

inline constexpr std::string_view LineBreak = "\r\n";

// An expected plugin file from the fixtures folder, decoded from windows-1251 into UTF-8.
// Ends the running test if the file is missing or holds the one byte that windows-1251 leaves
// without a character (0x98).
inline std::string ReadExpectedPlugin(const std::string& fileName)
{
    const std::string path = BRASTEL_FIXTURES_DIR "/" + fileName;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        FAIL("cannot open fixture " << path);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string text;
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) == 0x98)
            FAIL("fixture " << fileName << " is not windows-1251");
        character_encoding::AppendUtf8(text, character_encoding::Windows1251Character(
                                                 static_cast<unsigned char>(byte)));
    }
    return text;
}

// The lines of a plugin text, each of which ends with CR LF. Text after the last CR LF,
// if any, is returned as one more line.
inline Lines PluginLines(std::string_view text)
{
    Lines lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(LineBreak, start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + LineBreak.size();
    }
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

inline std::string Quoted(const std::string& line)
{
    return '"' + line + '"';
}

inline std::string Joined(const Lines& lines, std::string_view separator)
{
    std::string joined;
    for (std::size_t index = 0; index < lines.size(); ++index)
        joined += (index ? std::string(separator) : std::string()) + lines[index];
    return joined;
}

// Empty when the texts are equal; otherwise the first line that differs, with both versions.
inline std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return {};
    const Lines want = PluginLines(expected);
    const Lines got = PluginLines(actual);
    for (std::size_t index = 0; index < std::max(want.size(), got.size()); ++index) {
        const std::string wantLine = index < want.size() ? Quoted(want[index]) : "<no line>";
        const std::string gotLine = index < got.size() ? Quoted(got[index]) : "<no line>";
        if (wantLine != gotLine)
            return "line " + std::to_string(index + 1) + ": expected " + wantLine + ", got " + gotLine +
                   " (" + std::to_string(want.size()) + " lines expected, " + std::to_string(got.size()) +
                   " generated)";
    }
    const auto endsWithLineBreak = [](const std::string& text) {
        return text.ends_with(LineBreak) ? "true" : "false";
    };
    return std::string("same lines, but the line ends differ (expected ends with CR LF: ") +
           endsWithLineBreak(expected) + ", generated: " + endsWithLineBreak(actual) + ")";
}

// Index of the first place where `run` stands in `lines` as consecutive lines, or -1.
inline std::ptrdiff_t FindRun(const Lines& lines, const Lines& run)
{
    for (std::size_t start = 0; start + run.size() <= lines.size(); ++start) {
        if (std::equal(run.begin(), run.end(), lines.begin() + std::ptrdiff_t(start)))
            return std::ptrdiff_t(start);
    }
    return -1;
}

// Empty when `run` stands in `lines` at line `firstLine` (1-based), or anywhere when firstLine
// is 0; otherwise what is wrong.
inline std::string CheckRun(const Lines& lines, const Lines& run, int firstLine)
{
    const std::string wanted = Joined(run, "\" / \"");
    if (firstLine > 0) {
        const auto from = std::min(lines.size(), std::size_t(firstLine - 1));
        const Lines there(lines.begin() + std::ptrdiff_t(from),
                          lines.begin() + std::ptrdiff_t(std::min(lines.size(), from + run.size())));
        if (there == run)
            return {};
        return "lines from " + std::to_string(firstLine) + ": expected \"" + wanted + "\", got \"" +
               Joined(there, "\" / \"") + "\"";
    }
    if (FindRun(lines, run) >= 0)
        return {};
    return "consecutive lines \"" + wanted + "\" not found";
}

// Empty when no line holds any of `needles`; otherwise the first line that does.
inline std::string CheckAbsent(const Lines& lines, const Lines& needles)
{
    for (std::size_t index = 0; index < lines.size(); ++index) {
        for (const std::string& needle : needles) {
            if (lines[index].find(needle) != std::string::npos)
                return "line " + std::to_string(index + 1) + " holds \"" + needle + "\": \"" + lines[index] +
                       "\"";
        }
    }
    return {};
}

inline std::size_t Count(std::string_view text, std::string_view what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// One row of a table of plugin facts: a record, the line count of its plugin, a run of
// consecutive lines and where it starts (0: anywhere), and texts that no line may hold.
template <typename Settings>
struct PluginFacts {
    std::string name;
    Settings settings;
    int lineCount;
    int firstLine;
    Lines run;
    Lines absent;
};

// Checks a generated plugin against the facts of one table row: every line ends with CR LF,
// the line count, a run of consecutive lines and text that must not appear.
inline void VerifyPluginFacts(const std::string& text, int lineCount, const Lines& run, int firstLine,
                              const Lines& absent)
{
    CHECK_MESSAGE(text.ends_with(LineBreak), "the text does not end with CR LF");
    CHECK(Count(text, "\n") == Count(text, LineBreak));
    CHECK(Count(text, "\r") == Count(text, LineBreak));
    const Lines lines = PluginLines(text);
    CHECK(lines.size() == std::size_t(lineCount));
    const std::string runProblem = CheckRun(lines, run, firstLine);
    CHECK_MESSAGE(runProblem.empty(), runProblem);
    const std::string absentProblem = CheckAbsent(lines, absent);
    CHECK_MESSAGE(absentProblem.empty(), absentProblem);
}

} // namespace brastel::testing
