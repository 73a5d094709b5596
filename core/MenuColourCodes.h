// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The colour codes of an AMX Mod X menu as the Counter-Strike 1.6 client reads them: \w \y \r \d
// set the colour until the next code, across line breaks too; \R right-aligns the rest of its
// line; a backslash before any other character is drawn as it stands.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brastel {

enum class MenuColour { White, Yellow, Red, Grey };

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// The colour as the client draws it.
constexpr Rgb MenuColourRgb(MenuColour colour)
{
    switch (colour) {
    case MenuColour::White:
        return {255, 255, 255};
    case MenuColour::Yellow:
        return {255, 210, 64};
    case MenuColour::Red:
        return {210, 24, 0};
    case MenuColour::Grey:
        return {100, 100, 100};
    }
    return {255, 255, 255};
}

// The colour of the code backslash + letter; none for \R and letters that are no colour code.
constexpr std::optional<MenuColour> MenuCodeColour(char32_t letter)
{
    switch (letter) {
    case 'w':
        return MenuColour::White;
    case 'y':
        return MenuColour::Yellow;
    case 'r':
        return MenuColour::Red;
    case 'd':
        return MenuColour::Grey;
    default:
        return std::nullopt;
    }
}

// The entries of every colour list, in the order the lists offer them.
inline constexpr std::array<std::string_view, 4> MenuColourEntries = {"\\w", "\\r", "\\y", "\\d"};

// The right-alignment code \R.
inline constexpr char MenuRightAlignLetter = 'R';

// What ScanMenuCodes finds: text between codes, a colour code, or \R.
struct MenuRightAlign {};

// Calls visit(std::string_view text) for each stretch of text between codes (line breaks
// included), visit(MenuColour) for each colour code and visit(MenuRightAlign) for each \R, in
// order. Text is UTF-8.
template <typename Visitor>
void ScanMenuCodes(std::string_view page, Visitor&& visit)
{
    std::size_t textStart = 0;
    for (std::size_t index = 0; index + 1 < page.size(); ++index) {
        if (page[index] != '\\')
            continue;
        const char letter = page[index + 1];
        const std::optional<MenuColour> colour = MenuCodeColour(static_cast<unsigned char>(letter));
        if (!colour && letter != MenuRightAlignLetter)
            continue;
        if (index > textStart)
            visit(page.substr(textStart, index - textStart));
        if (colour)
            visit(*colour);
        else
            visit(MenuRightAlign{});
        ++index;
        textStart = index + 1;
    }
    if (textStart < page.size())
        visit(page.substr(textStart));
}

// One run of text of a menu line in one colour; `right` for text after \R.
struct MenuRun {
    std::string text; // UTF-8
    MenuColour colour = MenuColour::White;
    bool right = false;

    bool operator==(const MenuRun&) const = default;
};

struct MenuLine {
    std::vector<MenuRun> runs;
    int key = -1; // the number key the line shows ("1." … "9.", "0."), -1 for none

    bool operator==(const MenuLine&) const = default;
};

// Splits a page's text into lines and coloured runs as the client reads it.
std::vector<MenuLine> ReadMenuColours(std::string_view page);

// The text without its codes and line breaks, as one line that names it.
std::string WithoutMenuCodes(std::string_view text);

} // namespace brastel
