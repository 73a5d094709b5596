// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A settings file of a kind whose fields are described (core/FieldInfo.h), as the windows and the
// page read it: its messages name a field by its window label in Russian.

#include "core/FieldInfo.h"
#include "core/Messages.h"
#include "core/SettingsJson.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace brastel {

// How a settings file's message names the field at path in Russian: by the window's label in
// «» (with its box's title when the label is that of a team's box: «Здоровье равно» в «Что
// сделать с Т?»), a row as "строка 3", a box by its title; a key of no field as it stands, in «».
template <DescribedKind Kind>
std::string SettingsFieldLabel(std::string_view path);

// How a settings file's message names the field at path in the chosen language: by its label
// (SettingsFieldLabel) in Russian, by its path in English.
template <DescribedKind Kind>
std::string SettingsFileFieldName(std::string_view path);

// A settings file as the windows and the page read it: at most SettingsFileLimit bytes, UTF-8,
// by brastel-gen's reader (ReadKindSettingsJson), its messages in the chosen language, naming a
// field by its window label in Russian and by its path in English.
template <DescribedKind Kind>
typename Kind::Settings ReadKindSettingsFile(std::string_view bytes);

// The same with the server's AMX Mod X version where the file names one (ReadKindSettingsContent).
template <DescribedKind Kind>
SettingsFileContent<typename Kind::Settings> ReadKindSettingsFileContent(std::string_view bytes);

// ---- implementation ------------------------------------------------------------------------

template <DescribedKind Kind>
std::string SettingsFieldLabel(std::string_view path)
{
    for (const FieldInfo& field : KindFields<Kind>()) {
        if (field.path != path)
            continue;
        return "«" + field.look.label + "»" + field_info::InItsBox<Kind>(field);
    }
    if (const std::string_view title = field_info::GroupTitle<Kind>(path); !title.empty())
        return "«" + std::string(title) + "»";
    // A row: "rows[2]" is row 3.
    if (const std::size_t open = path.rfind('['); open != std::string_view::npos && path.ends_with(']')) {
        const std::string_view digits = path.substr(open + 1, path.size() - open - 2);
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos)
            return FormatMessage(RussianMessage("SettingsJson", "row %1"),
                                 {std::to_string(std::stoi(std::string(digits)) + 1)});
    }
    return "«" + std::string(path) + "»";
}

template <DescribedKind Kind>
std::string SettingsFileFieldName(std::string_view path)
{
    return CurrentMessageLanguage() == MessageLanguage::Russian ? SettingsFieldLabel<Kind>(path)
                                                                : std::string(path);
}

template <DescribedKind Kind>
SettingsFileContent<typename Kind::Settings> ReadKindSettingsFileContent(std::string_view bytes)
{
    if (bytes.size() > SettingsFileLimit)
        throw SettingsFileTooLarge();
    return ReadKindSettingsContent<Kind>(bytes, [](std::string_view path) {
        return SettingsFileFieldName<Kind>(path);
    });
}

template <DescribedKind Kind>
typename Kind::Settings ReadKindSettingsFile(std::string_view bytes)
{
    return ReadKindSettingsFileContent<Kind>(bytes).settings;
}

} // namespace brastel
