// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the include files of each AMX Mod X version declare, read from them by
// pawn/IncludeReader (scripts/include-tables.sh writes pawn/IncludeTables.cpp), for the plugin
// check's names. Plain standard C++.
//
// The table is text, a line each, its fields separated by tabs. First the include files it was
// read from, which the plugins name, separated by commas:
//     R  ROOTS
// then the versions, in order:
//     @  VERSION  NUMBER         "1.10", its compiler's number 1100
// then each include file (its name without ".inc") and, for each version in order, the files it
// includes (separated by commas) or "-" where the version lacks it:
//     F  NAME  INCLUDES...
// then what the file declares:
//     D  NAME  PATTERN  TEXT     a #define
//     C  NAME  VALUE  TAG        a constant
//     V  NAME  TAG  DIMENSIONS  SIZE  SIZE  CONST   a variable
//     N / S / W  NAME  TAG  PARAMETERS              a native, a stock, a forward (ParametersFromCode)
// A declaration that not every version has starts with the versions that do, as bits (1 the
// first version, 2 the second, ...) and "|": "1|N  MAX_PLAYERS...".

#include "pawn/PawnSymbols.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brastel::pawn {

// The table's text in pieces, in order (pawn/IncludeTables.cpp).
std::span<const std::string_view> IncludeTableChunks();

// The table's text whole.
std::string IncludeTableText();

// One version's section of the table.
class IncludeSymbols {
public:
    // The section of version ("1.10", "1.8.2"), or nullptr when the table has none.
    static const IncludeSymbols* ForVersion(std::string_view version);

    // The compiler's version number (182, 1100).
    int VersionNumber() const { return versionNumber_; }

    // Which files are read when a plugin includes roots (names without ".inc"), the files they
    // include in turn too; a name that the version lacks reads nothing.
    std::vector<bool> FilesReached(std::span<const std::string> roots) const;
    bool HasFile(std::string_view name) const;

    // What the files reached declare under name, or nullptr.
    const Symbol* Find(std::string_view name, const std::vector<bool>& files) const;
    const Macro* FindMacro(std::string_view name, const std::vector<bool>& files) const;

    // Every section of the table text, by version.
    static std::unordered_map<std::string, IncludeSymbols> Parse(std::string_view table);

    // The include files that the table was read from (its "R" line).
    static std::vector<std::string> Roots(std::string_view table);

private:
    struct File {
        std::string name;
        std::vector<std::size_t> includes;
    };
    template <typename Entry>
    struct Declared {
        std::size_t file;
        Entry entry;
    };

    // Looked up by a string_view, without a string made for it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    template <typename Entry>
    using ByName = std::unordered_map<std::string, std::vector<Declared<Entry>>, NameHash, std::equal_to<>>;

    int versionNumber_ = 0;
    std::vector<File> files_;
    ByName<Symbol> symbols_;
    ByName<Macro> macros_;
};

// The names that a plugin which includes roots knows for version ("1.10", "1.8.2") before any of
// its own: what the files reached declare and the compiler's own constants.
class IncludeScope final : public Scope {
public:
    IncludeScope(std::string_view version, std::span<const std::string> roots);
    const Symbol* Find(std::string_view name) const override;
    const Macro* FindMacro(std::string_view name) const override;
    const CompilerRules& Rules() const override { return rules_; }

private:
    const IncludeSymbols* table_ = nullptr;
    std::vector<bool> files_;
    int versionNumber_ = 0;
    CompilerRules rules_;
};

} // namespace brastel::pawn
