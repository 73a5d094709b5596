// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CharacterEncoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace brastel {

namespace {

class Utf8 : public CharacterEncoding {
public:
    std::string_view Name() const override { return "UTF-8"; }
    // A lone surrogate cannot be written as UTF-8 and becomes "?".
    bool Holds(char32_t character) const override
    {
        return character <= 0x10FFFF && !(character >= 0xD800 && character <= 0xDFFF);
    }
    std::size_t Bytes(char32_t character) const override
    {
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
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

class Windows1251 : public CharacterEncoding {
public:
    std::string_view Name() const override { return "windows-1251"; }
    bool Holds(char32_t character) const override
    {
        if (character < 0x80)
            return true;
        if (character >= 0x0410 && character <= 0x044F)
            return true;
        return std::find(Windows1251High.begin(), Windows1251High.end(), character)
               != Windows1251High.end();
    }
    std::size_t Bytes(char32_t) const override { return 1; }
};

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

} // namespace

const CharacterEncoding& Utf8Encoding()
{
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

// The windows-1251 byte of every character below U+2200 (0 for none; NUL is ASCII).
std::array<unsigned char, 0x2200> Windows1251Bytes()
{
    std::array<unsigned char, 0x2200> bytes{};
    for (char32_t character = 0x0410; character <= 0x044F; ++character)
        bytes[character] = static_cast<unsigned char>(0xC0 + (character - 0x0410));
    for (std::size_t index = 0; index < Windows1251High.size(); ++index)
        bytes[Windows1251High[index]] = static_cast<unsigned char>(0x80 + index);
    return bytes;
}

// The length of the run of ASCII bytes at the start of text.
std::size_t AsciiRun(std::string_view text)
{
    std::size_t length = 0;
    while (length < text.size() && static_cast<unsigned char>(text[length]) < 0x80)
        ++length;
    return length;
}

void AppendUtf8(std::string_view utf8, std::size_t offset, char32_t character, std::size_t length,
                PluginBytes& out)
{
    if (character == 0xFFFD && length == 1)
        out.bytes += ReplacementCharacter;  // an invalid byte
    else if (Utf8Encoding().Holds(character))
        out.bytes += utf8.substr(offset, length);
    else
        out.bytes += '?', ++out.unheld;
}

void AppendWindows1251(char32_t character, PluginBytes& out)
{
    static const std::array<unsigned char, 0x2200> bytes = Windows1251Bytes();
    if (character < bytes.size() && bytes[character] != 0)
        out.bytes += static_cast<char>(bytes[character]);
    else
        out.bytes += '?', ++out.unheld;
}

} // namespace

PluginBytes EncodePluginBytes(std::string_view utf8, const CharacterEncoding& encoding)
{
    const bool toUtf8 = &encoding == &Utf8Encoding();
    PluginBytes out;
    out.bytes.reserve(utf8.size());
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        const std::size_t ascii = AsciiRun(utf8.substr(offset));
        out.bytes += utf8.substr(offset, ascii);
        offset += ascii;
        if (offset == utf8.size())
            break;
        const auto [character, length] = character_encoding::DecodeOne(utf8, offset);
        if (toUtf8)
            AppendUtf8(utf8, offset, character, length, out);
        else
            AppendWindows1251(character, out);
        offset += length;
    }
    return out;
}

std::string_view CutToBytes(std::string_view utf8, std::size_t maxBytes, const CharacterEncoding& encoding)
{
    std::size_t bytes = 0;
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        const auto [character, length] = character_encoding::DecodeOne(utf8, offset);
        bytes += encoding.Bytes(character);
        if (bytes > maxBytes)
            break;
        offset += length;
    }
    return utf8.substr(0, offset);
}

namespace character_encoding {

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
    if ((lead & 0xE0) == 0xC0) {
        length = 2, character = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, character = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, character = lead & 0x07, minimum = 0x10000;
    } else {
        return Invalid;
    }
    if (offset + length > utf8.size())
        return Invalid;
    for (std::size_t index = 1; index < length; ++index) {
        const unsigned char next = byte(offset + index);
        if ((next & 0xC0) != 0x80)
            return Invalid;
        character = (character << 6) | (next & 0x3F);
    }
    // Overlong forms and values past U+10FFFF are not characters; an encoded surrogate is
    // kept as the lone surrogate it stands for.
    if (character < minimum || character > 0x10FFFF)
        return Invalid;
    return {character, length};
}

} // namespace character_encoding

} // namespace brastel
