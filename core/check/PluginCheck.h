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
#include "core/MenuPage.h"
#include "core/CodeBuffer.h"
#include "core/PluginKind.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brastel {

enum class Severity {
    Error,    // the AMX Mod X compiler rejects the plugin
    Warning,  // it compiles, but shows or works wrong in the game
};

// "error" or "warning", as brastel-gen prints it.
std::string_view SeverityName(Severity severity);

struct Finding {
    Severity severity = Severity::Error;
    std::string code;     // stable: "unescaped-quote", "bad-flag", "page-too-long", ...
    std::string path;     // the field as brastel-gen spells it: "rows[2].itemText", "terrorists.health"
    std::string message;  // Russian: names the field as the window labels it and says what to do

    bool operator==(const Finding&) const = default;
};

// What a text field is to the plugin besides text: the rules that apply to it beyond those of
// its place (a string literal or code), which the emitter decides.
enum class FieldRole {
    Text,
    AccessFlag,       // an admin flag expression after `get_user_flags(id) & `
    WholeNumber,      // health or armour, written as code
    ColourCode,        // a menu colour code: \w, \r, \y or \d
    ChatCommand,      // the client command that opens the menu or starts the mode
    HudText,          // shown with show_hudmessage
    DirectorHudText,  // shown with show_dhudmessage
};

// A text field's place in its record: group is "" at the top, else the key of the nested record
// or of the rows ("terrorists", "rows"); row counts from 0 and is -1 outside rows.
struct FieldName {
    std::string_view group;
    int row = -1;
    std::string_view key;
};

// How the window names a field, ready to open a message ("«Пункт 3»", "«Цвет» пункта 3"), and
// what the field is.
struct FieldDescription {
    std::string label;
    FieldRole role = FieldRole::Text;
};

using DescribeField = FieldDescription (*)(const FieldName& name);

// One text field of a record under check.
struct CheckedField {
    std::string path;
    const std::string* text;
    FieldDescription description;
};

// Every text field of a record, in record order, described by describe.
template <typename Settings>
std::vector<CheckedField> TextFieldsOf(const Settings& settings, DescribeField describe);

// Runs emitter on a watched buffer and checks the fields of settings where they landed.
// Findings come in record order of their fields; a field has at most one finding per code.
template <typename Settings>
std::vector<Finding> CheckGeneratedPlugin(const Settings& settings, void (*emitter)(const Settings&, CodeBuffer&),
                                          DescribeField describe, const CharacterEncoding& encoding);

// ---- limits of the compiler and the game -----------------------------------------------------

inline constexpr std::size_t CompilerLineLimit = 4092;  // bytes of one source line, CR LF not counted
inline constexpr std::size_t HudTextLimit = 480;
inline constexpr std::size_t HudLineBytes = 69;         // AMX Mod X breaks HUD lines this often
inline constexpr std::size_t DirectorHudTextLimit = 128;

// Menu pages are counted piece by piece as core/MenuPage lays them out (MenuPieceBytes,
// MenuPageBytes).

// ---- implementation ------------------------------------------------------------------------

namespace plugin_check {

class FieldCollector {
public:
    FieldCollector(std::vector<CheckedField>& fields, DescribeField describe, std::string prefix,
                   std::string_view group, int row)
        : fields_(fields), describe_(describe), prefix_(std::move(prefix)), group_(group), row_(row)
    {
    }

    void operator()(const char* key, const std::string& field)
    {
        fields_.push_back({prefix_ + key, &field, describe_({group_, row_, key})});
    }
    void operator()(const char*, const bool&) {}
    void operator()(const char*, const int&, IntRange) {}

    template <typename Row, std::size_t Count>
    void operator()(const char* key, const std::array<Row, Count>& rows)
    {
        for (std::size_t index = 0; index < Count; ++index) {
            FieldCollector row(fields_, describe_, prefix_ + key + "[" + std::to_string(index) + "].", key,
                               static_cast<int>(index));
            VisitFields(rows[index], row);
        }
    }

    template <typename Record>
        requires std::is_class_v<Record>
    void operator()(const char* key, const Record& record)
    {
        FieldCollector nested(fields_, describe_, prefix_ + key + ".", key, -1);
        VisitFields(record, nested);
    }

private:
    std::vector<CheckedField>& fields_;
    DescribeField describe_;
    std::string prefix_;
    std::string_view group_;
    int row_;
};

// Runs run(buffer, context) on a watched buffer and checks fields; the emitter's own type stays
// out of the compiled part.
using Emit = void (*)(CodeBuffer& buffer, const void* context);
std::vector<Finding> CheckFields(const std::vector<CheckedField>& fields, Emit run, const void* context,
                                 const CharacterEncoding& encoding);

} // namespace plugin_check

template <typename Settings>
std::vector<CheckedField> TextFieldsOf(const Settings& settings, DescribeField describe)
{
    std::vector<CheckedField> fields;
    plugin_check::FieldCollector collector(fields, describe, std::string(), std::string_view(), -1);
    VisitFields(settings, collector);
    return fields;
}

template <typename Settings>
std::vector<Finding> CheckGeneratedPlugin(const Settings& settings, void (*emitter)(const Settings&, CodeBuffer&),
                                          DescribeField describe, const CharacterEncoding& encoding)
{
    struct Context {
        const Settings& settings;
        void (*emitter)(const Settings&, CodeBuffer&);
    } context{settings, emitter};
    const auto run = [](CodeBuffer& buffer, const void* opaque) {
        const auto& call = *static_cast<const Context*>(opaque);
        call.emitter(call.settings, buffer);
    };
    return plugin_check::CheckFields(TextFieldsOf(settings, describe), run, &context, encoding);
}

} // namespace brastel
