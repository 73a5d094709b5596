// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Texts for the 16-byte scans of core/TextScan and what they must measure, one character at a
// time: for the portable suite (UTF-8, windows-1251) and the one through Qt's code pages.

#include "core/CharacterEncoding.h"
#include "core/TextScan.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace brastel_test {

// Characters that each take another path through the scans, put at every byte offset so that
// they meet the edges of the 16-byte blocks: ASCII, Cyrillic letters (D0/D1), other two-byte
// characters (Ё and Ѐ, ѐ, ӿ that windows-1251 lacks, «, U+0500 and U+0530 behind D4), three
// and four bytes, an encoded surrogate, and bytes that start no character.
inline const std::vector<std::string> Pieces = {
    "a",    " ",    "я",        "Ж",        "Ё", "Ѐ",  "ѐ",
    "ӿ",    "«",    "\xD4\x80", "\xD4\xB0", "€", "😀", "\xED\xA0\x80",
    "\xC3", "\x80", "\xC0\xAF", "\xFF",
};

// Three blocks of scanning: mixed Russian and ASCII, and ASCII alone (where one character decides
// whether the text has Cyrillic).
inline const std::vector<std::string> Bases = {"Скажи привет, say /menu ok",
                                               "say /menu, say /vipmenu and bind it"};

// The sizes one character at a time, as the encoding states them.
inline brastel::TextSize Reference(std::string_view text, const brastel::CharacterEncoding& encoding)
{
    brastel::TextSize expected;
    brastel::ForEachCharacter(text, [&](char32_t character, std::size_t, std::size_t) {
        expected.bytes += encoding.Bytes(character);
        expected.unheld += encoding.Holds(character) ? 0 : 1;
        expected.cyrillic = expected.cyrillic || (character >= 0x0400 && character <= 0x052F);
    });
    return expected;
}

inline std::vector<std::string> TextsToMeasure()
{
    std::vector<std::string> texts = {"", std::string(100, 'x'), "ЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯ"};
    for (const std::string& base : Bases) {
        for (const std::string& piece : Pieces) {
            for (std::size_t offset = 0; offset <= base.size(); ++offset) {
                std::string text = base + base;
                text.insert(offset, piece);
                texts.push_back(text);
                texts.push_back(text.substr(0, offset + piece.size()));
            }
        }
    }
    std::mt19937 random(20261215);
    for (int count = 0; count < 3000; ++count) {
        std::string text;
        const int pieces = std::uniform_int_distribution<int>(0, 60)(random);
        for (int index = 0; index < pieces; ++index) {
            // Mostly Cyrillic letters and ASCII, as in a real field.
            const int pick = std::uniform_int_distribution<int>(0, int(Pieces.size()) + 6)(random);
            text += pick < int(Pieces.size()) ? Pieces[pick] : pick % 2 ? "д" : "q";
        }
        texts.push_back(text);
    }
    return texts;
}

// The text with every byte that is not printable ASCII as %XX, for a failure's message.
inline std::string PercentEncoded(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool letterOrDigit = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                                   (byte >= 'a' && byte <= 'z');
        const bool plain = letterOrDigit || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain)
            shown += c;
        else
            shown += std::string{'%', Hex[byte >> 4], Hex[byte & 15]};
    }
    return shown;
}

} // namespace brastel_test
