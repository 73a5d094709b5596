// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/PluginScope.h"

#include "pawn/PawnExpression.h"
#include "pawn/PawnLexer.h"
#include "pawn/PawnSource.h"

#include <algorithm>
#include <span>

namespace brastel::plugin_check {

namespace {

using pawn::Symbol;
using pawn::SymbolKind;
using pawn::TokenKind;

// Turns a generated plugin into lists of its own declarations and macros, each with the offset
// from which it is known, and answers name lookups at a given offset from them. Read fills the
// lists line by line, because an "#if" or an array size is worked out from what the lines before
// it declared or included. A symbol lookup takes the last own entry whose range covers the offset,
// then the include table, then the compiler's constants. Everywhere is the open end of such a
// range; as a start it keeps a name unknown at every offset.
constexpr std::size_t Everywhere = std::string_view::npos;

// Strips blanks and control bytes, a line's CR included. The casts keep bytes from 0x80 up, which
// a signed char would make negative and so "smaller" than a blank.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

// A token of the emitter's own text, with its offset in the plugin.
struct OwnToken {
    TokenKind kind;
    std::string_view text;
    std::size_t offset;
    // Stays true for the last token of a line, so a reader must check that a next token exists.
    bool glued; // the next token follows without a blank
};

// The kind is compared as well as the text, so that a token of another kind, such as a literal, is
// not taken for punctuation or a keyword.
bool Is(const OwnToken& token, std::string_view text)
{
    return (token.kind == TokenKind::Symbol || token.kind == TokenKind::Name) && token.text == text;
}

// The table's section for the version: 1.9 reads 1.10's, the nearest whose files are at hand.
std::string_view TableVersion(AmxModXVersion version)
{
    return version == AmxModXVersion::V1_8_2 ? "1.8.2" : "1.10";
}

// The number that the compiler's constants are looked up with. Here 1.9 keeps its own value, 190,
// although its include table is the one of 1.10.
int VersionNumber(AmxModXVersion version)
{
    switch (version) {
    case AmxModXVersion::V1_8_2:
        return 182;
    case AmxModXVersion::V1_9:
        return 190;
    case AmxModXVersion::V1_10:
        return 1100;
    }
    return 1100;
}

} // namespace

// The table, the version number and the rules must be set before Read runs: it evaluates "#if"
// conditions and array sizes through ScopeAt, which uses all of them.
PluginScope::PluginScope(std::string_view plugin, const std::vector<Placement>& placements,
                         AmxModXVersion version)
    : table_(pawn::IncludeSymbols::ForVersion(TableVersion(version))), versionNumber_(VersionNumber(version))
{
    rules_.joinsStrings = version != AmxModXVersion::V1_8_2;
    rules_.tagofTagCrashes = version == AmxModXVersion::V1_8_2;
    // Copied after both flags are set, so that the two sets of rules differ in joinsStrings at
    // most.
    joiningRules_ = rules_;
    joiningRules_.joinsStrings = true;
    Read(plugin, placements);
}

// files_ says which include files count. It has no offsets: while Read runs it covers the includes
// met so far, afterwards all of them, wherever the lookup is made.
const pawn::Symbol* PluginScope::IncludeSymbol(std::string_view name) const
{
    if (const Symbol* symbol = table_ ? table_->Find(name, files_) : nullptr)
        return symbol;
    return pawn::CompilerConstant(name, versionNumber_);
}

const pawn::Macro* PluginScope::IncludeMacro(std::string_view name) const
{
    return table_ ? table_->FindMacro(name, files_) : nullptr;
}

const pawn::Symbol* PluginScope::At::Find(std::string_view name) const
{
    // The innermost declaration known here: locals are read after the globals they may hide.
    const Symbol* found = nullptr;
    // Goes through the whole list without stopping, so the last match wins. The range is
    // half-open: at the offset of the closing brace a local is no longer known. The returned
    // pointer leads into own_, so it must not be kept while Read still adds to it.
    for (const Own& own : plugin_.own_) {
        if (own.name == name && own.from <= offset_ && offset_ < own.to)
            found = &own.symbol;
    }
    return found ? found : plugin_.IncludeSymbol(name);
}

const pawn::Macro* PluginScope::At::FindMacro(std::string_view name) const
{
    const pawn::Macro* found = nullptr;
    // A macro has a start but no end, so of two with the same name the later one counts from its
    // line on.
    for (const OwnMacro& own : plugin_.macros_) {
        if (own.macro.name == name && own.from <= offset_)
            found = &own.macro;
    }
    return found ? found : plugin_.IncludeMacro(name);
}

void PluginScope::Read(std::string_view plugin, const std::vector<Placement>& placements)
{
    // The emitter's own text: the plugin with the fields' bytes left out, and where each stretch
    // of it lies in the plugin.
    std::string own;
    // Maps a run of the own text back to the plugin: the offsets at which the run starts in each.
    struct Stretch {
        std::size_t own;
        std::size_t plugin;
    };
    std::vector<Stretch> stretches;
    std::size_t at = 0;
    for (const Placement& placement : placements) {
        // Placements are taken in ascending order; one that starts inside a stretch already left
        // out is passed over.
        if (placement.offset < at)
            continue;
        stretches.push_back({own.size(), at});
        own.append(plugin.substr(at, placement.offset - at));
        at = placement.offset + placement.length;
    }
    stretches.push_back({own.size(), at});
    // The bound keeps substr from throwing if the last placement ends beyond the text.
    own.append(plugin.substr(std::min(at, plugin.size())));
    // Finds the last stretch that starts at or before the offset. With "ab", a field of 3 bytes
    // and "cd", the stretches are {0, 0} and {2, 5}; own offset 1 stays 1, and 2 becomes 5, the
    // place after the field. The first stretch starts at 0, so there is one to step back to.
    const auto inPlugin = [&](std::size_t offset) {
        const auto stretch = std::upper_bound(stretches.begin(), stretches.end(), offset,
                                              [](std::size_t value, const Stretch& s) {
                                                  return value < s.own;
                                              }) -
                             1;
        return stretch->plugin + (offset - stretch->own);
    };

    // Conditions of "#if" lines: whether each level is read.
    struct Condition {
        // The branch being read now is the chosen one.
        bool parsing;
        // Some branch of this level has been chosen already, so "#else" must not be.
        bool taken;
        // The text around the "#if" was itself skipped, so no branch of it may be read.
        bool outerSkips;
    };
    std::vector<Condition> conditions;
    // Looking at the innermost level is enough, since outerSkips carries the state of the levels
    // around it.
    const auto skipping = [&] {
        return !conditions.empty() && (!conditions.back().parsing || conditions.back().outerSkips);
    };

    // Globals and function headers are recognised at depth 0 only.
    int depth = 0;
    std::vector<std::vector<std::size_t>> blocks; // the locals of each open block (indices in own_)
    std::vector<std::size_t> parameters;          // of the function whose header was read last

    std::size_t lineStart = 0;
    while (lineStart < own.size()) {
        const std::size_t lineFeed = own.find('\n', lineStart);
        const std::size_t lineEnd = lineFeed == std::string::npos ? own.size() : lineFeed;
        const std::string_view line = std::string_view(own).substr(lineStart, lineEnd - lineStart);
        const std::size_t start = lineStart;
        // Moved on before the line is handled, so that each "continue" below goes to the next
        // line.
        lineStart = lineEnd + 1;
        const std::string_view trimmed = Trimmed(line);
        if (!trimmed.empty() && trimmed[0] == '#') {
            std::string_view directive = Trimmed(trimmed.substr(1));
            std::size_t wordEnd = 0;
            while (wordEnd < directive.size() && pawn::IsNameChar(directive[wordEnd]))
                ++wordEnd;
            const std::string_view word = directive.substr(0, wordEnd);
            const std::string_view argument = Trimmed(directive.substr(wordEnd));
            const std::size_t where = inPlugin(start);
            // The condition words come before the test for skipped text, so that levels nested in
            // a skipped branch are still counted and each "#endif" closes its own level.
            if (word == "if") {
                const bool outer = skipping();
                // In skipped text the condition is not evaluated, since its names may be unknown
                // there. A condition without a constant value counts as 0.
                const bool value = !outer && pawn::ConstantValue(argument, ScopeAt(where)).value_or(0) != 0;
                conditions.push_back({value, value, outer});
            } else if (word == "else" && !conditions.empty()) {
                // After a nested "#if" in skipped text this turns parsing on, but outerSkips still
                // keeps the branch from being read.
                conditions.back().parsing = !conditions.back().taken;
                conditions.back().taken = true;
            } else if (word == "endif" && !conditions.empty()) {
                conditions.pop_back();
            } else if (skipping()) {
            } else if (word == "include" || word == "tryinclude") {
                std::string name(argument);
                // Takes off the pair of brackets or quotes: "<fun>" has 5 characters, and the 3
                // after the first are kept.
                if (!name.empty() && (name.front() == '<' || name.front() == '"'))
                    name = name.substr(1, name.size() - 2);
                name = std::string(Trimmed(name));
                if (name.size() > 4 && name.ends_with(".inc"))
                    name.resize(name.size() - 4);
                includes_.push_back(name);
                if (table_ && !table_->HasFile(name))
                    missing_.push_back(name);
                // Worked out anew after each include, so that the next "#if" or array size can use
                // what the file declares.
                if (table_)
                    files_ = table_->FilesReached(includes_);
            } else if (word == "define") {
                // The whole line of the plugin, the fields in it included, as the compiler reads it.
                const std::size_t pluginLineEnd = std::min(plugin.find('\n', where), plugin.size());
                const pawn::SourceReading read = pawn::ReadSourceLines(plugin, where, pluginLineEnd);
                // The reading may hold more than one line; the macro is taken from the first.
                std::string_view text = Trimmed(std::string_view(read.text).substr(0, read.text.find('\n')));
                text = Trimmed(text.substr(1)); // "#"
                text = Trimmed(text.substr(6)); // "define"
                std::size_t end = 0;
                int brackets = 0;
                // Finds the end of the name with its parameter list: the first blank outside
                // brackets. For "MAX(%1, %2) body" the blank after the comma is inside them, so
                // end is 11, and the macro gets the name "MAX", the parameters "(%1, %2)" and the
                // text "body".
                while (end < text.size() && (brackets > 0 || static_cast<unsigned char>(text[end]) > ' ')) {
                    brackets += text[end] == '(' ? 1 : text[end] == ')' ? -1 : 0;
                    ++end;
                }
                std::size_t nameEnd = 0;
                while (nameEnd < end && pawn::IsNameChar(text[nameEnd]))
                    ++nameEnd;
                // Without a name there is nothing to look up, and the line is left out.
                if (nameEnd > 0)
                    macros_.push_back({{std::string(text.substr(0, nameEnd)),
                                        std::string(text.substr(nameEnd, end - nameEnd)),
                                        std::string(Trimmed(text.substr(end)))},
                                       where});
            }
            continue;
        }
        // Braces in a skipped branch must not count either, or a block opened in both branches
        // would raise the depth twice.
        if (skipping())
            continue;

        // The line's tokens.
        std::vector<OwnToken> tokens;
        for (std::size_t offset = 0; offset < line.size();) {
            const pawn::Token token = pawn::ReadToken(line, offset);
            offset = token.End();
            if (token.kind == TokenKind::Blank || token.kind == TokenKind::Comment) {
                // A blank or comment only marks the token before it as not glued; it gets no entry
                // of its own.
                if (!tokens.empty())
                    tokens.back().glued = false;
                continue;
            }
            tokens.push_back(
                {token.kind, line.substr(token.offset, token.length), inPlugin(start + token.offset), true});
        }
        for (std::size_t index = 0; index < tokens.size(); ++index) {
            const OwnToken& token = tokens[index];
            if (Is(token, "{")) {
                ++depth;
                blocks.emplace_back();
                // The brace that leaves the top level opens the body of the function read last.
                // Its parameters become known here and join the block's locals, so that the
                // matching "}" ends them too.
                if (depth == 1) {
                    for (const std::size_t parameter : parameters)
                        own_[parameter].from = token.offset;
                    blocks.back() = parameters;
                    parameters.clear();
                }
                continue;
            }
            if (Is(token, "}")) {
                if (!blocks.empty()) {
                    // The locals of the block end at its brace, which uncovers any outer
                    // declaration they hid.
                    for (const std::size_t local : blocks.back())
                        own_[local].to = token.offset;
                    blocks.pop_back();
                }
                // Kept from going below 0, since later globals and headers are found by depth
                // being exactly 0.
                depth = std::max(0, depth - 1);
                continue;
            }
            // A tag before a name: "Tag:".
            const auto tagAt = [&](std::size_t& i) {
                std::string tag;
                if (i + 1 < tokens.size() && tokens[i].kind == TokenKind::Name && tokens[i].glued &&
                    Is(tokens[i + 1], ":")) {
                    tag = std::string(tokens[i].text);
                    i += 2;
                }
                return tag == "_" ? std::string() : tag;
            };
            // Declarators after "new": [Tag:]name[size]... [= value], ... to ";" or the line's end.
            if (Is(token, "new") || Is(token, "static")) {
                std::size_t i = index + 1;
                if (i < tokens.size() && Is(tokens[i], "const"))
                    ++i;
                while (i < tokens.size()) {
                    const std::string tag = tagAt(i);
                    // A declarator without a name ends the list; what was declared before it
                    // stays.
                    if (i >= tokens.size() || tokens[i].kind != TokenKind::Name)
                        break;
                    Own declared;
                    declared.name = std::string(tokens[i].text);
                    declared.symbol.kind = SymbolKind::Variable;
                    declared.symbol.tag = tag;
                    ++i;
                    while (i < tokens.size() && Is(tokens[i], "[")) {
                        const std::size_t open = i + 1;
                        while (i < tokens.size() && !Is(tokens[i], "]"))
                            ++i;
                        std::string size;
                        // The parts are joined with blanks so that neighbouring words do not run
                        // together: "[MAX+1]" gives "MAX + 1 ".
                        for (std::size_t part = open; part < i; ++part)
                            size.append(tokens[part].text).append(" ");
                        // Sizes are kept for the first two dimensions, while dimensions counts all
                        // of them. A size that has no constant value is stored as 0.
                        if (declared.symbol.dimensions < 2)
                            declared.symbol.sizes[declared.symbol.dimensions] =
                                pawn::ConstantValue(size, ScopeAt(tokens[open - 1].offset)).value_or(0);
                        ++declared.symbol.dimensions;
                        ++i;
                    }
                    int brackets = 0;
                    // Skips the initial value. Commas inside brackets belong to it: in "new a =
                    // max(1, 2), b" the first comma is met at bracket depth 1, and only the second
                    // leads to b.
                    while (i < tokens.size() &&
                           (brackets > 0 || (!Is(tokens[i], ",") && !Is(tokens[i], ";")))) {
                        brackets += Is(tokens[i], "(") || Is(tokens[i], "[") || Is(tokens[i], "{")   ? 1
                                    : Is(tokens[i], ")") || Is(tokens[i], "]") || Is(tokens[i], "}") ? -1
                                                                                                     : 0;
                        ++i;
                    }
                    const std::size_t end = i < tokens.size() ? tokens[i].offset : inPlugin(lineEnd);
                    // A local is known only after its own declarator, so that in "new x = x" the
                    // second x is the outer one. A global is known from the start of the text.
                    declared.from = depth == 0 ? 0 : end;
                    declared.to = Everywhere;
                    own_.push_back(std::move(declared));
                    // Remembered by index, because own_ may move its elements as it grows.
                    if (depth > 0 && !blocks.empty())
                        blocks.back().push_back(own_.size() - 1);
                    if (i < tokens.size() && Is(tokens[i], ","))
                        ++i;
                    else
                        break;
                }
                index = i;
                continue;
            }
            // A function's header at the top level: [public|stock] [Tag:]name(parameters).
            if (depth == 0 && token.kind == TokenKind::Name) {
                std::size_t i = index;
                if (Is(tokens[i], "public") || Is(tokens[i], "stock"))
                    ++i;
                const std::string tag = tagAt(i);
                // Not a header that starts at this token; index has not moved, so the scan tries
                // again from the next one.
                if (i + 1 >= tokens.size() || tokens[i].kind != TokenKind::Name || !Is(tokens[i + 1], "("))
                    continue;
                Own function;
                function.name = std::string(tokens[i].text);
                function.symbol.kind = SymbolKind::Function;
                function.symbol.function = pawn::FunctionKind::Own;
                function.symbol.tag = tag;
                function.from = 0;
                function.to = Everywhere;
                i += 2;
                // Drops the parameters of an earlier header whose body never opened; their entries
                // keep a start of Everywhere and are never found.
                parameters.clear();
                // Each turn reads one parameter: [const] [&] [Tag:] name [size]... [= default].
                while (i < tokens.size() && !Is(tokens[i], ")")) {
                    pawn::Parameter parameter;
                    if (Is(tokens[i], "const"))
                        ++i;
                    if (i < tokens.size() && Is(tokens[i], "&")) {
                        parameter.kind = pawn::Parameter::Kind::Reference;
                        ++i;
                    }
                    const std::string parameterTag = tagAt(i);
                    Own declared;
                    declared.symbol.kind = SymbolKind::Variable;
                    declared.symbol.tag = parameterTag;
                    if (i < tokens.size() && tokens[i].kind == TokenKind::Name) {
                        declared.name = std::string(tokens[i].text);
                        ++i;
                    }
                    while (i < tokens.size() && Is(tokens[i], "[")) {
                        // Brackets win over "&": the kind becomes Array even if Reference was set.
                        parameter.kind = pawn::Parameter::Kind::Array;
                        ++parameter.dimensions;
                        ++declared.symbol.dimensions;
                        while (i < tokens.size() && !Is(tokens[i], "]"))
                            ++i;
                        ++i;
                    }
                    while (i < tokens.size() && !Is(tokens[i], ",") && !Is(tokens[i], ")")) {
                        if (Is(tokens[i], "="))
                            parameter.hasDefault = true;
                        ++i;
                    }
                    function.symbol.parameters.push_back(parameter);
                    // A parameter without a name, such as "...", still has its place in the
                    // signature but makes no local.
                    if (!declared.name.empty()) {
                        declared.to = Everywhere;
                        declared.from = Everywhere; // until the body opens
                        own_.push_back(std::move(declared));
                        parameters.push_back(own_.size() - 1);
                    }
                    if (i < tokens.size() && Is(tokens[i], ","))
                        ++i;
                }
                own_.push_back(std::move(function));
                index = i;
            }
        }
    }
}

} // namespace brastel::plugin_check
