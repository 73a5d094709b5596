// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a generator window shows each settings field, for the generation layer (no Qt): the label
// beside its control, the box it sits in, the kind of control, its list entries and its default.
// One description per kind lives beside its record (Kind::Look); a page or a test takes the
// window's labels from here instead of a copy of its own.

#include "core/FieldPath.h"
#include "core/Messages.h"
#include "core/PluginKind.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brastel {

// What a text field is to the plugin besides text: the rules that apply to it beyond those of
// its place (a string literal or code), which the emitter decides.
enum class FieldRole {
    Text,
    AccessFlag,      // an admin flag expression after `get_user_flags(id) & `
    WholeNumber,     // armour, written as code
    Health,          // health, written as code: a whole number above 0
    ColourCode,      // a menu colour code: \w, \r, \y or \d
    ChatCommand,     // the client command that opens the menu or starts the mode
    HudText,         // shown with show_hudmessage
    DirectorHudText, // shown with show_dhudmessage
};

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
    // пункта 3", "Клавиша под «Автобинд»"); empty: by its label (CheckDescriptions, core/check/KindCheck.h).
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

// The captions of a kind's window: its button in the main window and that button's object name
// in the main window's form ("Button1"; a name the form does not have, or none, gets the kind a
// button of its own below the others), its title, its create and save buttons, and the titles
// of the boxes of its nested records; its help file, from the source folder ("menu/MenuHelp.md";
// empty: no help), and its link to a web page (empty: none). The windows, the launcher, the page,
// their tests and the build (which compiles the help file into the window and hands it to the
// page) take these from here.
struct KindCaptions {
    std::string_view button;
    std::string_view launcher;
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
concept DescribedKind = PluginKind<Kind> && requires(const FieldName& name) {
    { Kind::Look(name) } -> std::same_as<FieldLook>;
    { Kind::Captions } -> std::convertible_to<KindCaptions>;
    { Kind::Messages() } -> std::convertible_to<std::span<const CatalogueMessage>>;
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

} // namespace brastel
