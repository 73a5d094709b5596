// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A settings record changed one field at a time by its path, as the page changes it, and the
// test that the page's form can show a whole record that a settings file gave.

#include "core/FieldInfo.h"
#include "core/FieldPath.h"
#include "core/SettingsJson.h"
#include "web/PageCall.h"

#include <map>
#include <string>
#include <type_traits>

namespace brastel::page {

// Puts value into the field at path of record; false when no field has that path. A value of
// another type or out of the field's range is refused.
template <typename Record, typename Value>
bool AssignField(Record& record, const std::string& path, const Value& value)
{
    bool found = false;
    ForEachField(record, [&](const std::string& fieldPath, auto& field, auto... range) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if (found || fieldPath != path)
            return;
        found = true;
        if constexpr (!std::is_same_v<Field, Value>) {
            RefuseCall("the field \"" + path + "\" takes another type of value");
        } else {
            const Field assigned = value;
            if constexpr (sizeof...(range) == 1) {
                const IntRange allowed = (range, ...);
                if (assigned < allowed.minimum || assigned > allowed.maximum)
                    RefuseCall(path + ": " + std::to_string(assigned) + " is out of range");
            }
            field = assigned;
        }
    });
    return found;
}

// Throws FieldNotShowable unless the form shows every field as the record holds it: a field
// read from another field's list (a VIP row's weapon) must be the index of that field's text
// among the list's entries, as the desktop window reads it back.
template <typename Kind>
void RequireShowable(const typename Kind::Settings& settings)
{
    std::map<std::string, std::string> texts;
    std::map<std::string, int> numbers;
    ForEachField(settings, [&](const std::string& path, const auto& field, auto...) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, std::string>)
            texts[path] = field;
        else if constexpr (std::is_same_v<Field, int>)
            numbers[path] = field;
    });
    for (const FieldInfo& field : KindFields<Kind>()) {
        if (field.look.control != FieldControl::SameList)
            continue;
        const std::string prefix = field.path.substr(0, field.path.rfind('.') + 1);
        const std::string& text = texts[prefix + std::string(field.look.listKey)];
        int index = -1;
        for (std::size_t entry = 0; entry < field.look.choices.size(); ++entry) {
            if (field.look.choices[entry] == text)
                index = static_cast<int>(entry);
        }
        if (numbers[field.path] != index)
            throw FieldNotShowable(SettingsFileFieldName<Kind>(field.path));
    }
}

} // namespace brastel::page
