// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plugin check, for the generation layer (no Qt): from a settings record and the code page
// of the file, the places where the AMX Mod X compiler will reject the plugin (errors) or where
// it compiles but shows or works wrong in the game (warnings), field by field.
//
// Which fields reach the plugin, and where (inside a string literal or as code, on which
// generated line, in which menu item), comes from the emitter itself: the check runs it on a
// watched CodeBuffer and recognises each field by the piece that points into the field's own
// text. A field that the emitter leaves out (a row that is not in the menu, the give line of a
// team whose option is off) therefore has no finding, and the check cannot disagree with the
// text that is generated.

#include "core/CharacterEncoding.h"
#include "core/CodeBuffer.h"
#include "core/FieldInfo.h"
#include "core/FieldPath.h"
#include "core/MenuPage.h"
#include "core/ServerVersion.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brastel {

enum class Severity {
    Error,   // the AMX Mod X compiler rejects the plugin
    Warning, // it compiles, but shows or works wrong in the game
};

// "error" or "warning", as brastel-gen prints it.
std::string_view SeverityName(Severity severity);

struct Finding {
    Severity severity = Severity::Error;
    std::string code;    // stable: "unescaped-quote", "bad-flag", "page-too-long", ...
    std::string path;    // the field as brastel-gen spells it: "rows[2].itemText", "terrorists.health"
    std::string message; // in the chosen language (FindingMessage): what is wrong and what to do

    bool operator==(const Finding&) const = default;
};

// How the check names a field at the start of its messages and what the field is. A kind's
// descriptions come from its field list and looks (CheckDescriptions, core/check/KindCheck.h),
// one for every field of the record in record order.
struct FieldDescription {
    std::string path;  // as brastel-gen spells it
    std::string label; // as the window names it, ready to open a message: "«Пункт 3»", "«Цвет» пункта 3"
    FieldRole role = FieldRole::Text;
    std::string hint{}; // the window's hint text in the field, which the plugin must not get; "" for none
};

// One text field of a record under check.
struct CheckedField {
    const std::string* text;
    const FieldDescription* description;
};

// Every text field of a record, in record order, with its description (descriptions holds one
// for every field of the record, in record order).
template <typename Settings>
std::vector<CheckedField> TextFieldsOf(const Settings& settings,
                                       std::span<const FieldDescription> descriptions);

// Runs emitter on a watched buffer and checks the fields of settings where they landed, with the
// rules of the compiler of the server's AMX Mod X version (its include files, what it reads).
// Findings come in record order of their fields; a field has at most one finding per code.
template <typename Settings>
std::vector<Finding>
CheckGeneratedPlugin(const Settings& settings, void (*emitter)(const Settings&, CodeBuffer&),
                     std::span<const FieldDescription> descriptions, const CharacterEncoding& encoding,
                     AmxModXVersion version = DefaultAmxModXVersion);

// A finding of the field described: its message is text after the field's name (FindingMessage).
Finding FieldFinding(Severity severity, std::string code, const FieldDescription& field,
                     std::string_view text);

// A finding's message in the chosen language: in Russian the field's label, then text; in English
// text alone, since brastel-gen prints the field's path before it.
std::string FindingMessage(const FieldDescription& field, std::string_view text);

// Adds finding to findings (in record order of their fields, as descriptions lists them) at its
// field's place.
void InsertInFieldOrder(std::vector<Finding>& findings, Finding finding,
                        std::span<const FieldDescription> descriptions);

// ---- limits of the compiler and the game -----------------------------------------------------

inline constexpr std::size_t CompilerLineLimit = 4092; // bytes of one source line, CR LF not counted
inline constexpr std::size_t HudTextLimit = 480;
inline constexpr std::size_t HudLineBytes = 69; // AMX Mod X breaks HUD lines this often
inline constexpr std::size_t DirectorHudTextLimit = 128;

// Menu pages are counted piece by piece as core/MenuPage lays them out (MenuPieceBytes,
// MenuPageBytes).

// ---- implementation ------------------------------------------------------------------------

namespace plugin_check {

// Runs run(buffer, context) on a watched buffer and checks fields; the emitter's own type stays
// out of the compiled part.
using Emit = void (*)(CodeBuffer& buffer, const void* context);
std::vector<Finding> CheckFields(const std::vector<CheckedField>& fields, Emit run, const void* context,
                                 const CharacterEncoding& encoding, AmxModXVersion version);

} // namespace plugin_check

template <typename Settings>
std::vector<CheckedField> TextFieldsOf(const Settings& settings,
                                       std::span<const FieldDescription> descriptions)
{
    std::vector<CheckedField> fields;
    std::size_t index = 0;
    ForEachField(settings, [&](const std::string&, const auto& field, auto...) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::string>)
            fields.push_back({&field, &descriptions[index]});
        ++index;
    });
    return fields;
}

template <typename Settings>
std::vector<Finding> CheckGeneratedPlugin(const Settings& settings,
                                          void (*emitter)(const Settings&, CodeBuffer&),
                                          std::span<const FieldDescription> descriptions,
                                          const CharacterEncoding& encoding, AmxModXVersion version)
{
    struct Context {
        const Settings& settings;
        void (*emitter)(const Settings&, CodeBuffer&);
    } context{settings, emitter};
    const auto run = [](CodeBuffer& buffer, const void* opaque) {
        const auto& call = *static_cast<const Context*>(opaque);
        call.emitter(call.settings, buffer);
    };
    return plugin_check::CheckFields(TextFieldsOf(settings, descriptions), run, &context, encoding, version);
}

} // namespace brastel
