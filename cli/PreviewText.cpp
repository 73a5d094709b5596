// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PreviewText.h"

#include <string_view>

namespace brastel {

namespace {

// The ANSI colour of a menu colour code's letter; nullptr for \R and letters that are no code.
const char* AnsiColour(char letter)
{
    switch (letter) {
    case 'w': return "\x1b[97m";  // white
    case 'y': return "\x1b[93m";  // yellow
    case 'r': return "\x1b[91m";  // red
    case 'd': return "\x1b[90m";  // grey
    default: return nullptr;
    }
}

std::string InTerminalColours(std::string_view page)
{
    std::string text;
    text.reserve(page.size() + 64);
    for (std::size_t index = 0; index < page.size(); ++index) {
        if (page[index] == '\\' && index + 1 < page.size()) {
            const char letter = page[index + 1];
            if (const char* colour = AnsiColour(letter)) {
                text += colour;
                ++index;
                continue;
            }
            if (letter == 'R') {
                ++index;
                continue;
            }
        }
        text += page[index];
    }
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
                text += '\n';  // a page cut short of its last line break
            text += "\f\n";
        }
        text += terminalColours ? InTerminalColours(pages[index]) : pages[index];
    }
    return text;
}

} // namespace brastel
