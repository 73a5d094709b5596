// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CharacterEncoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <utility>

namespace brastel {

namespace {

// U+D800 to U+DFFF stand only in pairs in UTF-16: no UTF-8 text holds one.
bool IsSurrogate(char32_t character)
{
    return character >= 0xD800 && character <= 0xDFFF;
}

// The counts here match what EncodeUtf8 writes. An invalid input byte reaches Bytes as U+FFFD and
// counts three, the length of ReplacementCharacter.
class Utf8 : public CharacterEncoding {
public:
    std::string_view Name() const override { return "UTF-8"; }
    // A lone surrogate cannot be written as UTF-8 and becomes "?".
    bool Holds(char32_t character) const override { return character <= 0x10FFFF && !IsSurrogate(character); }
    std::size_t Bytes(char32_t character) const override
    {
        // Must come before the range tests: a lone surrogate such as U+D800 lies below 0x10000 and
        // would count three bytes, though it is saved as a one-byte "?".
        if (!Holds(character))
            return 1;
        if (character < 0x80)
            return 1;
        if (character < 0x800)
            return 2;
        if (character < 0x10000)
            return 3;
        return 4;
    }
};

// Bytes 0x80 to 0xBF of windows-1251 as the plugin file writer maps them (0x98 is U+0098). 0xC0 to 0xFF are U+0410..U+044F.
constexpr std::array<char16_t, 64> Windows1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The windows-1251 byte of every character below U+2200 (0 for none; NUL is ASCII): the one
// answer to which characters the code page holds, for Holds and for the encoder.
const std::array<unsigned char, 0x2200>& Windows1251Bytes()
{
    // Built on the first call and shared afterwards; initialisation of a local static is
    // thread-safe.
    static const std::array<unsigned char, 0x2200> bytes = [] {
        std::array<unsigned char, 0x2200> table{};
        // The 64 letters map in one straight run: U+0410 gives 0xC0 and U+044F gives 0xFF.
        for (char32_t character = 0x0410; character <= 0x044F; ++character)
            table[character] = static_cast<unsigned char>(0xC0 + (character - 0x0410));
        // Inverts Windows1251High: index 8 holds U+20AC, so table[0x20AC] becomes 0x88. Each value
        // in that list must stay below the table's size of 0x2200; the largest is U+2122. ASCII
        // entries are left at 0, so callers have to deal with ASCII before they look here.
        for (std::size_t index = 0; index < Windows1251High.size(); ++index)
            table[Windows1251High[index]] = static_cast<unsigned char>(0x80 + index);
        return table;
    }();
    return bytes;
}

class Windows1251 : public CharacterEncoding {
public:
    std::string_view Name() const override { return "windows-1251"; }
    bool Holds(char32_t character) const override
    {
        // ASCII is answered without the table, whose entries for it are 0. The size test guards
        // the index that follows it.
        return character < 0x80 ||
               (character < Windows1251Bytes().size() && Windows1251Bytes()[character] != 0);
    }
    // A held character takes one byte, and so does the "?" for one that is not held.
    std::size_t Bytes(char32_t) const override { return 1; }
};

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 0x7F can be.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

} // namespace

const CharacterEncoding& Utf8Encoding()
{
    // One object for the whole run: EncodePluginBytes recognises UTF-8 by this address, so a
    // second Utf8 instance would not be taken for it.
    static const Utf8 encoding;
    return encoding;
}

const CharacterEncoding& Windows1251Encoding()
{
    static const Windows1251 encoding;
    return encoding;
}

const CharacterEncoding* FindCharacterEncoding(std::string_view name)
{
    const std::string lowered = Lowered(name);
    if (lowered == "utf-8" || lowered == "utf8")
        return &Utf8Encoding();
    if (lowered == "windows-1251" || lowered == "cp1251" || lowered == "x-cp1251")
        return &Windows1251Encoding();
    return nullptr;
}

namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// The length of the run of ASCII bytes of text from offset on, eight bytes at a time.
std::size_t AsciiRun(std::string_view text, std::size_t offset)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    std::size_t end = offset;
    // memcpy reads the block without any alignment demand on the text. A block with a high bit set
    // is left to the byte loop below, which finds where in it the run ends.
    while (end + 8 <= text.size()) {
        std::uint64_t block;
        std::memcpy(&block, text.data() + end, 8);
        if (block & HighBits)
            break;
        end += 8;
    }
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
        ++end;
    return end - offset;
}

// UTF-8 stays as it is; an invalid byte becomes U+FFFD and a lone surrogate "?".
void EncodeUtf8(std::string_view utf8, PluginBytes& out)
{
    // Only a starting size: each invalid byte grows from one byte to three, so the output can be
    // longer than the input.
    out.bytes.reserve(utf8.size());
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        const std::size_t ascii = AsciiRun(utf8, offset);
        out.bytes.append(utf8.substr(offset, ascii));
        offset += ascii;
        if (offset == utf8.size())
            break;
        const auto [character, length] = character_encoding::DecodeOne(utf8, offset);
        // The length tells an invalid byte from a real U+FFFD, which decodes with length 3 and is
        // copied like other text. Without this test the invalid byte itself would be copied, since
        // Holds accepts U+FFFD. It is not counted in unheld.
        if (character == 0xFFFD && length == 1)
            out.bytes += ReplacementCharacter; // an invalid byte
        else if (Utf8Encoding().Holds(character))
            out.bytes.append(utf8.substr(offset, length));
        else
            out.bytes += '?', ++out.unheld;
        offset += length;
    }
}

// One byte a character: the output is never longer than the UTF-8 input. ASCII goes eight bytes
// at a time and two-byte sequences (Cyrillic) straight through the table.
void EncodeWindows1251(std::string_view utf8, PluginBytes& out)
{
    const std::array<unsigned char, 0x2200>& bytes = Windows1251Bytes();
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    // Full input size up front, so that written can be a raw pointer. The string must not be
    // resized again until the loop is done.
    out.bytes.resize(utf8.size());
    char* written = out.bytes.data();
    // For characters from U+0080 up only; an ASCII one would find 0 in the table and become "?".
    // An invalid byte arrives as U+FFFD, past the table's end, so here it is written as "?" and
    // counted in unheld.
    const auto put = [&](char32_t character) {
        const bool held = character < bytes.size() && bytes[character] != 0;
        *written++ = held ? static_cast<char>(bytes[character]) : '?';
        out.unheld += held ? 0 : 1;
    };
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        if (offset + 8 <= utf8.size()) {
            std::uint64_t block;
            std::memcpy(&block, utf8.data() + offset, 8);
            if ((block & HighBits) == 0) {
                // Fits because written never runs ahead of offset: every step writes no more bytes
                // than it reads.
                std::memcpy(written, &block, 8);
                written += 8;
                offset += 8;
                continue;
            }
        }
        const auto lead = static_cast<unsigned char>(utf8[offset]);
        if (lead < 0x80) {
            *written++ = static_cast<char>(lead);
            ++offset;
            continue;
        }
        // At the end of the text next is 0, which fails the continuation test and leaves the
        // cut-off lead byte to DecodeOne.
        const auto next = offset + 1 < utf8.size() ? static_cast<unsigned char>(utf8[offset + 1]) : 0u;
        // 0xC0 and 0xC1 are left out because they only start overlong forms. Example: 0xD0 0x9F
        // gives (0x10 << 6) | 0x1F = U+041F, written as 0xCF.
        if (lead >= 0xC2 && lead <= 0xDF && (next & 0xC0) == 0x80) {
            put(((lead & 0x1Fu) << 6) | (next & 0x3Fu));
            offset += 2;
            continue;
        }
        const auto [character, length] = character_encoding::DecodeOne(utf8, offset);
        put(character);
        offset += length;
    }
    out.bytes.resize(std::size_t(written - out.bytes.data()));
}

} // namespace

std::size_t FindInvalidUtf8(std::string_view text)
{
    std::size_t offset = 0;
    while (true) {
        offset += AsciiRun(text, offset);
        if (offset == text.size())
            return std::string_view::npos;
        const auto [character, length] = character_encoding::DecodeOne(text, offset);
        // DecodeOne returns an encoded surrogate with length 3, not as invalid, so it needs its
        // own test. A real U+FFFD in the text passes.
        if ((character == 0xFFFD && length == 1) || IsSurrogate(character))
            return offset;
        offset += length;
    }
}

PluginBytes EncodePluginBytes(std::string_view utf8, const CharacterEncoding& encoding)
{
    PluginBytes out;
    // The choice is by address, not by name: every encoding other than the Utf8Encoding() object
    // is written as windows-1251.
    if (&encoding == &Utf8Encoding())
        EncodeUtf8(utf8, out);
    else
        EncodeWindows1251(utf8, out);
    return out;
}

std::string_view CutToBytes(std::string_view utf8, std::size_t maxBytes, const CharacterEncoding& encoding)
{
    std::size_t bytes = 0;
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        const auto [character, length] = character_encoding::DecodeOne(utf8, offset);
        bytes += encoding.Bytes(character);
        // Stops before offset moves past the character that broke the limit. Two Cyrillic letters
        // with maxBytes 3 give the first letter in UTF-8 (2, then 4 bytes) and both in
        // windows-1251. The result is a view into utf8, still in UTF-8.
        if (bytes > maxBytes)
            break;
        offset += length;
    }
    return utf8.substr(0, offset);
}

namespace character_encoding {

// The offset must lie inside the text, as the lead byte is read unchecked. The length returned is
// at least 1, so loops that add it always advance.
std::pair<char32_t, std::size_t> DecodeOne(std::string_view utf8, std::size_t offset)
{
    constexpr std::pair<char32_t, std::size_t> Invalid{0xFFFD, 1};
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(utf8[at]); };
    const unsigned char lead = byte(offset);
    if (lead < 0x80)
        return {lead, 1};

    std::size_t length = 0;
    char32_t character = 0;
    char32_t minimum = 0;
    // The lead byte gives the length and the top bits; minimum is the smallest value that needs
    // that length. 0xC0 0x80 decodes to 0, below 0x80, and is rejected as overlong.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, character = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, character = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, character = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte (0x80 to 0xBF) with no lead before it, or 0xF8 to 0xFF.
        return Invalid;
    }
    if (offset + length > utf8.size())
        return Invalid;
    for (std::size_t index = 1; index < length; ++index) {
        const unsigned char next = byte(offset + index);
        if ((next & 0xC0) != 0x80)
            return Invalid;
        // Each continuation byte adds six bits: 0xE2 0x82 0xAC goes 0x2, 0x82, 0x20AC.
        character = (character << 6) | (next & 0x3F);
    }
    // Overlong forms and values past U+10FFFF are not characters; an encoded surrogate is
    // kept as the lone surrogate it stands for.
    if (character < minimum || character > 0x10FFFF)
        return Invalid;
    return {character, length};
}

// The value is not checked, so it should be at most U+10FFFF. A surrogate gets a three-byte form
// that DecodeOne reads back as the same surrogate. Example: U+0416 becomes 0xD0 0x96.
void AppendUtf8(std::string& text, char32_t character)
{
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (character >> 18));
        text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

// The reverse of Windows1251Bytes, defined for all 256 bytes: 0x88 gives U+20AC and 0xCF gives
// U+041F.
char32_t Windows1251Character(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte < 0xC0)
        return Windows1251High[byte - 0x80];
    return 0x0410 + (byte - 0xC0);
}

} // namespace character_encoding

} // namespace brastel
