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

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brastel {

enum class FieldControl {
    Edit,          // a single-line edit
    DigitsEdit,    // a single-line edit that takes only digits
    CheckBox,
    EditableList,  // a drop-down list with an editable text: the field is the text it shows
    ChoiceIndex,   // a drop-down list read by the index of its chosen entry (-1: none)
    SameList,      // no control of its own: the index of the entry that the list of field
                   // `listKey` (a sibling) shows, -1 when its text is no entry
    None,          // no control: the field keeps its default
};

// What a window shows for one field. The label is the text beside the control as the window
// shows it; a control without a caption of its own gets the column head or box title with its
// row ("Только  админы, строка 2").
struct FieldLook {
    std::string label;
    FieldControl control = FieldControl::Edit;
    FieldRole role = FieldRole::Text;
    std::span<const std::string_view> choices = {};
    std::string_view listKey = {};  // for FieldControl::SameList
    // A check box that shows more once ticked: the key of a sibling field, or RowFields for
    // the other fields of its row.
    std::string_view reveals = {};
    // A check box whose unticking also unticks a sibling check box (its key).
    std::string_view clears = {};
};

inline constexpr std::string_view RowFields = "*";

// How the check names a field whose window label stands on its own: the label in «», with the
// role the description gives.
inline FieldDescription QuotedLabel(const FieldLook& look)
{
    return {"«" + look.label + "»", look.role};
}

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
    std::string group;  // the key of the nested record or rows it sits in, "" at the top
    int row = -1;       // counts from 0 in rows, -1 outside
    Type type = Type::Text;
    FieldLook look;
    std::string defaultText;
    bool defaultFlag = false;
    int defaultNumber = 0;
    IntRange range{0, 0};
};

// A kind that describes its window's fields, so that a page can show them as the window does:
// every row of the table (kinds/PluginKinds.h), whether the desktop program has its window or not.
template <typename Kind>
concept DescribedKind = PluginKind<Kind> && requires(const FieldName& name) {
    { Kind::Look(name) } -> std::same_as<FieldLook>;
    { Kind::Captions } -> std::convertible_to<KindCaptions>;
};

// Every field of the kind's settings in record order, with its look and default.
template <DescribedKind Kind>
std::vector<FieldInfo> KindFields();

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

template <typename Kind>
class Collector {
public:
    Collector(std::vector<FieldInfo>& fields, std::string prefix, std::string_view group, int row)
        : fields_(fields), prefix_(std::move(prefix)), group_(group), row_(row)
    {
    }

    void operator()(const char* key, const std::string& text)
    {
        FieldInfo& field = Add(key, FieldInfo::Type::Text);
        field.defaultText = text;
    }
    void operator()(const char* key, const bool& flag)
    {
        FieldInfo& field = Add(key, FieldInfo::Type::Flag);
        field.defaultFlag = flag;
    }
    void operator()(const char* key, const int& number, IntRange range)
    {
        FieldInfo& field = Add(key, FieldInfo::Type::Number);
        field.defaultNumber = number;
        field.range = range;
    }

    template <typename Row, std::size_t Count>
    void operator()(const char* key, const std::array<Row, Count>& rows)
    {
        for (std::size_t index = 0; index < Count; ++index) {
            Collector row(fields_, prefix_ + key + "[" + std::to_string(index) + "].", key, static_cast<int>(index));
            VisitFields(rows[index], row);
        }
    }

    template <typename Record>
        requires std::is_class_v<Record>
    void operator()(const char* key, const Record& record)
    {
        Collector nested(fields_, prefix_ + key + ".", key, -1);
        VisitFields(record, nested);
    }

private:
    FieldInfo& Add(const char* key, FieldInfo::Type type)
    {
        FieldInfo field;
        field.path = prefix_ + key;
        field.group = std::string(group_);
        field.row = row_;
        field.type = type;
        field.look = Kind::Look(FieldName{group_, row_, key});
        fields_.push_back(std::move(field));
        return fields_.back();
    }

    std::vector<FieldInfo>& fields_;
    std::string prefix_;
    std::string_view group_;
    int row_;
};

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

} // namespace field_info

template <DescribedKind Kind>
std::vector<FieldInfo> KindFields()
{
    std::vector<FieldInfo> fields;
    const typename Kind::Settings defaults{};
    field_info::Collector<Kind> collector(fields, std::string(), std::string_view(), -1);
    VisitFields(defaults, collector);
    return fields;
}

template <DescribedKind Kind>
std::string SettingsFieldLabel(std::string_view path)
{
    for (const FieldInfo& field : KindFields<Kind>()) {
        if (field.path != path)
            continue;
        std::string name = "«" + field.look.label + "»";
        if (const std::string_view title = field_info::GroupTitle<Kind>(field.group); field.row < 0 && !title.empty())
            name += " в «" + std::string(title) + "»";
        return name;
    }
    if (const std::string_view title = field_info::GroupTitle<Kind>(path); !title.empty())
        return "«" + std::string(title) + "»";
    // A row: "rows[2]" is row 3.
    if (const std::size_t open = path.rfind('['); open != std::string_view::npos && path.ends_with(']')) {
        const std::string_view digits = path.substr(open + 1, path.size() - open - 2);
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos)
            return FormatMessage(RussianMessage("SettingsJson", "row %1"), {std::to_string(std::stoi(std::string(digits)) + 1)});
    }
    return "«" + std::string(path) + "»";
}

template <DescribedKind Kind>
std::string SettingsFileFieldName(std::string_view path)
{
    return CurrentMessageLanguage() == MessageLanguage::Russian ? SettingsFieldLabel<Kind>(path) : std::string(path);
}

template <DescribedKind Kind>
typename Kind::Settings ReadKindSettingsFile(std::string_view bytes)
{
    if (bytes.size() > SettingsFileLimit)
        throw SettingsFileTooLarge();
    return ReadKindSettingsJson<Kind>(bytes, [](std::string_view path) { return SettingsFileFieldName<Kind>(path); });
}

} // namespace brastel
