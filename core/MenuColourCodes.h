// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The four AMX Mod X menu colour codes and the colours the Counter-Strike 1.6 client draws them
// in, for the generation layer (no Qt).

#include <array>
#include <cstdint>
#include <string_view>

namespace brastel {

struct MenuColourCode {
    char letter;          // the letter after the backslash
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// In the order the colour lists offer them.
inline constexpr std::array<MenuColourCode, 4> MenuColourTable = {{
    {'w', 255, 255, 255},
    {'r', 210, 24, 0},
    {'y', 255, 210, 64},
    {'d', 100, 100, 100},
}};

// The entries of every colour list: "\w", "\r", "\y", "\d".
inline constexpr std::array<std::string_view, 4> MenuColourCodes = {"\\w", "\\r", "\\y", "\\d"};

} // namespace brastel
