// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/PageKinds.h"

#include "core/CharacterEncoding.h"
#include "core/FieldInfo.h"
#include "core/MenuColourCodes.h"
#include "web/PageCall.h"

#include <string_view>

namespace brastel::page {

namespace {

// Turns the tables of plugin kinds and fields into plain strings, numbers and vectors from which a
// page can build forms. Kinds walks through all kinds, while Fields finds one by name and passes
// each of its FieldInfo records to EntryOf, which spells the enums through the three switch
// functions. CodePages and MenuColours return lists that do not depend on a kind. No state is kept
// between calls.
std::string ControlName(FieldControl control)
{
    switch (control) {
    case FieldControl::Edit:
        return "edit";
    case FieldControl::DigitsEdit:
        return "digits";
    case FieldControl::CheckBox:
        return "check";
    case FieldControl::EditableList:
        return "list";
    case FieldControl::ChoiceIndex:
        return "index";
    case FieldControl::SameList:
        return "same";
    case FieldControl::None:
        return "none";
    }
    // Reached only by a value outside the enumerators above. The switch has no default label, so a
    // compiler can warn when a new enumerator lacks its case.
    return "edit";
}

std::string RoleName(FieldRole role)
{
    switch (role) {
    case FieldRole::Text:
        return "text";
    case FieldRole::AccessFlag:
        return "flag";
    case FieldRole::WholeNumber:
        return "number";
    case FieldRole::Health:
        return "health";
    case FieldRole::ColourCode:
        return "colour";
    case FieldRole::ChatCommand:
        return "command";
    case FieldRole::HudText:
        return "hud";
    case FieldRole::DirectorHudText:
        return "dhud";
    }
    return "text";
}

std::string TypeName(FieldInfo::Type type)
{
    switch (type) {
    case FieldInfo::Type::Text:
        return "text";
    case FieldInfo::Type::Flag:
        return "flag";
    case FieldInfo::Type::Number:
        return "number";
    }
    return "text";
}

// Copies the texts into strings that the entry owns. All three defaults are copied whatever the
// field's type; entry.type tells them apart.
FieldEntry EntryOf(const FieldInfo& field)
{
    FieldEntry entry;
    entry.path = field.path;
    entry.group = field.group;
    entry.row = field.row;
    entry.type = TypeName(field.type);
    entry.label = field.look.label;
    entry.control = ControlName(field.look.control);
    entry.role = RoleName(field.look.role);
    for (std::string_view choice : field.look.choices)
        entry.choices.emplace_back(choice);
    entry.listKey = std::string(field.look.listKey);
    entry.reveals = std::string(field.look.reveals);
    entry.clears = std::string(field.look.clears);
    entry.defaultText = field.defaultText;
    entry.defaultFlag = field.defaultFlag;
    entry.defaultNumber = field.defaultNumber;
    entry.minimum = field.range.minimum;
    entry.maximum = field.range.maximum;
    entry.hint = field.look.hint;
    return entry;
}

} // namespace

std::vector<KindEntry> Kinds()
{
    std::vector<KindEntry> kinds;
    ForEachPluginKind([&]<typename Kind>() {
        // The values are matched to KindEntry's members by position, so a member added or moved
        // there must be added or moved here. The empty braces are the groups, filled below.
        KindEntry entry{std::string(Kind::Name),
                        std::string(Kind::Captions.button),
                        std::string(Kind::Captions.title),
                        std::string(Kind::Captions.create),
                        std::string(Kind::Captions.save),
                        HasMenu<Kind>,
                        {},
                        std::string(Kind::Captions.help),
                        std::string(Kind::Captions.link.caption),
                        std::string(Kind::Captions.link.address)};
        for (const FieldGroupLook& group : Kind::Captions.groups)
            entry.groups.push_back({std::string(group.key), std::string(group.title)});
        kinds.push_back(std::move(entry));
    });
    return kinds;
}

std::vector<FieldEntry> Fields(const std::string& kind)
{
    std::vector<FieldEntry> entries;
    // An unknown name throws inside WithKind before the lambda runs, so an empty result can only
    // mean a kind without fields.
    WithKind(kind, [&]<typename Kind>() {
        for (const FieldInfo& field : KindFields<Kind>())
            entries.push_back(EntryOf(field));
    });
    return entries;
}

std::vector<std::string> CodePages()
{
    return {std::string(Utf8Encoding().Name()), std::string(Windows1251Encoding().Name())};
}

std::vector<ColourEntry> MenuColours()
{
    std::vector<ColourEntry> colours;
    for (std::string_view code : MenuColourEntries) {
        // code[1] is the letter after the backslash, 'y' in "\y". The result is dereferenced
        // unchecked, so every entry of MenuColourEntries must have a letter that MenuCodeColour
        // knows.
        const Rgb rgb = MenuColourRgb(*MenuCodeColour(static_cast<unsigned char>(code[1])));
        colours.push_back({std::string(code), rgb.red, rgb.green, rgb.blue});
    }
    return colours;
}

} // namespace brastel::page
