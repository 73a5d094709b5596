// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PreviewText.h"

#include "core/MenuColourCodes.h"

#include <string_view>
#include <type_traits>

namespace brastel {

namespace {

// The ANSI colour of a menu colour code.
const char* AnsiColour(MenuColour colour)
{
    switch (colour) {
    case MenuColour::White:
        return "\x1b[97m";
    case MenuColour::Yellow:
        return "\x1b[93m";
    case MenuColour::Red:
        return "\x1b[91m";
    case MenuColour::Grey:
        return "\x1b[90m";
    }
    return "";
}

// The page with its colour codes as terminal colours and \R left out.
std::string InTerminalColours(std::string_view page)
{
    std::string text;
    text.reserve(page.size() + 64);
    ScanMenuCodes(page, [&text](const auto& piece) {
        using Piece = std::remove_cvref_t<decltype(piece)>;
        if constexpr (std::is_same_v<Piece, MenuColour>)
            text += AnsiColour(piece);
        else if constexpr (std::is_same_v<Piece, std::string_view>)
            text += piece;
    });
    text += "\x1b[0m";
    return text;
}

} // namespace

std::string PreviewText(const std::vector<std::string>& pages, bool terminalColours)
{
    std::string text;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (index > 0) {
            if (!text.empty() && text.back() != '\n')
                text += '\n'; // a page cut short of its last line break
            text += "\f\n";
        }
        text += terminalColours ? InTerminalColours(pages[index]) : pages[index];
    }
    return text;
}

} // namespace brastel
