// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Quick scans of field texts for the plugin check, which runs on every keystroke over fields of
// several kilobytes: sizes in a plugin file's code page, and the bytes that matter inside a
// string literal. Where SSE2 is there they take 16 bytes at a time.

#include "core/CharacterEncoding.h"

#include <bit>
#include <cstddef>
#include <string_view>

namespace brastel {

// ---- sizes in a code page ---------------------------------------------------------------------

// The bytes a text takes in the code page, its characters saved as "?", and whether it has
// Cyrillic. MeasureText gives the first two.
struct TextSize {
    std::size_t bytes = 0;  // in the code page
    std::size_t unheld = 0; // characters saved as "?"
    bool cyrillic = false;  // any character of U+0400..U+052F
};

class TextMeter {
public:
    explicit TextMeter(const CharacterEncoding& encoding);

    std::string_view Name() const { return encoding_.Name(); }
    // Every ASCII character is one byte, itself.
    bool AsciiAsIs() const { return asciiAsIs_; }

    TextSize Measure(std::string_view utf8) const;

private:
    std::size_t MeasureSimpleBlocks(std::string_view text, std::size_t at, TextSize& size) const;
    std::size_t MeasureAsciiRun(std::string_view text, std::size_t at, TextSize& size) const;
    std::size_t MeasureTwoByteRun(std::string_view text, std::size_t at, TextSize& size) const;
    std::size_t MeasureCharacter(std::string_view text, std::size_t at, TextSize& size) const;

    const CharacterEncoding& encoding_;
    bool utf8_;
    bool windows1251_;
    bool asciiAsIs_ = true;
};

// ---- string literals ---------------------------------------------------------------------------

inline constexpr std::size_t ScanBlock = 16;

// Bit n set where byte block + n of text (n < ScanBlock) is a quote, line feed, NUL or "^".
unsigned StringSpecialMask(std::string_view text, std::size_t block);

// Calls look(offset) for every quote, line feed, NUL and "^" of text in order. look returns the
// offset to go on from: past the offset, and past the characters of an escape sequence that
// starts there; text.size() stops the scan.
template <typename Look>
void ForEachStringSpecial(std::string_view text, Look&& look)
{
    std::size_t from = 0;
    for (std::size_t block = 0; block < text.size() && from < text.size(); block += ScanBlock) {
        if (from >= block + ScanBlock)
            continue;
        unsigned found = StringSpecialMask(text, block);
        if (from > block)
            found &= ~0u << (from - block);
        while (found != 0) {
            from = look(block + std::countr_zero(found));
            if (from >= block + ScanBlock)
                break;
            found &= ~0u << (from - block);
        }
    }
}

} // namespace brastel
