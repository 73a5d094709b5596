// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FieldList.h"

#include <array>
#include <string>

namespace brastel {

// One answer of the greeting menu.
struct GreetingRow {
    std::string answer;
    bool toggle = false; // an on/off answer with a state per player

    bool operator==(const GreetingRow&) const = default;
};

inline constexpr int GreetingRowCount = 3;

// The greeting plugin's settings: a chat command that opens a small menu of answers.
struct GreetingSettings {
    std::string pluginName = "Greeting";
    std::string command = "say /hello";
    std::string title = "Hello";
    int repeat = 1; // how often the greeting is printed
    std::array<GreetingRow, GreetingRowCount> rows = {GreetingRow{"Hi"}, GreetingRow{"Bye"}, GreetingRow{}};

    bool operator==(const GreetingSettings&) const = default;
};

template <RecordOf<GreetingRow> Row, typename Visitor>
void VisitFields(Row& row, Visitor& visit)
{
    visit("answer", row.answer);
    visit("toggle", row.toggle);
}

template <RecordOf<GreetingSettings> Settings, typename Visitor>
void VisitFields(Settings& settings, Visitor& visit)
{
    visit("pluginName", settings.pluginName);
    visit("command", settings.command);
    visit("title", settings.title);
    visit("repeat", settings.repeat, IntRange{1, 3});
    visit("rows", settings.rows);
}

} // namespace brastel
