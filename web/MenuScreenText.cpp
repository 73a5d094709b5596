// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/MenuScreenText.h"

namespace brastel {

namespace {

// Splits a page's text into lines of runs in one pass that holds the colour and alignment in
// force. A second pass then reads each line's key from its joined text, because a colour code may
// stand between the digit and the dot.
bool IsColourLetter(char letter)
{
    return letter == 'w' || letter == 'y' || letter == 'r' || letter == 'd';
}

std::string VisibleText(const MenuScreenLine& line)
{
    std::string text;
    for (const MenuScreenRun& run : line.runs)
        text += run.text;
    return text;
}

} // namespace

std::vector<MenuScreenLine> MenuScreenLines(std::string_view page)
{
    std::vector<MenuScreenLine> lines(1);
    std::string colour = "\\w";
    bool right = false;
    for (std::size_t index = 0; index < page.size(); ++index) {
        const char character = page[index];
        if (character == '\n') {
            lines.emplace_back();
            right = false;
            continue;
        }
        if (character == '\\' && index + 1 < page.size()) {
            const char letter = page[index + 1];
            if (IsColourLetter(letter)) {
                colour = std::string("\\") + letter;
                ++index;
                continue;
            }
            if (letter == 'R') {
                right = true;
                ++index;
                continue;
            }
        }
        std::vector<MenuScreenRun>& runs = lines.back().runs;
        // A run starts when text arrives, not when a code does, so a repeated code splits nothing
        // and a code with no text after it leaves no run.
        if (runs.empty() || runs.back().colour != colour || runs.back().right != right)
            runs.push_back({std::string(), colour, right});
        runs.back().text += character;
    }
    for (MenuScreenLine& line : lines) {
        const std::string text = VisibleText(line);
        // "1. Knife" gives 1, while "10. Knife" gives -1 because its second character is not a
        // dot.
        if (text.size() >= 2 && text[0] >= '0' && text[0] <= '9' && text[1] == '.')
            line.key = text[0] - '0';
    }
    return lines;
}

} // namespace brastel
