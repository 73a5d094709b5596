// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plugin check of a kind whose fields are described (core/FieldInfo.h): its fields named and
// treated as its window shows them.

#include "core/check/PluginCheck.h"
#include "core/FieldInfo.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brastel {

// How the check (core/check/PluginCheck.h) names and treats every field of the kind, in record
// order, from the field list alone: the look's role; the look's hint, its default text when the
// look says it is one; and the name that opens a Russian message: the look's own (`named`), else
// the label, alone for an edit that the window labels by the text it starts with (its default),
// else in «»; a field of a team's box gets the box's title after it (" в «Что сделать с Т?»").
template <DescribedKind Kind>
std::span<const FieldDescription> CheckDescriptions();

// The description of the field at path; an unknown path is a mistake of the program.
template <DescribedKind Kind>
const FieldDescription& CheckDescription(std::string_view path);

// Runs the kind's emitter on a watched buffer and checks the settings' fields where they landed,
// described by CheckDescriptions, for the server's AMX Mod X version (CheckGeneratedPlugin).
template <DescribedKind Kind>
std::vector<Finding> CheckKindPlugin(const typename Kind::Settings& settings,
                                     void (*emitter)(const typename Kind::Settings&, CodeBuffer&),
                                     const CharacterEncoding& encoding, AmxModXVersion version);

// ---- implementation ------------------------------------------------------------------------

template <DescribedKind Kind>
std::span<const FieldDescription> CheckDescriptions()
{
    static const std::vector<FieldDescription> descriptions = [] {
        std::vector<FieldDescription> result;
        for (FieldInfo& field : KindFields<Kind>()) {
            FieldDescription& description = result.emplace_back();
            description.path = std::move(field.path);
            if (!field.look.named.empty())
                description.label = field.look.named;
            else if (field.type == FieldInfo::Type::Text && field.look.label == field.defaultText)
                description.label = field.look.label; // no caption: the edit starts with its label
            else
                description.label = "«" + field.look.label + "»";
            description.label += field_info::InItsBox<Kind>(field);
            description.role = field.look.role;
            if (field.look.hint)
                description.hint = field.defaultText;
        }
        return result;
    }();
    return descriptions;
}

template <DescribedKind Kind>
const FieldDescription& CheckDescription(std::string_view path)
{
    const std::span<const FieldDescription> descriptions = CheckDescriptions<Kind>();
    const auto found = std::find_if(descriptions.begin(), descriptions.end(),
                                    [&](const FieldDescription& field) { return field.path == path; });
    if (found == descriptions.end())
        throw std::logic_error("no field " + std::string(path) + " in " + std::string(Kind::Name));
    return *found;
}

template <DescribedKind Kind>
std::vector<Finding> CheckKindPlugin(const typename Kind::Settings& settings,
                                     void (*emitter)(const typename Kind::Settings&, CodeBuffer&),
                                     const CharacterEncoding& encoding, AmxModXVersion version)
{
    return CheckGeneratedPlugin(settings, emitter, CheckDescriptions<Kind>(), encoding, version);
}

} // namespace brastel
