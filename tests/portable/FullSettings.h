// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Full records for any plugin kind, built through the record's field list: every text field
// set to one text, every flag on, and in row N every list index N-1 (within its range).

#include "core/FieldPath.h"

#include <algorithm>
#include <string>

namespace brastel_test {

class FullFieldFiller {
public:
    explicit FullFieldFiller(const std::string& text) : text_(text) {}

    void operator()(const std::string&, int, bool& field) const { field = true; }
    void operator()(const std::string&, int, std::string& field) const { field = text_; }
    void operator()(const std::string&, int row, int& field, brastel::IntRange range) const
    {
        field = std::clamp(row, range.minimum, range.maximum);
    }

private:
    const std::string& text_;
};

template <typename Settings>
Settings FullSettings(const std::string& text)
{
    Settings settings;
    brastel::ForEachFieldWithRow(settings, FullFieldFiller(text));
    return settings;
}

} // namespace brastel_test
