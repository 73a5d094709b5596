// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FieldList.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace brastel {

// A settings field's path as brastel-gen spells it: "command", "terrorists.health",
// "rows[2].itemText" (rows count from 0, as JSON arrays do).

// A field's place in its record: group is "" at the top, else the key of the nested record or
// of the rows that hold it ("terrorists", "rows"); row counts from 0 and is -1 outside rows.
struct FieldName {
    std::string_view group;
    int row = -1;
    std::string_view key;
};

// The path of the field key inside the record at parent ("" for the whole settings).
inline std::string FieldPath(std::string_view parent, std::string_view key)
{
    std::string path;
    path.reserve(parent.size() + key.size() + 1);
    path += parent;
    if (!parent.empty())
        path += '.';
    path += key;
    return path;
}

// The path of row index of the array at arrayPath.
inline std::string RowPath(std::string_view arrayPath, std::size_t index)
{
    std::string path(arrayPath);
    path += '[';
    path += std::to_string(index);
    path += ']';
    return path;
}

// Calls visit(path, field) for every plain field of a record (a bool, a text, a whole number)
// in field order, through nested records and every row of an array, and visit(path, field,
// range) for a whole number with its range. Record may be const.
template <typename Record, typename Visitor>
void ForEachField(Record& record, Visitor&& visit);

// As ForEachField, with the index of the row that holds the field after its path (counting
// from 0, -1 outside any row): visit(path, row, field) and visit(path, row, field, range).
template <typename Record, typename Visitor>
void ForEachFieldWithRow(Record& record, Visitor&& visit);

// As ForEachField, with the field's place after its path (its group, row and key):
// visit(path, name, field) and visit(path, name, field, range), name a FieldName.
template <typename Record, typename Visitor>
void ForEachFieldWithPlace(Record& record, Visitor&& visit);

// The path of the first field, in field order, whose value differs between two records; empty
// when they are equal.
template <typename Record>
std::string FirstDifferentField(const Record& expected, const Record& actual);

// ---- implementation ------------------------------------------------------------------------

namespace field_path {

template <typename T>
inline constexpr bool IsRowArray = false;
template <typename Row, std::size_t Count>
inline constexpr bool IsRowArray<std::array<Row, Count>> = true;

// A record with a field list of its own: not a text, not an array of rows.
template <typename T>
concept NestedRecord = std::is_class_v<std::remove_const_t<T>> &&
                       !std::is_same_v<std::remove_const_t<T>, std::string> &&
                       !IsRowArray<std::remove_const_t<T>>;

// What a walker hands the visitor after the path.
enum class Extra { None, Row, Place };

template <typename Visitor, Extra With>
class PathWalker {
public:
    PathWalker(Visitor& visit, std::string path, std::string_view group = {}, int row = -1)
        : visit_(visit), path_(std::move(path)), group_(group), row_(row)
    {
    }

    template <typename Field>
        requires(!std::is_class_v<std::remove_const_t<Field>> ||
                 std::is_same_v<std::remove_const_t<Field>, std::string>)
    void operator()(const char* key, Field& field)
    {
        if constexpr (With == Extra::Place)
            visit_(FieldPath(path_, key), FieldName{group_, row_, key}, field);
        else if constexpr (With == Extra::Row)
            visit_(FieldPath(path_, key), row_, field);
        else
            visit_(FieldPath(path_, key), field);
    }

    template <typename Number>
    void operator()(const char* key, Number& field, IntRange range)
    {
        if constexpr (With == Extra::Place)
            visit_(FieldPath(path_, key), FieldName{group_, row_, key}, field, range);
        else if constexpr (With == Extra::Row)
            visit_(FieldPath(path_, key), row_, field, range);
        else
            visit_(FieldPath(path_, key), field, range);
    }

    template <typename Row, std::size_t Count>
    void operator()(const char* key, std::array<Row, Count>& rows)
    {
        Rows(key, rows);
    }

    template <typename Row, std::size_t Count>
    void operator()(const char* key, const std::array<Row, Count>& rows)
    {
        Rows(key, rows);
    }

    template <NestedRecord Nested>
    void operator()(const char* key, Nested& record)
    {
        PathWalker nested(visit_, FieldPath(path_, key), key, row_);
        VisitFields(record, nested);
    }

private:
    template <typename RowArray>
    void Rows(const char* key, RowArray& rows)
    {
        const std::string arrayPath = FieldPath(path_, key);
        for (std::size_t index = 0; index < rows.size(); ++index) {
            PathWalker row(visit_, RowPath(arrayPath, index), key, static_cast<int>(index));
            VisitFields(rows[index], row);
        }
    }

    Visitor& visit_;
    std::string path_;
    std::string_view group_; // the key of the nested record or rows, "" at the top
    int row_;
};

} // namespace field_path

template <typename Record, typename Visitor>
void ForEachField(Record& record, Visitor&& visit)
{
    field_path::PathWalker<std::remove_reference_t<Visitor>, field_path::Extra::None> walker(visit,
                                                                                             std::string());
    VisitFields(record, walker);
}

template <typename Record, typename Visitor>
void ForEachFieldWithRow(Record& record, Visitor&& visit)
{
    field_path::PathWalker<std::remove_reference_t<Visitor>, field_path::Extra::Row> walker(visit,
                                                                                            std::string());
    VisitFields(record, walker);
}

template <typename Record, typename Visitor>
void ForEachFieldWithPlace(Record& record, Visitor&& visit)
{
    field_path::PathWalker<std::remove_reference_t<Visitor>, field_path::Extra::Place> walker(visit,
                                                                                              std::string());
    VisitFields(record, walker);
}

template <typename Record>
std::string FirstDifferentField(const Record& expected, const Record& actual)
{
    using FieldValue = std::variant<const bool*, const int*, const std::string*>;
    std::vector<FieldValue> actualValues;
    ForEachField(actual,
                 [&](const std::string&, const auto& field, auto...) { actualValues.push_back(&field); });
    std::string different;
    std::size_t index = 0;
    ForEachField(expected, [&](const std::string& path, const auto& field, auto...) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if (different.empty() && *std::get<const Field*>(actualValues[index]) != field)
            different = path;
        ++index;
    });
    return different;
}

} // namespace brastel
