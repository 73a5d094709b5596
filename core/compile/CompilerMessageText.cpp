// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compile/CompilerMessageText.h"

#include "core/compile/CompileMessages.h"

#include <optional>

namespace brastel {

namespace {

// Turns parsed compiler messages into text in the chosen language. KnownText finds the catalogue
// pattern that a message's English fits and pulls out the names and numbers standing at its
// placeholders; the translation is then looked up by that pattern and filled with them again. A
// text that fits no pattern passes through unchanged and yields no arguments. Explanations are
// chosen by the message's number instead, and the version note by comparing the compiler's version
// with the server's.
constexpr std::string_view CompilerContext = "Compiler";

// A % at the very end of the pattern, or before anything but 1 to 9, is an ordinary character that
// the text must hold as well. The size test comes before the look at the next character, so at may
// be the last index.
bool IsPlaceholder(std::string_view pattern, std::size_t at)
{
    return pattern[at] == '%' && at + 1 < pattern.size() && pattern[at + 1] >= '1' && pattern[at + 1] <= '9';
}

// Matches text against pattern, whose %1 … %9 stand for any text; the texts they stand for go
// into arguments in the order of their numbers.
bool Match(std::string_view pattern, std::string_view text, std::vector<std::string>& arguments)
{
    // Compares plain characters one by one up to the first placeholder. There the recursive call
    // takes over the whole rest of the pattern, so the loop never goes on past a placeholder.
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (!IsPlaceholder(pattern, at)) {
            if (text.empty() || text.front() != pattern[at])
                return false;
            text.remove_prefix(1);
            continue;
        }
        const std::size_t index = std::size_t(pattern[at + 1] - '1');
        const std::string_view rest = pattern.substr(at + 2);
        // The shortest text that lets the rest match: the compiler's names hold no quote, and
        // what follows a placeholder is a quote, a bracket or the end.
        for (std::size_t length = 0; length <= text.size(); ++length) {
            // Each length is tried on a copy, so an attempt that fails leaves nothing behind in
            // the caller's arguments.
            std::vector<std::string> tried = arguments;
            if (!Match(rest, text.substr(length), tried))
                continue;
            // The recursion fills later placeholders first, so the list may already be longer than
            // index. For the pattern "%1 to %2" and the text "a to b", the inner call sets slot 1
            // to "b" and grows the list to two; then slot 0 gets "a", with no resize.
            if (tried.size() <= index)
                tried.resize(index + 1);
            tried[index] = std::string(text.substr(0, length));
            arguments = std::move(tried);
            return true;
        }
        return false;
    }
    // Text left over after the pattern's end is a mismatch, so a pattern does not fit a text that
    // merely begins like it.
    return text.empty();
}

struct Known {
    std::string_view english; // the catalogue's pattern
    std::vector<std::string> arguments;
};

// The first entry that fits wins, so the catalogue's order matters where two patterns could fit
// one text. The arguments start empty for each entry.
std::optional<Known> KnownText(const CompilerMessage& message)
{
    for (const CatalogueMessage& entry : CompileMessageCatalogue()) {
        if (entry.context != CompilerContext)
            continue;
        std::vector<std::string> arguments;
        if (Match(entry.english, message.text, arguments))
            return Known{entry.english, std::move(arguments)};
    }
    return std::nullopt;
}

// A braced list has its length fixed where it is written, so each number of arguments needs a call
// of its own. The default case reads the first two elements and is reached only with two or more.
std::string Filled(std::string_view pattern, const std::vector<std::string>& arguments)
{
    switch (arguments.size()) {
    case 0:
        return FormatMessage(pattern, {});
    case 1:
        return FormatMessage(pattern, {arguments[0]});
    default:
        return FormatMessage(pattern, {arguments[0], arguments[1]});
    }
}

// Plain words for the messages that admins meet most, by the compiler's number for them (the
// same in every AMX Mod X version).
struct Explanation {
    int number;
    std::string_view english;
};

constexpr Explanation Explanations[] = {
    {1, "The compiler expected another sign here: a ; ) ] or } is missing, or a quote inside a text ended "
        "the text too early. Look at the end of this line and of the line before it."},
    {17, "The compiler knows no such name: no variable, constant or function of that name is declared. It "
         "is a typo, a missing #include, or a function of a newer AMX Mod X than this compiler's. Where a "
         "field is written into the code as it stands (a health, an access flag), put a number or a known "
         "constant there."},
    {27, "An escape with ^ that Pawn does not know, or text between single quotes. In a text ^ starts an "
         "escape (^n, ^t, ^\", ^^): write ^^ for the sign ^ itself."},
    {35, "A value of the wrong type is passed to a function: a text in quotes where a number is expected, "
         "or a number where a text is. Look at which values go into this call."},
    {37, "A text in quotes does not end on its line: a quote \" inside a field ends the text too early, or "
         "the closing quote is missing. Write ^\" for a quote inside a text."},
    {100, "The compiler has no such include file in its folder addons/amxmodx/scripting/include, or "
          "cannot read it. Include files differ between AMX Mod X versions (dhudmessage is not part of "
          "1.8.2): choose the server's version (the list «AMX Mod X на сервере», brastel-gen --amxmodx), "
          "or put the module's .inc file into that folder."},
    {213, "A value of one kind (tag) is used where another is expected: a fractional number (Float:) where "
          "a whole number is wanted, or the other way round. The plugin compiles, but the value may be read "
          "wrong: write 1.0 for a Float, 1 for a whole number."},
    {217, "The lines of one block are indented unevenly (tabs and blanks mixed). It changes nothing in what "
          "the plugin does; #pragma tabsize 0 at the top switches the warning off."},
};

} // namespace

std::string CompilerMessageText(const CompilerMessage& message)
{
    // The lookup goes by the pattern, not by message.text, because the message has its names
    // already put in and would not equal the catalogue's English.
    if (const std::optional<Known> known = KnownText(message))
        return Filled(TranslatedMessage(CompileMessageCatalogue(), CompilerContext, known->english),
                      known->arguments);
    return message.text;
}

std::vector<std::string> CompilerMessageArguments(const CompilerMessage& message)
{
    // known is a local copy, so its arguments can be moved out. A known text without placeholders
    // gives an empty list, just as an unknown text does.
    std::optional<Known> known = KnownText(message);
    return known ? std::move(known->arguments) : std::vector<std::string>();
}

std::string CompilerMessageHeading(const CompilerMessage& message)
{
    std::string number = std::to_string(message.number);
    // Pads to three digits as the compiler prints them: 17 has two digits, gets one zero and
    // becomes "017"; 217 stays as it is. The size is compared first because 3 minus a larger
    // unsigned size would wrap to a huge count.
    number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
    return TranslatedMessage(CompileMessageCatalogue(), "Compile", CompilerMessageKindName(message.kind)) +
           " " + number;
}

std::string CompilerMessageExplanation(const CompilerMessage& message)
{
    // The English explanation is also the key of its translation, so a wording changed in the
    // table must be changed in the catalogue as well.
    for (const Explanation& explanation : Explanations) {
        if (explanation.number == message.number)
            return TranslatedMessage(CompileMessageCatalogue(), "CompilerExplanation", explanation.english);
    }
    return std::string();
}

std::string CompilerMessageLines(const CompilerMessage& message)
{
    if (message.lastLine == message.line)
        return CompileMessage("line %1", {std::to_string(message.line)});
    return CompileMessage("lines %1–%2", {std::to_string(message.line), std::to_string(message.lastLine)});
}

// Equal versions return early, so the comparison after that only has to tell newer from older. It
// compares the enumerators themselves, which makes their order in AmxModXVersion matter: a later
// version must have the greater value.
std::string CompilerVersionNote(std::string_view versionText, AmxModXVersion server)
{
    const std::optional<AmxModXVersion> compiler = AmxModXVersionOfCompiler(versionText);
    const std::string_view serverName = AmxModXVersionName(server);
    if (!compiler)
        return CompileMessage(
            "The compiler says it is of version %1, which is none of the AMX Mod X versions "
            "that plugins are written for (1.8.2, 1.9, 1.10); the server runs %2.",
            {versionText, serverName});
    if (*compiler == server)
        return std::string();
    const std::string_view compilerName = AmxModXVersionName(*compiler);
    if (*compiler > server)
        return CompileMessage(
            "The compiler is of AMX Mod X %1 and the server runs %2: a plugin built by a newer "
            "compiler may call functions that the server lacks. Compile with the compiler of "
            "the server's AMX Mod X, or choose the version the server runs.",
            {compilerName, serverName});
    return CompileMessage(
        "The compiler is of AMX Mod X %1 and the server runs %2: an older compiler lacks the "
        "include files and functions of newer versions, and the plugin may not compile. "
        "Compile with the compiler of the server's AMX Mod X.",
        {compilerName, serverName});
}

} // namespace brastel
