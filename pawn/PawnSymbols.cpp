// SPDX-License-Identifier: GPL-3.0-or-later
#include "pawn/PawnSymbols.h"

#include <array>
#include <cctype>

namespace brastel::pawn {

namespace {

// Sets only the kind, value and tag. The other fields keep the defaults of Symbol, so a constant
// has no dimensions and no parameters.
Symbol ConstantSymbol(std::int64_t value, std::string tag = {})
{
    Symbol symbol;
    symbol.kind = SymbolKind::Constant;
    symbol.value = value;
    symbol.tag = std::move(tag);
    return symbol;
}

struct CompilerConstantEntry {
    std::string_view name;
    Symbol symbol;
    // 0 admits every version; otherwise the same numbering as CompilerConstant's version argument.
    int since = 0; // the first compiler version that has it
};

// Built on the first call and kept for the whole run, so CompilerConstant can hand out pointers
// into it. A name may have several rows, as "__Pawn" has; those must stand in rising order of
// since, because the last row that fits wins. The array size has to follow the number of rows.
const std::array<CompilerConstantEntry, 14>& CompilerConstants()
{
    static const std::array<CompilerConstantEntry, 14> constants = {{
        {"true", ConstantSymbol(1, "bool")},
        {"false", ConstantSymbol(0, "bool")},
        {"EOS", ConstantSymbol(0)},
        {"cellbits", ConstantSymbol(32)},
        {"cellmax", ConstantSymbol(2147483647)},
        {"cellmin", ConstantSymbol(-2147483647 - 1)},
        {"charbits", ConstantSymbol(8)},
        {"charmin", ConstantSymbol(0)},
        {"charmax", ConstantSymbol(254)},
        {"ucharmax", ConstantSymbol(16777215)},
        {"__Pawn", ConstantSymbol(768), 0},
        {"__Pawn", ConstantSymbol(778), 190},
        {"debug", ConstantSymbol(2)},
        {"__LINE__", ConstantSymbol(1), 190}, // the line's number: above 0
    }};
    return constants;
}

} // namespace

std::vector<Parameter> ParametersFromCode(std::string_view code)
{
    std::vector<Parameter> parameters;
    // Each round takes one letter and the digits behind it. "vA33." gives a value, an array of
    // size 33 with a default, and the variadic rest.
    for (std::size_t at = 0; at < code.size();) {
        const char letter = code[at++];
        Parameter parameter;
        parameter.hasDefault = letter >= 'A' && letter <= 'Z';
        switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'r':
            parameter.kind = Parameter::Kind::Reference;
            break;
        case 'a':
            parameter.kind = Parameter::Kind::Array;
            parameter.dimensions = 1;
            break;
        case 'm':
            parameter.kind = Parameter::Kind::Array;
            parameter.dimensions = 2;
            break;
        case '.':
            parameter.kind = Parameter::Kind::Variadic;
            break;
        // "v" and letters not listed above stay what a fresh Parameter is: a value.
        default:
            break;
        }
        while (at < code.size() && code[at] >= '0' && code[at] <= '9')
            parameter.size = parameter.size * 10 + (code[at++] - '0');
        parameters.push_back(parameter);
    }
    return parameters;
}

// Writes the spelling that ParametersFromCode reads, so a change to one needs the same change in
// the other.
std::string ParameterCode(const std::vector<Parameter>& parameters)
{
    std::string code;
    for (const Parameter& parameter : parameters) {
        char letter = 'v';
        switch (parameter.kind) {
        case Parameter::Kind::Value:
            letter = 'v';
            break;
        case Parameter::Kind::Reference:
            letter = 'r';
            break;
        case Parameter::Kind::Array:
            // More than two dimensions are written as "m" too, and read back as two.
            letter = parameter.dimensions > 1 ? 'm' : 'a';
            break;
        case Parameter::Kind::Variadic:
            letter = '.';
            break;
        }
        // "." has no upper case, so a variadic parameter is written without its default mark.
        if (parameter.hasDefault && letter != '.')
            letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        code += letter;
        // Size 0 means any size and gets no digits; reading a letter without digits gives 0 again.
        if (parameter.kind == Parameter::Kind::Array && parameter.size > 0)
            code += std::to_string(parameter.size);
    }
    return code;
}

const Symbol* CompilerConstant(std::string_view name, int version)
{
    const Symbol* found = nullptr;
    // The search runs on after a match so that a later row can replace an earlier one: "__Pawn" is
    // 768 for version 182 and 778 for 190. "__LINE__" gives null below 190.
    for (const CompilerConstantEntry& entry : CompilerConstants()) {
        if (entry.name == name && version >= entry.since)
            found = &entry.symbol;
    }
    return found;
}

// The replacement texts are fixed patterns, quotes included, and not the real day or time. The
// pointers stay valid for the whole run.
const Macro* CompilerMacro(std::string_view name)
{
    // The day and time of compiling, in the compiler's format.
    static const Macro date{"__DATE__", "", "\"MM/DD/YYYY\""};
    static const Macro time{"__TIME__", "", "\"HH:MM:SS\""};
    if (name == date.name)
        return &date;
    if (name == time.name)
        return &time;
    return nullptr;
}

} // namespace brastel::pawn
