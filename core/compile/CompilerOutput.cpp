// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compile/CompilerOutput.h"

#include <array>
#include <charconv>

namespace brastel {

namespace {

// Parses the compiler's printed output line by line into messages, a version text and a "Done."
// flag. The small Take helpers consume a string view from its front, and the readers chain them,
// giving up at the first part that does not fit. ReadCompilerMessage joins the readers for a place
// and for a kind, and ReadCompilerOutput tries it on each line before the other forms.
// AmxModXVersionOfCompiler uses the same helpers to map the version text to a supported version.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number at the start of text, taken off it; nothing when text starts with no digit.
std::optional<int> TakeNumber(std::string_view& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for int counts as no number too. text is shortened only on success, so a
    // caller still holds the whole of it after a failure.
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    text.remove_prefix(std::size_t(end - text.data()));
    return value;
}

bool TakePrefix(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// The version word of a banner line, or nothing for any other line.
std::optional<std::string_view> BannerVersion(std::string_view line)
{
    for (const std::string_view start :
         {std::string_view("AMX Mod X Compiler "), std::string_view("Welcome to the AMX Mod X ")}) {
        const std::size_t at = line.find(start);
        if (at == std::string_view::npos)
            continue;
        std::string_view rest = line.substr(at + start.size());
        // Cuts at the next blank, or keeps everything when there is none: "1.8.1-300 Compiler."
        // gives "1.8.1-300", and "1.10.0" stays whole.
        rest = rest.substr(0, rest.find(' '));
        if (!rest.empty() && IsDigit(rest.front()))
            return rest;
    }
    return std::nullopt;
}

// "(LINE)" or "(FIRST -- LAST)" just in front of the ") : " at close.
bool ReadLines(std::string_view line, std::size_t close, CompilerMessage& message, std::size_t& open)
{
    // The nearest bracket before close is taken, so brackets earlier in the path do not disturb
    // it.
    open = line.rfind('(', close);
    if (open == std::string_view::npos)
        return false;
    std::string_view numbers = line.substr(open + 1, close - open - 1);
    const std::optional<int> first = TakeNumber(numbers);
    if (!first)
        return false;
    int last = *first;
    // Anything after the first number must be a complete range. For "7 -- 9" the first number
    // leaves " -- 9", the prefix leaves "9", and the second number leaves nothing. For "4" nothing
    // is left at once, and last stays 4.
    if (!numbers.empty()) {
        if (!TakePrefix(numbers, " -- "))
            return false;
        const std::optional<int> end = TakeNumber(numbers);
        if (!end || !numbers.empty())
            return false;
        last = *end;
    }
    message.line = *first;
    message.lastLine = last;
    return true;
}

// "KIND NNN: TEXT" after the ") : ".
bool ReadKindAndText(std::string_view rest, CompilerMessage& message)
{
    static constexpr std::array kinds = {CompilerMessageKind::FatalError, CompilerMessageKind::Error,
                                         CompilerMessageKind::Warning};
    for (const CompilerMessageKind kind : kinds) {
        // A fresh copy for each kind, since a failed attempt may already have taken a prefix off.
        std::string_view text = rest;
        if (!TakePrefix(text, CompilerMessageKindName(kind)) || !TakePrefix(text, " "))
            continue;
        // Returns instead of trying the next kind: no two kind names begin alike, so once one has
        // matched, no other can.
        if (text.size() < 3 || !IsDigit(text[0]) || !IsDigit(text[1]) || !IsDigit(text[2]))
            return false;
        const std::optional<int> number = TakeNumber(text);
        if (!number || !TakePrefix(text, ": "))
            return false;
        message.kind = kind;
        message.number = *number;
        message.text = std::string(text);
        return true;
    }
    return false;
}

} // namespace

std::string_view CompilerMessageKindName(CompilerMessageKind kind)
{
    switch (kind) {
    case CompilerMessageKind::Error:
        return "error";
    case CompilerMessageKind::FatalError:
        return "fatal error";
    case CompilerMessageKind::Warning:
        return "warning";
    }
    return "error";
}

std::optional<CompilerMessage> ReadCompilerMessage(std::string_view line)
{
    // The first ") : " that stands after "(LINE" and before "KIND NNN: " ends the place: a
    // folder's name may hold brackets, and the text after it anything at all.
    for (std::size_t close = line.find(") : "); close != std::string_view::npos;
         close = line.find(") : ", close + 1)) {
        // Starts anew for each candidate, because ReadLines may have filled in line numbers before
        // the rest of the line turned out not to fit.
        CompilerMessage message;
        std::size_t open = 0;
        // open is 0 when the line begins with the bracket, which leaves no file name, so that is
        // no message.
        if (!ReadLines(line, close, message, open) || open == 0)
            continue;
        // The 4 is the length of ") : ".
        if (!ReadKindAndText(line.substr(close + 4), message))
            continue;
        message.file = std::string(line.substr(0, open));
        message.compilerLine = std::string(line);
        return message;
    }
    return std::nullopt;
}

CompilerOutput ReadCompilerOutput(std::string_view output)
{
    CompilerOutput read;
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        std::string_view line = output.substr(0, end);
        output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        if (std::optional<CompilerMessage> message = ReadCompilerMessage(line)) {
            read.messages.push_back(std::move(*message));
        } else if (line == "Done.") {
            read.done = true;
        } else if (read.versionText.empty()) {
            // Looked for only until a version is found, so the first banner wins and a later one
            // cannot replace it.
            if (const std::optional<std::string_view> version = BannerVersion(line))
                read.versionText = std::string(*version);
        }
    }
    return read;
}

std::optional<AmxModXVersion> AmxModXVersionOfCompiler(std::string_view versionText)
{
    std::string_view text = versionText;
    const std::optional<int> major = TakeNumber(text);
    if (!major || !TakePrefix(text, "."))
        return std::nullopt;
    const std::optional<int> minor = TakeNumber(text);
    if (!minor)
        return std::nullopt;
    int patch = 0;
    // The patch is optional and counts as 0 when absent. What follows the numbers is not looked
    // at: "1.8.1-300" gives 1, 8 and 1, and "-300" stays unread.
    if (TakePrefix(text, ".")) {
        const std::optional<int> number = TakeNumber(text);
        if (!number)
            return std::nullopt;
        patch = *number;
    }
    // A major version above 1 counts as the newest known one; 0 has no match.
    if (*major != 1)
        return *major > 1 ? std::optional(AmxModXVersion::V1_10) : std::nullopt;
    // 1.50 to 1.76 came before 1.8.0; 1.10 and on after 1.9.
    if (*minor >= 50)
        return std::nullopt;
    // Minor numbers are compared as whole numbers, so 1.10 has minor 10 and ranks above 1.9. The
    // test for 50 and up has to come first, or 1.76 would be taken for 1.10.
    if (*minor >= 10)
        return AmxModXVersion::V1_10;
    if (*minor == 9 || (*minor == 8 && patch >= 3))
        return AmxModXVersion::V1_9;
    // 1.8.1-300 is the compiler that AMX Mod X 1.8.2 ships, unchanged since 1.8.1.
    if (*minor == 8 && (patch == 1 || patch == 2))
        return AmxModXVersion::V1_8_2;
    return std::nullopt;
}

} // namespace brastel
