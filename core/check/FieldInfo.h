// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a generator window shows each settings field, for the generation layer (no Qt): the label
// beside its control, the box it sits in, the kind of control, its list entries and its default.
// One description per kind lives beside its record (Kind::Look); a page or a test takes the
// window's labels from here instead of a copy of its own.

#include "core/check/PluginCheck.h"
#include "core/PluginKind.h"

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

// The captions of a kind's window: its button in the main window, its title, its create and
// save buttons, and the titles of the boxes of its nested records.
struct KindCaptions {
    std::string_view button;
    std::string_view title;
    std::string_view create;
    std::string_view save;
    std::span<const FieldGroupLook> groups = {};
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

} // namespace brastel
