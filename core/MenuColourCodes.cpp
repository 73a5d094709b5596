// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MenuColourCodes.h"

#include <type_traits>
#include <utility>

namespace brastel {

namespace {

// Joins the runs so that a key is found even when its number and dot differ in colour, as in
// "\r1\w.".
std::string VisibleText(const MenuLine& line)
{
    std::string text;
    for (const MenuRun& run : line.runs)
        text += run.text;
    return text;
}

// The visitor that ScanMenuCodes drives. The colour carries over from line to line, while right
// alignment ends at a line break. lines_ starts with one empty line, so lines_.back() is valid
// from the first piece on.
class LineReader {
public:
    // Moves the lines out, so it is for a reader that is done. Keys are looked up here because a
    // line's text is complete only after the whole scan.
    std::vector<MenuLine> Lines() &&
    {
        for (MenuLine& line : lines_) {
            const std::string text = VisibleText(line);
            // Looks only at the first two characters: "0. Exit" gives key 0, while "10. x" and "
            // 1. x" give none.
            if (text.size() >= 2 && text[0] >= '0' && text[0] <= '9' && text[1] == '.')
                line.key = text[0] - '0';
        }
        return std::move(lines_);
    }

    void operator()(std::string_view text)
    {
        for (std::size_t newline = text.find('\n'); newline != std::string_view::npos;
             newline = text.find('\n')) {
            Append(text.substr(0, newline));
            lines_.emplace_back();
            right_ = false;
            text.remove_prefix(newline + 1);
        }
        Append(text);
    }

    void operator()(MenuColour colour) { colour_ = colour; }
    void operator()(MenuRightAlign) { right_ = true; }

private:
    void Append(std::string_view text)
    {
        if (text.empty())
            return;
        std::vector<MenuRun>& runs = lines_.back().runs;
        // Neighbours that look the same share a run: "\wA\wB" becomes one white run "AB".
        if (runs.empty() || runs.back().colour != colour_ || runs.back().right != right_)
            runs.push_back({std::string(), colour_, right_});
        runs.back().text += text;
    }

    std::vector<MenuLine> lines_ = std::vector<MenuLine>(1);
    MenuColour colour_ = MenuColour::White;
    bool right_ = false;
};

} // namespace

std::vector<MenuLine> ReadMenuColours(std::string_view page)
{
    LineReader reader;
    ScanMenuCodes(page, reader);
    return std::move(reader).Lines();
}

std::string WithoutMenuCodes(std::string_view text)
{
    std::string visible;
    ScanMenuCodes(text, [&visible](const auto& piece) {
        // Only text pieces convert to string_view; colour codes and \R compile to nothing here.
        if constexpr (std::is_convertible_v<decltype(piece), std::string_view>) {
            for (const char character : std::string_view(piece)) {
                if (character != '\n')
                    visible += character;
            }
        }
    });
    return visible;
}

} // namespace brastel
