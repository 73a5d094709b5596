// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GameText.h"

#include "pawn/PawnLexer.h"

#include <optional>

namespace brastel {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD"; // U+FFFD

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length a UTF-8 sequence announces by its first byte; 1 for a byte that starts none.
std::size_t AnnouncedLength(unsigned char lead)
{
    if (lead >= 0xC0 && lead < 0xE0)
        return 2;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    return 1;
}

// A byte that starts no character, and the continuation bytes of the sequence it began, are one
// U+FFFD: a letter cut short shows one mark, as browsers and Qt decode it.
std::string ShownUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            text += bytes[at++];
            continue;
        }
        const auto [character, length] = character_encoding::DecodeOne(bytes, at);
        const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
        if (!(character == 0xFFFD && length == 1) && !surrogate) {
            text.append(bytes.substr(at, length));
            at += length;
            continue;
        }
        std::size_t end = at + 1;
        const std::size_t announced = AnnouncedLength(lead);
        while (end < bytes.size() && end - at < announced &&
               IsContinuation(static_cast<unsigned char>(bytes[end])))
            ++end;
        text += Replacement;
        at = end;
    }
    return text;
}

std::string ShownWindows1251(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const char32_t character = character_encoding::Windows1251Character(static_cast<unsigned char>(byte));
        character_encoding::AppendUtf8(text, character == 0x98 ? 0xFFFD : character); // 0x98 is no character
    }
    return text;
}

} // namespace

std::string GameBytes(std::string_view utf8, const CharacterEncoding& encoding)
{
    std::string inFile = EncodePluginBytes(utf8, encoding).bytes;
    std::optional<std::string> stored = pawn::StringLiteralBytes(inFile);
    return stored ? std::move(*stored) : std::move(inFile);
}

std::string ShownText(std::string_view bytes, const CharacterEncoding& encoding)
{
    return &encoding == &Utf8Encoding() ? ShownUtf8(bytes) : ShownWindows1251(bytes);
}

std::string ShownGameText(std::string_view utf8, const CharacterEncoding& encoding)
{
    return ShownText(GameBytes(utf8, encoding), encoding);
}

} // namespace brastel
