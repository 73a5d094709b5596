// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CharacterEncoding.h"
#include "core/TextScan.h"
#include "tests/portable/TextScanCases.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace brastel;
using namespace brastel_test;

namespace {

// The offsets a scan visits when look skips `skip` bytes past each special byte: what
// ForEachStringSpecial must do, one byte at a time.
std::vector<std::size_t> ReferenceVisits(std::string_view text, std::size_t skip)
{
    std::vector<std::size_t> visits;
    // An offset beyond the end is harmless, since the size test ends the loop before the byte is
    // read.
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"' || c == '\n' || c == '\0' || c == '^') {
            visits.push_back(at);
            // The loop's own increment adds one more, so after a hit at offset 3 with skip 17 the
            // next byte looked at is 21. That is the same at + 1 + skip which the callback in
            // visitsEveryStringSpecial returns.
            at += skip;
        }
    }
    return visits;
}

} // namespace

// The code pages of the portable core; tst_code_pages measures through Qt's converter.
TEST_CASE("measuresCharacterByCharacter")
{
    for (const CharacterEncoding* encoding : {&Utf8Encoding(), &Windows1251Encoding()}) {
        INFO(encoding->Name());
        const TextMeter meter(*encoding);
        for (const std::string& text : TextsToMeasure()) {
            const TextSize expected = Reference(text, *encoding);
            const TextSize size = meter.Measure(text);
            INFO(PercentEncoded(text));
            REQUIRE(size.bytes == expected.bytes);
            REQUIRE(size.unheld == expected.unheld);
            REQUIRE(size.cyrillic == expected.cyrillic);
        }
    }
}

// Special bytes at every offset and escapes that skip across block edges.
TEST_CASE("visitsEveryStringSpecial")
{
    // The fixed seed makes the engine yield the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(15122026);
    // The zero byte is appended as a string of its own, because appending a literal would stop at
    // it. The draw below takes single bytes, so a letter of several bytes can land in the text as
    // a fragment.
    const std::string alphabet = std::string("ab^\"\n", 5) + std::string(1, '\0') + "яя";
    for (int count = 0; count < 2000; ++count) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 80)(random);
        for (int index = 0; index < length; ++index) {
            // Three draws out of four give a plain 'x', which leaves runs without special bytes
            // between the hits.
            const bool plain = std::uniform_int_distribution<int>(0, 3)(random) > 0;
            text +=
                plain ? 'x'
                      : alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        }
        for (const std::size_t skip : {std::size_t(0), std::size_t(1), std::size_t(17), std::size_t(40)}) {
            std::vector<std::size_t> visits;
            ForEachStringSpecial(text, [&](std::size_t at) {
                visits.push_back(at);
                // The result is capped at the text size: a hit at offset 8 of a 10-byte text with
                // skip 17 returns 10, not 26.
                return std::min(text.size(), at + 1 + skip);
            });
            INFO(PercentEncoded(text), " skipping ", skip);
            REQUIRE(visits == ReferenceVisits(text, skip));
        }
    }
    std::vector<std::size_t> visits;
    // Every byte is special here, so a scan that ignored the returned offset would record more
    // than offset 0.
    ForEachStringSpecial(std::string(40, '^'), [&](std::size_t at) {
        visits.push_back(at);
        return std::size_t(40); // stop
    });
    CHECK(visits == std::vector<std::size_t>{0});
}
