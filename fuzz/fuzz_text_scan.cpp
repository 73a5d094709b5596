// SPDX-License-Identifier: GPL-3.0-or-later
// The quick scans against their one-character-at-a-time meaning, on any bytes: sizes in both
// built-in code pages, and the special bytes of a string literal visited in order, with escapes
// of any length skipped.

#include "core/CharacterEncoding.h"
#include "core/TextScan.h"
#include "fuzz/FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace brastel;

using brastel_fuzz::Require;

// Repeats the measuring with a plain character loop, so that the totals of TextMeter have a simple
// reference. The loop uses the same encoding's Bytes and Holds, so the check compares the two ways
// of scanning and does not test the code page's own tables.
void CheckSizes(std::string_view text, const CharacterEncoding& encoding)
{
    TextSize expected;
    ForEachCharacter(text, [&](char32_t character, std::size_t, std::size_t) {
        expected.bytes += encoding.Bytes(character);
        expected.unheld += encoding.Holds(character) ? 0 : 1;
        // Once set, the flag stays set. U+0400 to U+052F are the Cyrillic and Cyrillic Supplement
        // blocks.
        expected.cyrillic = expected.cyrillic || (character >= 0x0400 && character <= 0x052F);
    });
    const TextSize size = TextMeter(encoding).Measure(text);
    Require(size.bytes == expected.bytes, "bytes in the code page, one character at a time");
    Require(size.unheld == expected.unheld, "unheld characters, one character at a time");
    Require(size.cyrillic == expected.cyrillic, "Cyrillic found exactly when there is some");
}

void CheckStringSpecials(std::string_view text, std::size_t skip)
{
    // With skip 2 and the bytes "ab"c (both quotes included), index 0 is recorded, at moves to 2,
    // the loop's own step makes it 3, and the second quote is recorded there.
    std::vector<std::size_t> expected;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"' || c == '\n' || c == '\0' || c == '^') {
            expected.push_back(at);
            at += skip;
        }
    }
    std::vector<std::size_t> visits;
    ForEachStringSpecial(text, [&](std::size_t at) {
        visits.push_back(at);
        // The visitor returns where the scan goes on. The limit keeps that within the text: at 4
        // of 5 bytes with skip 40 gives 5, not 45.
        return std::min(text.size(), at + 1 + skip);
    });
    Require(visits == expected, "every special byte visited once, in order, escapes skipped");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // Taken before the text, which uses up all the input that is left.
    const std::size_t skip = in.ConsumeIntegralInRange<std::size_t>(0, 40);
    const std::string text = in.ConsumeRemainingBytesAsString();
    CheckSizes(text, Utf8Encoding());
    CheckSizes(text, Windows1251Encoding());
    CheckStringSpecials(text, skip);
    return 0;
}
