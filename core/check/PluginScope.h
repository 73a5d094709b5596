// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The names that a generated plugin knows at each of its places, as the AMX Mod X compiler of the
// server's version resolves them: what the plugin includes (its "#include" lines, "#if" read for
// that version) declares (pawn/IncludeTables.h), the compiler's own constants, and the plugin's own
// macros, globals and functions, and the locals and parameters of the function around the place.
//
// The plugin's own declarations are read from the emitter's text alone, the fields' bytes left
// out, so that a field cannot hide them; a "#define" keeps its whole line, fields included.

#include "core/check/FieldWatcher.h"
#include "core/ServerVersion.h"
#include "pawn/IncludeTables.h"
#include "pawn/PawnSymbols.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brastel::plugin_check {

class PluginScope {
public:
    PluginScope(std::string_view plugin, const std::vector<Placement>& placements, AmxModXVersion version);

    // The include files the plugin reads for the version, as its lines name them (without ".inc").
    const std::vector<std::string>& Includes() const { return includes_; }
    // Those of them that the version's include folder lacks ("dhudmessage" in 1.8.2).
    const std::vector<std::string>& MissingIncludes() const { return missing_; }

    // The names known at offset of the plugin text.
    class At final : public pawn::Scope {
    public:
        At(const PluginScope& plugin, std::size_t offset, const pawn::CompilerRules& rules)
            : plugin_(plugin), offset_(offset), rules_(rules)
        {
        }
        const pawn::Symbol* Find(std::string_view name) const override;
        const pawn::Macro* FindMacro(std::string_view name) const override;
        const pawn::CompilerRules& Rules() const override { return rules_; }

        // The same names at another offset.
        At Elsewhere(std::size_t offset) const { return At(plugin_, offset, rules_); }
        // The same names read by a compiler that joins string literals (1.9 and later).
        At JoiningStrings() const { return At(plugin_, offset_, plugin_.joiningRules_); }

    private:
        const PluginScope& plugin_;
        std::size_t offset_;
        const pawn::CompilerRules& rules_;
    };
    At ScopeAt(std::size_t offset) const { return At(*this, offset, rules_); }

private:
    // A declaration of the plugin's own and the stretch of text where it is known.
    struct Own {
        std::string name;
        pawn::Symbol symbol;
        std::size_t from = 0; // known from here
        std::size_t to = 0;   // to here (exclusive)
    };
    struct OwnMacro {
        pawn::Macro macro;
        std::size_t from = 0;
    };

    // Names of the include files and the plugin's own macros, the latter before offset.
    const pawn::Symbol* IncludeSymbol(std::string_view name) const;
    const pawn::Macro* IncludeMacro(std::string_view name) const;

    void Read(std::string_view plugin, const std::vector<Placement>& placements);

    const pawn::IncludeSymbols* table_ = nullptr;
    int versionNumber_ = 0;
    pawn::CompilerRules rules_;
    pawn::CompilerRules joiningRules_;
    std::vector<std::string> includes_;
    std::vector<std::string> missing_;
    std::vector<bool> files_;
    std::vector<Own> own_;
    std::vector<OwnMacro> macros_;
};

} // namespace brastel::plugin_check
