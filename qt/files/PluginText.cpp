// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/files/PluginText.h"

#include "core/CharacterEncoding.h"
#include "qt/files/FileError.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace brastel {

namespace {

// QStringEncoder keeps its count of unconvertible characters in a protected member; the general
// conversion path needs it per character to know where to put the "?".
class CountingEncoder : public QStringEncoder {
public:
    using QStringEncoder::QStringEncoder;
    qsizetype InvalidCount() const { return state.invalidChars; }
};

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool IsSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Length in UTF-16 units of the character that starts at unit (1, or 2 for a complete pair).
qsizetype CharacterLength(const char16_t* unit, const char16_t* end)
{
    if (IsHighSurrogate(*unit) && unit + 1 < end && IsLowSurrogate(unit[1]))
        return 2;
    return 1;
}

// One entry per UTF-16 unit: the low byte is the byte written; ReplacedFlag marks a character
// that the code page cannot represent (the byte is then the code page's "?"); surrogate units are
// replaced and carry their half as a flag.
constexpr std::uint16_t ReplacedFlag = 0x100;
constexpr std::uint16_t LowSurrogateFlag = 0x200;
constexpr std::uint16_t HighSurrogateFlag = 0x400;

struct SingleByteTable {
    std::array<std::uint16_t, 0x10000> entries{};
    char questionMark = '?';
    // The fast path of a block: ASCII written as it is, and the longest run of characters above
    // ASCII that the code page writes as consecutive bytes (the Cyrillic alphabet А..я in
    // windows-1251, Latin-1's upper half in windows-1252), written as character - runOffset.
    bool asciiIsIdentity = false;
    char16_t runStart = 0;
    char16_t runLength = 0;
    char16_t runOffset = 0;
};

enum class ConversionKind { Utf8, PortableCore, SingleByte, General };

struct CodePageConverter {
    QByteArray name;
    ConversionKind kind = ConversionKind::General;
    const CharacterEncoding* coreEncoding = nullptr; // for PortableCore
    std::shared_ptr<const SingleByteTable> table;
    QByteArray questionMark;
};

QString EveryBmpCharacter()
{
    QString characters;
    characters.reserve(0x10000 - 0x800);
    for (char32_t code = 0; code < 0x10000; ++code) {
        if (!IsSurrogate(char16_t(code)))
            characters.append(QChar(char16_t(code)));
    }
    return characters;
}

void FindConsecutiveRun(SingleByteTable& table)
{
    char32_t start = 0;
    char32_t length = 0;
    for (char32_t character = 0x80; character < 0x10000; ++character) {
        const std::uint16_t entry = table.entries[character];
        if (entry & ReplacedFlag) {
            length = 0;
            continue;
        }
        if (length > 0 && entry == table.entries[character - 1] + 1) {
            ++length;
        } else {
            start = character;
            length = 1;
        }
        if (length > table.runLength) {
            table.runStart = char16_t(start);
            table.runLength = char16_t(length);
        }
    }
    table.runOffset = char16_t(table.runStart - table.entries[table.runStart]);
}

// Builds the table from one conversion of the whole Basic Multilingual Plane. A character counts
// as representable only when its byte reads back as that same character, which sorts out the
// encoders' own substitutes (ICU writes 00 here, Qt's Latin-1 writes 3F). Returns null for a code
// page that is not one byte per character.
std::shared_ptr<const SingleByteTable> BuildSingleByteTable(const QByteArray& name)
{
    const QString characters = EveryBmpCharacter();
    // With its default substitution ICU writes nothing at all for default-ignorable characters
    // (U+200B, U+FEFF, ...); with nulls every character gives exactly one byte.
    QStringEncoder encoder(name.constData(),
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInvalidToNull);
    const QByteArray encoded = encoder.encode(characters);
    if (encoded.size() != characters.size())
        return nullptr;

    QByteArray everyByte(256, '\0');
    for (int value = 0; value < 256; ++value)
        everyByte[value] = char(value);
    QStringDecoder decoder(name.constData(),
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString decoded = decoder.decode(everyByte);
    if (decoded.size() != 256)
        return nullptr;

    auto table = std::make_shared<SingleByteTable>();
    const qsizetype questionIndex = characters.indexOf(QLatin1Char('?'));
    const auto questionByte = static_cast<unsigned char>(encoded[questionIndex]);
    if (decoded[questionByte] != QLatin1Char('?'))
        return nullptr;
    table->questionMark = char(questionByte);

    const std::uint16_t replacedEntry = ReplacedFlag | questionByte;
    for (char32_t unit = 0xD800; unit <= 0xDBFF; ++unit)
        table->entries[unit] = replacedEntry | HighSurrogateFlag;
    for (char32_t unit = 0xDC00; unit <= 0xDFFF; ++unit)
        table->entries[unit] = replacedEntry | LowSurrogateFlag;
    for (qsizetype index = 0; index < characters.size(); ++index) {
        const char16_t character = characters[index].unicode();
        const auto byte = static_cast<unsigned char>(encoded[index]);
        table->entries[character] = decoded[byte].unicode() == character ? std::uint16_t(byte)
                                                                         : replacedEntry;
    }
    table->asciiIsIdentity = true;
    for (char16_t character = 0; character < 0x80; ++character)
        table->asciiIsIdentity = table->asciiIsIdentity && table->entries[character] == character;
    FindConsecutiveRun(*table);
    return table;
}

CodePageConverter MakeConverter(const QString& codePage)
{
    RequireKnownCodePage(codePage);
    const QByteArray requested = codePage.toUtf8();
    CodePageConverter converter;
    converter.name = requested;
    if (qstrcmp(QStringEncoder(requested.constData()).name(), "UTF-8") == 0) {
        converter.kind = ConversionKind::Utf8;
        converter.questionMark = "?";
        return converter;
    }
    // windows-1251 by any of its names is the portable core's; its other users (brastel-gen, the
    // page) write exactly the same bytes.
    if (FindCharacterEncoding(requested.toStdString()) == &Windows1251Encoding()) {
        converter.kind = ConversionKind::PortableCore;
        converter.coreEncoding = &Windows1251Encoding();
        converter.questionMark = "?";
        return converter;
    }
    converter.table = BuildSingleByteTable(requested);
    if (converter.table) {
        converter.kind = ConversionKind::SingleByte;
        converter.questionMark = QByteArray(1, converter.table->questionMark);
        return converter;
    }
    QStringEncoder questionEncoder(requested.constData(), QStringConverter::Flag::Stateless);
    converter.questionMark = questionEncoder.encode(QStringLiteral("?"));
    return converter;
}

// Tables are built once per code page name and shared by every later conversion.
const CodePageConverter& ConverterFor(const QString& codePage)
{
    static QMutex mutex;
    static std::map<QString, CodePageConverter> converters;
    QMutexLocker lock(&mutex);
    auto found = converters.find(codePage);
    if (found == converters.end())
        found = converters.emplace(codePage, MakeConverter(codePage)).first;
    return found->second;
}

constexpr qsizetype Block = 16;

// The fast path of a block: ASCII and the characters of the table's run are converted without
// the table. Translate writes a byte for every unit of the block and returns the mask of units
// (bit n for unit n) that are neither, whose bytes are not right yet. Needs a table whose ASCII
// is written as it is and that has a run.
#if defined(__SSE2__) || defined(_M_X64)
class RunBlockTranslator {
public:
    explicit RunBlockTranslator(const SingleByteTable& table)
        : runStart_(_mm_set1_epi16(short(table.runStart))),
          runLast_(_mm_set1_epi16(short(table.runLength - 1))),
          runOffset_(_mm_set1_epi16(short(table.runOffset)))
    {
    }

    unsigned Translate(const char16_t* units, char* out) const
    {
        static_assert(Block == 16);
        __m128i knownFirst;
        __m128i knownSecond;
        const __m128i first = Half(units, knownFirst);
        const __m128i second = Half(units + 8, knownSecond);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(first, second));
        return ~unsigned(_mm_movemask_epi8(_mm_packs_epi16(knownFirst, knownSecond))) & 0xFFFF;
    }

private:
    // Eight units: their bytes as 16-bit lanes, and in known all ones for the lanes that are right.
    __m128i Half(const char16_t* units, __m128i& known) const
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i unit = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
        // Unsigned "at most": x <= last exactly when the saturating x - last is 0.
        const __m128i ascii = _mm_cmpeq_epi16(_mm_subs_epu16(unit, _mm_set1_epi16(0x7F)), zero);
        const __m128i inRun = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(unit, runStart_), runLast_), zero);
        known = _mm_or_si128(ascii, inRun);
        return _mm_sub_epi16(unit, _mm_andnot_si128(ascii, runOffset_));
    }

    __m128i runStart_;
    __m128i runLast_;
    __m128i runOffset_;
};
#else
class RunBlockTranslator {
public:
    explicit RunBlockTranslator(const SingleByteTable& table)
        : runStart_(table.runStart), runLength_(table.runLength), runOffset_(table.runOffset)
    {
    }

    unsigned Translate(const char16_t* units, char* out) const
    {
        // Into a local array first: out may alias anything, which would keep the loop scalar.
        char bytes[Block];
        unsigned unknown = 0;
        for (qsizetype index = 0; index < Block; ++index) {
            const char16_t unit = units[index];
            const bool ascii = unit < 0x80;
            const bool inRun = char16_t(unit - runStart_) < runLength_;
            bytes[index] = char(ascii ? unit : char16_t(unit - runOffset_));
            unknown |= unsigned(!ascii & !inRun) << index;
        }
        std::memcpy(out, bytes, Block);
        return unknown;
    }

private:
    char16_t runStart_;
    char16_t runLength_;
    char16_t runOffset_;
};
#endif

// A block without surrogates: one byte per unit from the table. Returns false, with the block's
// count left out, when the block holds a surrogate.
bool TranslateBlock(const char16_t* units, char* out, const std::uint16_t* entries, qsizetype& replaced)
{
    unsigned seen = 0;
    unsigned replacedInBlock = 0;
    for (qsizetype index = 0; index < Block; ++index) {
        const unsigned entry = entries[units[index]];
        out[index] = char(entry);
        seen |= entry;
        replacedInBlock += (entry >> 8) & 1;
    }
    if (seen & (LowSurrogateFlag | HighSurrogateFlag))
        return false;
    replaced += replacedInBlock;
    return true;
}

// Without branches: every surrogate unit is written as "?" except a low surrogate right after a
// high one: that pair is one character and already has its "?", so the low surrogate's byte is
// overwritten by the next one.
void TranslateUnitsWithSurrogates(const char16_t* units, qsizetype count, char* out,
                                  const std::uint16_t* entries, qsizetype& written, qsizetype& replaced,
                                  unsigned& previousIsHigh)
{
    static_assert(ReplacedFlag == 1 << 8 && LowSurrogateFlag == 1 << 9 && HighSurrogateFlag == 1 << 10);
    for (qsizetype index = 0; index < count; ++index) {
        const unsigned entry = entries[units[index]];
        const unsigned endsPair = (entry >> 9) & previousIsHigh;
        out[written] = char(entry);
        written += 1 - endsPair;
        replaced += ((entry >> 8) & 1) & (endsPair ^ 1);
        previousIsHigh = (entry >> 10) & 1;
    }
}

// Blocks of ASCII and of the code page's run are converted without the table and only their
// other units are looked up. Without a run, blocks go through the table. The output is never
// longer than the text.
EncodedPluginText EncodeSingleByte(const QString& text, const SingleByteTable& table)
{
    EncodedPluginText result;
    // Room after the text's bytes: a block moves its bytes 16 at a time.
    result.bytes.resize(text.size() + 2 * Block);
    char* const out = result.bytes.data();
    const auto* const units = reinterpret_cast<const char16_t*>(text.utf16());
    const std::uint16_t* const entries = table.entries.data();
    const qsizetype size = text.size();
    qsizetype index = 0;
    qsizetype written = 0;
    qsizetype replaced = 0;
    unsigned previousIsHigh = 0;
    if (!table.asciiIsIdentity || table.runLength == 0) {
        for (; size - index >= Block; index += Block) {
            if (TranslateBlock(units + index, out + written, entries, replaced)) {
                written += Block;
                previousIsHigh = 0;
            } else {
                TranslateUnitsWithSurrogates(units + index, Block, out, entries, written, replaced,
                                             previousIsHigh);
            }
        }
    }
    const RunBlockTranslator runBlock(table);
    for (; size - index >= Block; index += Block) {
        const char16_t* const block = units + index;
        // Units the run path did not know are looked up one by one. A surrogate pair inside the
        // block is one "?" for two units, and the bytes after it move one place down; any other
        // surrogate (alone, or a pair across the block's end) sends the rest of the block the
        // slowest way.
        unsigned unknown = runBlock.Translate(block, out + written);
        int dropped = 0;
        int slowFrom = -1;
        for (; unknown != 0; unknown &= unknown - 1) {
            const int lane = std::countr_zero(unknown);
            const unsigned entry = entries[block[lane]];
            char* const byte = out + written + lane - dropped;
            if (entry & (LowSurrogateFlag | HighSurrogateFlag)) {
                if (!(entry & HighSurrogateFlag) || lane + 1 == Block || !IsLowSurrogate(block[lane + 1])) {
                    slowFrom = lane;
                    break;
                }
                char following[Block]; // a fixed size keeps this a pair of register moves
                std::memcpy(following, byte + 2, Block);
                std::memcpy(byte + 1, following, Block);
                ++dropped;
                unknown &= unknown - 1; // the low surrogate, always unknown too
            }
            *byte = char(entry);
            replaced += (entry >> 8) & 1;
        }
        if (slowFrom < 0) {
            written += Block - dropped;
            previousIsHigh = 0;
            continue;
        }
        written += slowFrom - dropped;
        if (slowFrom > 0)
            previousIsHigh = 0;
        TranslateUnitsWithSurrogates(block + slowFrom, Block - slowFrom, out, entries, written, replaced,
                                     previousIsHigh);
    }
    TranslateUnitsWithSurrogates(units + index, size - index, out, entries, written, replaced,
                                 previousIsHigh);
    result.bytes.truncate(written);
    result.replacedCharacters = replaced;
    return result;
}

qsizetype CountLoneSurrogates(const QString& text)
{
    const auto* unit = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = unit + text.size();
    qsizetype lone = 0;
    while (unit < end) {
        if (!IsSurrogate(*unit)) {
            ++unit;
            continue;
        }
        const qsizetype length = CharacterLength(unit, end);
        lone += length == 1;
        unit += length;
    }
    return lone;
}

// Every character has a UTF-8 form; Qt writes "?" for a lone surrogate, which is no character.
EncodedPluginText EncodeUtf8(const QString& text)
{
    return {text.toUtf8(), CountLoneSurrogates(text)};
}

// Through the portable core's encoder (EncodePluginBytes), from the text's UTF-8. Qt's encoder
// writes a lone surrogate, which is no character, as U+FFFD: the code page saves it as "?" and
// counts it like any other character it lacks.
EncodedPluginText EncodeThroughCore(const QString& text, const CharacterEncoding& encoding)
{
    QStringEncoder toUtf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray utf8 = toUtf8.encode(text);
    const PluginBytes encoded = EncodePluginBytes(std::string_view(utf8.constData(),
                                                                   std::size_t(utf8.size())),
                                                  encoding);
    return {QByteArray::fromStdString(encoded.bytes), qsizetype(encoded.unheld)};
}

// Any other code page (multi-byte or stateful): one character at a time through one encoder,
// so that a character the encoder reports as unconvertible is written as "?".
EncodedPluginText EncodeGeneral(const QString& text, const CodePageConverter& converter)
{
    EncodedPluginText result;
    CountingEncoder encoder(converter.name.constData());
    qsizetype used = 0;
    const auto* unit = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = unit + text.size();
    while (unit < end) {
        const qsizetype length = CharacterLength(unit, end);
        const QStringView character(unit, length);
        unit += length;
        const qsizetype needed = used +
                                 std::max(encoder.requiredSpace(length), converter.questionMark.size());
        if (result.bytes.size() < needed)
            result.bytes.resize(std::max(needed, result.bytes.size() * 2));
        char* const start = result.bytes.data() + used;
        const bool loneSurrogate = length == 1 && IsSurrogate(character.front().unicode());
        const qsizetype invalidBefore = encoder.InvalidCount();
        char* const written = loneSurrogate ? start : encoder.appendToBuffer(start, character);
        if (loneSurrogate || encoder.InvalidCount() != invalidBefore) {
            std::memcpy(start, converter.questionMark.constData(), converter.questionMark.size());
            used += converter.questionMark.size();
            ++result.replacedCharacters;
        } else {
            used = written - result.bytes.constData();
        }
    }
    result.bytes.truncate(used);
    return result;
}

} // namespace

EncodedPluginText EncodeInCodePage(const QString& text, const QString& codePage)
{
    const CodePageConverter& converter = ConverterFor(codePage);
    switch (converter.kind) {
    case ConversionKind::Utf8:
        return EncodeUtf8(text);
    case ConversionKind::PortableCore:
        return EncodeThroughCore(text, *converter.coreEncoding);
    case ConversionKind::SingleByte:
        return EncodeSingleByte(text, *converter.table);
    case ConversionKind::General:
        break;
    }
    return EncodeGeneral(text, converter);
}

QString DecodePluginText(const QByteArray& bytes, const QString& codePage)
{
    RequireKnownCodePage(codePage);
    QStringDecoder decoder(codePage.toUtf8().constData(), QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

EncodedPluginText EncodeUtf8InCodePage(std::string_view utf8, const QString& codePage)
{
    if (const CharacterEncoding* encoding = FindCharacterEncoding(codePage.toStdString())) {
        PluginBytes encoded = EncodePluginBytes(utf8, *encoding);
        return {QByteArray::fromStdString(encoded.bytes), qsizetype(encoded.unheld)};
    }
    return EncodeInCodePage(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), codePage);
}

} // namespace brastel
