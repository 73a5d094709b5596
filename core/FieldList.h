// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <concepts>
#include <type_traits>

namespace brastel {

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

} // namespace brastel
