// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A menu page's text as the client reads it, for the page's game screen: lines of coloured runs.

#include <string>
#include <string_view>
#include <vector>

namespace brastel {

struct MenuScreenRun {
    std::string text;
    std::string colour;  // the colour code in force: "\w", "\y", "\r" or "\d"
    bool right = false;  // after \R: aligned to the menu's right edge

    bool operator==(const MenuScreenRun&) const = default;
};

struct MenuScreenLine {
    std::vector<MenuScreenRun> runs;
    int key = -1;  // the number key the line shows ("1." … "9.", "0."), -1 for none
};

// \w \y \r \d set the colour until the next code, across line breaks too; \R right-aligns the
// rest of its line; a backslash before any other character is drawn as it stands.
std::vector<MenuScreenLine> MenuScreenLines(std::string_view page);

} // namespace brastel
