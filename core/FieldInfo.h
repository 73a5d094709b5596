// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a generator window shows each settings field, for the generation layer (no Qt): the label
// beside its control, the box it sits in, the kind of control, its list entries and its default.
// One description per kind lives beside its record (Kind::Look); a page or a test takes the
// window's labels from here instead of a copy of its own.

#include "core/check/PluginCheck.h"
#include "core/Messages.h"
#include "core/PluginKind.h"
#include "core/SettingsJson.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brastel {

enum class FieldControl {
    Edit,       // a single-line edit
    DigitsEdit, // a single-line edit that takes only digits
    CheckBox,
    EditableList, // a drop-down list with an editable text: the field is the text it shows
    ChoiceIndex,  // a drop-down list read by the index of its chosen entry (-1: none)
    SameList,     // no control of its own: the index of the entry that the list of field
                  // `listKey` (a sibling) shows, -1 when its text is no entry
    None,         // no control: the field keeps its default
};

// What a window shows for one field, and what the field is. The label is the text beside the
// control as the window shows it; a control without a caption of its own gets the column head
// or box title with its row ("Только  админы, строка 2"), or, an edit that starts with a text
// in place of a caption, that text ("Код оружия").
struct FieldLook {
    std::string label;
    FieldControl control = FieldControl::Edit;
    FieldRole role = FieldRole::Text; // the check's rules for the field (and the page's)
    std::span<const std::string_view> choices = {};
    std::string_view listKey = {}; // for FieldControl::SameList
    // A check box that shows more once ticked: the key of a sibling field, or RowFields for
    // the other fields of its row.
    std::string_view reveals = {};
    // A check box whose unticking also unticks a sibling check box (its key).
    std::string_view clears = {};
    // How the check's messages name the field where its label does not say enough ("«Цвет»
    // пункта 3", "Клавиша под «Автобинд»"); empty: by its label (CheckDescriptions).
    std::string named = {};
    // The field's default text is the window's hint ("Код оружия", "Выберите"): a plugin that
    // gets it does not work, and the check says so.
    bool hint = false;
};

inline constexpr std::string_view RowFields = "*";

// The title of the box that holds a nested record's fields (a team's group box).
struct FieldGroupLook {
    std::string_view key;
    std::string_view title;
};

// A button of a kind's window that opens a web page in the browser: its caption and address.
struct KindLink {
    std::string_view caption;
    std::string_view address;
};

// The captions of a kind's window: its button in the main window, its title, its create and
// save buttons, and the titles of the boxes of its nested records; its help file, from the
// source folder ("menu/MenuHelp.md", which the kind's folder lists as HELP; empty: no help),
// and its link to a web page (empty: none). The windows, the page and their tests take these
// from here.
struct KindCaptions {
    std::string_view button;
    std::string_view title;
    std::string_view create;
    std::string_view save;
    std::span<const FieldGroupLook> groups = {};
    std::string_view help = {};
    KindLink link = {};
};

// One field of a kind: its path as brastel-gen spells it, its look and its default value.
struct FieldInfo {
    enum class Type { Text, Flag, Number };
    std::string path;
    std::string group; // the key of the nested record or rows it sits in, "" at the top
    int row = -1;      // counts from 0 in rows, -1 outside
    Type type = Type::Text;
    FieldLook look;
    std::string defaultText;
    bool defaultFlag = false;
    int defaultNumber = 0;
    IntRange range{0, 0};
};

// A kind that describes its window's fields, so that a page can show them as the window does:
// every row of the table (kinds/PluginKinds.h), whether the desktop program has its window or not.
// Its own messages (its summary and what its check adds) have their Russian in its own part of
// the catalogue (core/Messages.h), under its name as their context.
template <typename Kind>
concept DescribedKind = PluginKind<Kind> && requires(const FieldName& name)
{
    {
        Kind::Look(name)
        } -> std::same_as<FieldLook>;
    {
        Kind::Captions
        } -> std::convertible_to<KindCaptions>;
    {
        Kind::Messages()
        } -> std::convertible_to<std::span<const CatalogueMessage>>;
};

// A message of the kind's own, written in English in its code, in the chosen language.
template <DescribedKind Kind>
std::string KindMessage(std::string_view text)
{
    return TranslatedMessage(Kind::Messages(), Kind::Name, text);
}

// What the kind makes ("a chat-command menu"), in the chosen language.
template <DescribedKind Kind>
std::string KindSummary()
{
    return KindMessage<Kind>(Kind::Summary);
}

// Every field of the kind's settings in record order, with its look and default.
template <DescribedKind Kind>
std::vector<FieldInfo> KindFields();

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
// described by CheckDescriptions (CheckGeneratedPlugin).
template <DescribedKind Kind>
std::vector<Finding> CheckKindPlugin(const typename Kind::Settings& settings,
                                     void (*emitter)(const typename Kind::Settings&, CodeBuffer&),
                                     const CharacterEncoding& encoding);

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

// ---- implementation ------------------------------------------------------------------------

namespace field_info {

// The title of the box of a nested record, or nothing.
template <typename Kind>
std::string_view GroupTitle(std::string_view key)
{
    for (const FieldGroupLook& group : KindCaptions(Kind::Captions).groups) {
        if (group.key == key)
            return group.title;
    }
    return {};
}

// " в «Что сделать с Т?»" after the name of a field of a team's box; nothing for other fields.
template <typename Kind>
std::string InItsBox(const FieldInfo& field)
{
    const std::string_view title = GroupTitle<Kind>(field.group);
    if (field.row >= 0 || title.empty())
        return {};
    return " в «" + std::string(title) + "»";
}

} // namespace field_info

template <DescribedKind Kind>
std::vector<FieldInfo> KindFields()
{
    std::vector<FieldInfo> fields;
    const typename Kind::Settings defaults{};
    ForEachFieldWithPlace(defaults, [&](const std::string& path, const FieldName& name, const auto& value,
                                        auto... range) {
        using Value = std::remove_cvref_t<decltype(value)>;
        FieldInfo& field = fields.emplace_back();
        field.path = path;
        field.group = std::string(name.group);
        field.row = name.row;
        field.look = Kind::Look(name);
        if constexpr (std::is_same_v<Value, std::string>) {
            field.type = FieldInfo::Type::Text;
            field.defaultText = value;
        } else if constexpr (std::is_same_v<Value, bool>) {
            field.type = FieldInfo::Type::Flag;
            field.defaultFlag = value;
        } else {
            field.type = FieldInfo::Type::Number;
            field.defaultNumber = value;
            ((field.range = range), ...);
        }
    });
    return fields;
}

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
                                     const CharacterEncoding& encoding)
{
    return CheckGeneratedPlugin(settings, emitter, CheckDescriptions<Kind>(), encoding);
}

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
typename Kind::Settings ReadKindSettingsFile(std::string_view bytes)
{
    if (bytes.size() > SettingsFileLimit)
        throw SettingsFileTooLarge();
    return ReadKindSettingsJson<Kind>(bytes, [](std::string_view path) {
        return SettingsFileFieldName<Kind>(path);
    });
}

} // namespace brastel
