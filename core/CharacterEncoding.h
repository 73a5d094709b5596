// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Byte counts in a plugin file's code page, for the generation layer (no Qt): how many bytes a
// text takes once saved, and where a byte limit of the game cuts it.

#include <cstddef>
#include <string>
#include <string_view>

namespace brastel {

// How a code page stores each character. A character it cannot hold is saved as "?": one byte.
class CharacterEncoding {
public:
    virtual ~CharacterEncoding() = default;

    // The code page's name as brastel-gen and the window spell it ("UTF-8", "windows-1251").
    virtual std::string_view Name() const = 0;
    virtual bool Holds(char32_t character) const = 0;
    // Bytes the character takes in the file ("?" for one the code page cannot hold).
    virtual std::size_t Bytes(char32_t character) const = 0;
};

const CharacterEncoding& Utf8Encoding();
const CharacterEncoding& Windows1251Encoding();

// UTF-8 or windows-1251 by any of their usual names, in any case ("utf8", "CP1251"); nullptr
// for every other code page.
const CharacterEncoding* FindCharacterEncoding(std::string_view name);

// Calls visit(character, byteOffset, byteLength) for every character of UTF-8 text, in order.
// A byte that starts no valid sequence is one U+FFFD of length 1.
template <typename Visitor>
void ForEachCharacter(std::string_view utf8, Visitor&& visit);

// Where text stops being well-formed UTF-8: the offset of the first byte that starts no
// character (a byte out of place, a sequence cut short, an overlong form, an encoded surrogate,
// a value past U+10FFFF); npos when the whole text is UTF-8.
std::size_t FindInvalidUtf8(std::string_view text);

struct EncodedSize {
    std::size_t bytes = 0;  // in the code page
    std::size_t unheld = 0; // characters saved as "?"
};

// The size of UTF-8 text once saved in the encoding (measured by core/TextScan).
EncodedSize MeasureText(std::string_view utf8, const CharacterEncoding& encoding);

// A plugin file's bytes: UTF-8 text in the encoding, every character it cannot hold as "?".
struct PluginBytes {
    std::string bytes;
    std::size_t unheld = 0; // characters saved as "?"
};

// Converts UTF-8 text to the bytes of a plugin file in Utf8Encoding() or Windows1251Encoding()
// (the code pages the portable core writes; Qt writes the others): no byte-order
// mark, every line break as it stands. A byte that starts no valid UTF-8 sequence is U+FFFD.
PluginBytes EncodePluginBytes(std::string_view utf8, const CharacterEncoding& encoding);

// The longest start of the text that takes at most maxBytes in the encoding, never ending
// inside a character (a character that would straddle the limit is dropped whole).
std::string_view CutToBytes(std::string_view utf8, std::size_t maxBytes, const CharacterEncoding& encoding);

// ---- implementation ------------------------------------------------------------------------

namespace character_encoding {

// The character that starts at utf8[offset] and its length in bytes.
std::pair<char32_t, std::size_t> DecodeOne(std::string_view utf8, std::size_t offset);

// The character of a windows-1251 byte (0x98, which has none, as U+0098).
char32_t Windows1251Character(unsigned char byte);

// Appends a character to UTF-8 text.
void AppendUtf8(std::string& text, char32_t character);

} // namespace character_encoding

template <typename Visitor>
void ForEachCharacter(std::string_view utf8, Visitor&& visit)
{
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        const auto [character, length] = character_encoding::DecodeOne(utf8, offset);
        visit(character, offset, length);
        offset += length;
    }
}

} // namespace brastel
