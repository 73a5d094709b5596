// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextScan.h"

#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define BRASTEL_TEXT_SCAN_SSE2 1
#endif

namespace brastel {

namespace {

bool IsCyrillic(char32_t character)
{
    return character >= 0x0400 && character <= 0x052F;
}

bool IsCyrillicLetter(char32_t character)
{
    return character >= 0x0410 && character <= 0x044F;
}

unsigned char ByteAt(std::string_view text, std::size_t at)
{
    return static_cast<unsigned char>(text[at]);
}

#ifdef BRASTEL_TEXT_SCAN_SSE2
constexpr std::size_t Block = ScanBlock;
constexpr unsigned LastByte = 1u << (Block - 1);

// 16 bytes of text and tests on them, one bit per byte. SSE2 compares signed bytes only: ASCII
// is positive there, and every byte from 0x80 up negative in the same order.
class ByteBlock {
public:
    ByteBlock(std::string_view text, std::size_t at)
        : bytes_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at)))
    {
    }

    unsigned NonAscii() const { return Mask(bytes_); }
    // Bytes from 0x80 up to limit, not including it.
    unsigned NonAsciiBelow(unsigned char limit) const { return Mask(_mm_cmplt_epi8(bytes_, Byte(limit))); }
    unsigned InRange(unsigned char first, unsigned char last) const
    {
        return Mask(
            _mm_and_si128(_mm_cmpgt_epi8(bytes_, Byte(first - 1)), _mm_cmplt_epi8(bytes_, Byte(last + 1))));
    }
    unsigned Equal(unsigned char byte) const { return Mask(_mm_cmpeq_epi8(bytes_, Byte(byte))); }
    // Bit n where byte n is '"', LF, NUL or '^'.
    unsigned StringSpecials() const
    {
        return Mask(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes_, Byte('"')), _mm_cmpeq_epi8(bytes_, Byte('\n'))),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes_, Byte('\0')),
                                      _mm_cmpeq_epi8(bytes_, Byte('^')))));
    }

private:
    static __m128i Byte(unsigned char byte) { return _mm_set1_epi8(static_cast<char>(byte)); }
    static unsigned Mask(__m128i test) { return static_cast<unsigned>(_mm_movemask_epi8(test)); }

    __m128i bytes_;
};
#endif

} // namespace

TextMeter::TextMeter(const CharacterEncoding& encoding)
    : encoding_(encoding),
      utf8_(&encoding == &Utf8Encoding()),
      windows1251_(&encoding == &Windows1251Encoding())
{
    for (char32_t c = 0; c < 0x80; ++c)
        asciiAsIs_ = asciiAsIs_ && encoding.Holds(c) && encoding.Bytes(c) == 1;
}

TextSize TextMeter::Measure(std::string_view text) const
{
    TextSize size;
    std::size_t at = 0;
    while (at < text.size()) {
        at = MeasureSimpleBlocks(text, at, size);
        if (at == text.size())
            break;
        std::size_t next = MeasureAsciiRun(text, at, size);
        if (next == at)
            next = MeasureTwoByteRun(text, at, size);
        if (next == at)
            next = MeasureCharacter(text, at, size);
        at = next;
    }
    return size;
}

// Whole blocks of 16 bytes that hold only ASCII and the two-byte characters MeasureTwoByteRun
// takes (ASCII alone for other code pages). A two-byte character that starts in the last byte
// of a block is left to the next block. Returns where it stopped: the end of the text or a
// block that needs a closer look.
std::size_t TextMeter::MeasureSimpleBlocks(std::string_view text, std::size_t at, TextSize& size) const
{
#ifdef BRASTEL_TEXT_SCAN_SSE2
    if (!asciiAsIs_)
        return at;
    // One byte past the block is read: the second byte of a character in its last byte.
    while (at + Block < text.size()) {
        const ByteBlock block(text, at);
        const unsigned nonAscii = block.NonAscii();
        if (nonAscii == 0) {
            size.bytes += Block;
            at += Block;
            continue;
        }
        if (!utf8_ && !windows1251_)
            return at;
        // Every non-ASCII byte in a pair of a lead byte C2..DF and one continuation byte.
        const unsigned allLeads = block.InRange(0xC2, 0xDF);
        const unsigned leads = allLeads & ~LastByte;
        const unsigned continuations = block.NonAsciiBelow(0xC0);
        if ((nonAscii & ~(continuations | allLeads)) != 0 || continuations != leads << 1)
            return at;
        const std::size_t length = (allLeads & LastByte) ? Block - 1 : Block;
        if (utf8_) {
            // Cyrillic is D0..D3, and D4 up to U+052F, which takes the second byte to tell.
            if ((leads & block.Equal(0xD4)) != 0)
                return at;
            size.bytes += length;
            size.cyrillic = size.cyrillic || (leads & block.InRange(0xD0, 0xD3)) != 0;
        } else {
            // Only the letters А..я: D0 90..D0 BF and D1 80..D1 8F.
            const unsigned lowSecond = ByteBlock(text, at + 1).NonAsciiBelow(0x90);
            const unsigned letters = (block.Equal(0xD0) & ~lowSecond) | (block.Equal(0xD1) & lowSecond);
            if ((leads & ~letters) != 0)
                return at;
            size.bytes += length - static_cast<std::size_t>(std::popcount(leads));
            size.cyrillic = size.cyrillic || leads != 0;
        }
        at += length;
    }
#else
    (void)text;
    (void)size;
#endif
    return at;
}

std::size_t TextMeter::MeasureAsciiRun(std::string_view text, std::size_t at, TextSize& size) const
{
    if (!asciiAsIs_)
        return at;
    const std::size_t start = at;
    while (at < text.size() && ByteAt(text, at) < 0x80)
        ++at;
    size.bytes += at - start;
    return at;
}

// Two-byte characters of the two built-in code pages directly: all of them in UTF-8 (two bytes
// each), the Cyrillic letters А..я in windows-1251 (one byte each).
std::size_t TextMeter::MeasureTwoByteRun(std::string_view text, std::size_t at, TextSize& size) const
{
    if (!utf8_ && !windows1251_)
        return at;
    for (; at + 1 < text.size(); at += 2) {
        const unsigned lead = ByteAt(text, at);
        const unsigned next = ByteAt(text, at + 1);
        if (lead < 0xC2 || lead > 0xDF || (next & 0xC0) != 0x80)
            break;
        const char32_t character = char32_t(lead & 0x1F) << 6 | (next & 0x3F);
        if (windows1251_ && !IsCyrillicLetter(character))
            break;
        size.bytes += utf8_ ? 2 : 1;
        size.cyrillic = size.cyrillic || IsCyrillic(character);
    }
    return at;
}

std::size_t TextMeter::MeasureCharacter(std::string_view text, std::size_t at, TextSize& size) const
{
    const auto [character, length] = character_encoding::DecodeOne(text, at);
    size.bytes += encoding_.Bytes(character);
    size.unheld += encoding_.Holds(character) ? 0 : 1;
    size.cyrillic = size.cyrillic || IsCyrillic(character);
    return at + length;
}

unsigned StringSpecialMask(std::string_view text, std::size_t block)
{
#ifdef BRASTEL_TEXT_SCAN_SSE2
    if (block + Block <= text.size())
        return ByteBlock(text, block).StringSpecials();
#endif
    unsigned found = 0;
    for (std::size_t at = block; at < text.size() && at < block + ScanBlock; ++at) {
        const char c = text[at];
        if (c == '"' || c == '\n' || c == '\0' || c == '^')
            found |= 1u << (at - block);
    }
    return found;
}

} // namespace brastel

namespace brastel {

EncodedSize MeasureText(std::string_view utf8, const CharacterEncoding& encoding)
{
    const TextSize size = TextMeter(encoding).Measure(utf8);
    return {size.bytes, size.unheld};
}

} // namespace brastel
