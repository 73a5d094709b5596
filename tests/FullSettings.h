// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Full records for any plugin kind, built through the record's field list: every text field
// set to one text, every flag on, and in row N every list index N-1 (within its range).

#include "core/PluginKind.h"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

namespace brastel_test {

class FullFieldFiller {
public:
    FullFieldFiller(const std::string& text, int rowIndex) : text_(text), rowIndex_(rowIndex) {}

    void operator()(const char*, bool& field) { field = true; }
    void operator()(const char*, std::string& field) { field = text_; }
    void operator()(const char*, int& field, brastel::IntRange range)
    {
        field = std::clamp(rowIndex_, range.minimum, range.maximum);
    }

    template <typename Row, std::size_t Count>
    void operator()(const char*, std::array<Row, Count>& rows)
    {
        for (std::size_t index = 0; index < Count; ++index) {
            FullFieldFiller row(text_, static_cast<int>(index));
            VisitFields(rows[index], row);
        }
    }

    template <typename Record>
        requires std::is_class_v<Record>
    void operator()(const char*, Record& record)
    {
        VisitFields(record, *this);
    }

private:
    const std::string& text_;
    int rowIndex_;
};

template <typename Settings>
Settings FullSettings(const std::string& text)
{
    Settings settings;
    FullFieldFiller filler(text, -1);
    VisitFields(settings, filler);
    return settings;
}

} // namespace brastel_test
