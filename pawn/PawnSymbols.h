// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The names that Pawn code can use where a field lands, as the AMX Mod X compiler knows them:
// its own constants, what the include files declare, and the plugin's own declarations. Plain
// standard C++.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brastel::pawn {

// What one compiler version reads differently.
struct CompilerRules {
    bool joinsStrings = true;     // "a" + "b" is one string literal (AMX Mod X 1.9 and later)
    bool tagofTagCrashes = false; // tagof(Tag:) crashes the compiler (AMX Mod X 1.8.2)
};

enum class SymbolKind {
    Constant, // a value the compiler knows: true, ADMIN_KICK's enum kin, an enum's own name
    Variable, // a cell or an array
    Function,
};

enum class FunctionKind {
    Native,
    Stock,
    Forward, // declared, and callable only where the plugin defines it
    Own,     // defined by the plugin
};

// One parameter of a function, as its declaration says.
struct Parameter {
    enum class Kind { Value, Reference, Array, Variadic };
    Kind kind = Kind::Value;
    bool hasDefault = false;
    int dimensions = 0;    // of an array
    std::int64_t size = 0; // an array's declared size of its first dimension; 0: any size
};

struct Symbol {
    SymbolKind kind = SymbolKind::Constant;
    std::string tag; // "" untagged; "bool", "Float", an enum's name
    // Constant
    std::int64_t value = 0;
    // Variable: 0 dimensions for a cell; sizes[i] of each dimension, 0 where unknown
    int dimensions = 0;
    std::int64_t sizes[2] = {0, 0};
    bool constant = false; // "const": not to be changed
    // Function
    FunctionKind function = FunctionKind::Native;
    std::vector<Parameter> parameters;
};

// A "#define": the name, the rest of its pattern ("(%1)" for charsmax, "" for a plain name) and
// the text that replaces it.
struct Macro {
    std::string name;
    std::string pattern;
    std::string text;
};

// The names known at one place of a plugin.
class Scope {
public:
    virtual const Symbol* Find(std::string_view name) const = 0;
    virtual const Macro* FindMacro(std::string_view name) const = 0;
    virtual const CompilerRules& Rules() const = 0;

protected:
    ~Scope() = default;
};

// Parameters as the include tables spell them: a letter each, upper case with a default value:
// v/V a value, r/R a reference, a/A an array (digits after it: its declared size), m/M an array
// of two dimensions, "." the variadic rest.
std::vector<Parameter> ParametersFromCode(std::string_view code);
std::string ParameterCode(const std::vector<Parameter>& parameters);

// The constants that the compiler itself defines (true, false, EOS, cellmax, cellbits, charmax,
// __Pawn, __LINE__ from 1.10 on, ...) and its macros __DATE__ and __TIME__, for a compiler
// whose version number is version (182 for 1.8.2, 1100 for 1.10). The constants hold the values
// of the 32-bit compilers that AMX Mod X ships.
const Symbol* CompilerConstant(std::string_view name, int version);
const Macro* CompilerMacro(std::string_view name);

} // namespace brastel::pawn
