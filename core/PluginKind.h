// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CodeBuffer.h"

#include <concepts>
#include <string>
#include <type_traits>

namespace brastel {

// What every plugin kind offers, in one place per kind (its folder), e.g. menu/MenuPlugin.h:
//
//     struct MenuPluginKind {
//         static constexpr std::string_view Name = "menu";  // as brastel-gen spells it
//         using Settings = MenuSettings;                     // defaults: the window's initial values
//         using Window = TForm3;                             // its generator window (Qt layer)
//         static std::string Generate(const Settings&);      // the plugin text, UTF-8
//     };
//
// plus the record's field list, a VisitFields overload beside the record (see below). A kind
// may add `static void Normalize(Settings&)`, applied to settings read from outside the window.
// The kinds are listed once, in core/PluginKinds.h.

// The field list of a settings record: VisitFields(record, visit) calls visit(key, field) for
// every field in record order, where key is the field's name, and visit(key, field, range)
// for a whole number with its allowed range. Nested records and arrays of rows are fields too.
struct IntRange {
    int minimum;
    int maximum;
};

// Lets one VisitFields template serve a record and a const record.
template <typename Record, typename Plain>
concept RecordOf = std::same_as<std::remove_const_t<Record>, Plain>;

// Runs an emitter on a fresh buffer and returns its text.
template <typename Settings>
std::string GeneratedText(void (*emitter)(const Settings&, CodeBuffer&), const Settings& settings)
{
    CodeBuffer buffer;
    emitter(settings, buffer);
    return buffer.Text();
}

} // namespace brastel
