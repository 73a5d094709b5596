// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <string>
#include <string_view>

namespace brastel_fuzz {

// Pieces that users type or paste and that tend to break text handling: line breaks of
// every kind, quotes and Pawn escapes, comment openers, NUL, text outside windows-1251,
// right-to-left text, bytes that are not UTF-8 at all, and the "%" of a format.
inline constexpr std::array<std::string_view, 23> NastyPieces = {
    "\r\n",
    "\r",
    "\n",
    "\"",
    "\\",
    "^\"",
    "/*",
    "*/",
    "//",
    "\t",
    std::string_view("\0", 1),
    "Привет",
    "😀",
    "€",
    "שלום",
    "\u202e",
    "\xff\xfe",
    "\xc3",
    "\xe2\x82",
    "weapon_ak47",
    "x",
    "",
    "%",
};

// A text built from nasty pieces and raw bytes.
inline std::string ConsumeText(FuzzedDataProvider& in, std::size_t maxParts = 6)
{
    std::string text;
    const auto parts = in.ConsumeIntegralInRange<std::size_t>(0, maxParts);
    for (std::size_t part = 0; part < parts && in.remaining_bytes() > 0; ++part) {
        if (in.ConsumeBool())
            text += NastyPieces[in.ConsumeIntegralInRange<std::size_t>(0, NastyPieces.size() - 1)];
        else
            text += in.ConsumeRandomLengthString(24);
    }
    return text;
}

inline bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace brastel_fuzz
