#include "core/PluginFile.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

#ifdef Q_OS_WIN
#define NOMINMAX
#include <windows.h>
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

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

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
    bool asciiIsIdentity = false;
};

enum class ConversionKind { Utf8, SingleByte, General };

struct CodePageConverter {
    QByteArray name;
    ConversionKind kind = ConversionKind::General;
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

// Builds the table from one conversion of the whole Basic Multilingual Plane. A character counts
// as representable only when its byte reads back as that same character, which sorts out the
// encoders' own substitutes (ICU writes 00 here, Qt's Latin-1 writes 3F). Returns null for a code
// page that is not one byte per character.
std::shared_ptr<const SingleByteTable> BuildSingleByteTable(const QByteArray& name)
{
    const QString characters = EveryBmpCharacter();
    // With its default substitution ICU writes nothing at all for default-ignorable characters
    // (U+200B, U+FEFF, ...); with nulls every character gives exactly one byte.
    QStringEncoder encoder(name.constData(), QStringConverter::Flag::Stateless
                                                 | QStringConverter::Flag::ConvertInvalidToNull);
    const QByteArray encoded = encoder.encode(characters);
    if (encoded.size() != characters.size())
        return nullptr;

    QByteArray everyByte(256, '\0');
    for (int value = 0; value < 256; ++value)
        everyByte[value] = char(value);
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless
                                                 | QStringConverter::Flag::ConvertInitialBom);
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
        table->entries[character] = decoded[byte].unicode() == character
                                        ? std::uint16_t(byte)
                                        : replacedEntry;
    }
    table->asciiIsIdentity = true;
    for (char16_t character = 0; character < 0x80; ++character)
        table->asciiIsIdentity = table->asciiIsIdentity && table->entries[character] == character;
    return table;
}

PluginFileError UnknownCodePage(const QString& codePage)
{
    return PluginFileError(
        QStringLiteral("Unknown code page \"%1\". Use a name such as windows-1251, windows-1252, "
                       "koi8-r or utf-8.")
            .arg(codePage));
}

CodePageConverter MakeConverter(const QString& codePage)
{
    const QByteArray requested = codePage.toUtf8();
    QStringEncoder probe(requested.constData());
    if (codePage.isEmpty() || !probe.isValid())
        throw UnknownCodePage(codePage);

    CodePageConverter converter;
    converter.name = requested;
    if (qstrcmp(probe.name(), "UTF-8") == 0) {
        converter.kind = ConversionKind::Utf8;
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

bool IsAsciiBlock(const char16_t* units)
{
    char16_t any = 0;
    for (qsizetype index = 0; index < Block; ++index)
        any |= units[index];
    return any < 0x80;
}

void CopyAsciiBlock(const char16_t* units, char* out)
{
    for (qsizetype index = 0; index < Block; ++index)
        out[index] = char(units[index]);
}

// A block without surrogates: one byte per unit. Returns false, with the block's count left out,
// when the block holds a surrogate.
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
void TranslateUnitsWithSurrogates(const char16_t* units, qsizetype count, char* out, const std::uint16_t* entries,
                                  qsizetype& written, qsizetype& replaced, unsigned& previousIsHigh)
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

// Blocks of ASCII are copied, other blocks translated through the table; only blocks that hold
// a surrogate take the slower way. The output is never longer than the text.
EncodedPluginText EncodeSingleByte(const QString& text, const SingleByteTable& table)
{
    EncodedPluginText result;
    result.bytes.resize(text.size());
    char* const out = result.bytes.data();
    const auto* const units = reinterpret_cast<const char16_t*>(text.utf16());
    const std::uint16_t* const entries = table.entries.data();
    const qsizetype size = text.size();
    qsizetype index = 0;
    qsizetype written = 0;
    qsizetype replaced = 0;
    unsigned previousIsHigh = 0;
    for (; size - index >= Block; index += Block) {
        if (table.asciiIsIdentity && IsAsciiBlock(units + index)) {
            CopyAsciiBlock(units + index, out + written);
            written += Block;
            previousIsHigh = 0;
        } else if (TranslateBlock(units + index, out + written, entries, replaced)) {
            written += Block;
            previousIsHigh = 0;
        } else {
            TranslateUnitsWithSurrogates(units + index, Block, out, entries, written, replaced, previousIsHigh);
        }
    }
    TranslateUnitsWithSurrogates(units + index, size - index, out, entries, written, replaced, previousIsHigh);
    result.bytes.truncate(written);
    result.replacedCharacters = replaced;
    return result;
}

bool HasLoneSurrogate(const QString& text)
{
    const auto* unit = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = unit + text.size();
    while (unit < end) {
        if (!IsSurrogate(*unit)) {
            ++unit;
            continue;
        }
        if (CharacterLength(unit, end) == 1)
            return true;
        unit += 2;
    }
    return false;
}

char* AppendUtf8(char* out, char32_t code)
{
    if (code < 0x80) {
        *out++ = char(code);
    } else if (code < 0x800) {
        *out++ = char(0xC0 | (code >> 6));
        *out++ = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = char(0xE0 | (code >> 12));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    } else {
        *out++ = char(0xF0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3F));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    }
    return out;
}

// Every character has a UTF-8 form; only a lone surrogate, which is no character, becomes "?".
// Qt's own conversion is the fast one but writes something else for a lone surrogate.
EncodedPluginText EncodeUtf8(const QString& text)
{
    if (!HasLoneSurrogate(text))
        return {text.toUtf8(), 0};
    EncodedPluginText result;
    result.bytes.resize(text.size() * 3);
    char* out = result.bytes.data();
    const auto* unit = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = unit + text.size();
    while (unit < end) {
        if (!IsSurrogate(*unit)) {
            out = AppendUtf8(out, *unit++);
        } else if (CharacterLength(unit, end) == 2) {
            out = AppendUtf8(out, QChar::surrogateToUcs4(unit[0], unit[1]));
            unit += 2;
        } else {
            *out++ = '?';
            ++result.replacedCharacters;
            ++unit;
        }
    }
    result.bytes.truncate(out - result.bytes.constData());
    return result;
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
        const qsizetype needed = used + std::max(encoder.requiredSpace(length), converter.questionMark.size());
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

QString CannotCreateFileMessage(const QString& path, const QString& reason)
{
    // Not cleaned: "missing/../x.sma" fails because "missing" does not exist, so it must show.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    const QString fullPath = QDir::toNativeSeparators(absolute);
    return QStringLiteral("Cannot create file \"%1\". %2").arg(fullPath, reason);
}

#ifdef Q_OS_WIN
QString SystemAnsiCodePage()
{
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8)
        return QStringLiteral("utf-8");
    const QString windowsName = QStringLiteral("windows-%1").arg(codePage);
    if (QStringEncoder(windowsName.toUtf8().constData()).isValid())
        return windowsName;
    return QStringLiteral("cp%1").arg(codePage);  // ICU's name of the East Asian code pages
}
#endif

} // namespace

QString PluginCodePage()
{
    const QString configured = qEnvironmentVariable("BRASTEL_CODEPAGE");
    if (!configured.isEmpty())
        return configured;
#ifdef Q_OS_WIN
    return SystemAnsiCodePage();
#else
    return QStringLiteral("windows-1251");
#endif
}

void RequireKnownCodePage(const QString& codePage)
{
    ConverterFor(codePage);
}

EncodedPluginText EncodePluginText(const QString& text, const QString& codePage)
{
    const CodePageConverter& converter = ConverterFor(codePage);
    switch (converter.kind) {
    case ConversionKind::Utf8:
        return EncodeUtf8(text);
    case ConversionKind::SingleByte:
        return EncodeSingleByte(text, *converter.table);
    case ConversionKind::General:
        break;
    }
    return EncodeGeneral(text, converter);
}

QString DecodePluginText(const QByteArray& bytes, const QString& codePage)
{
    const QByteArray name = codePage.toUtf8();
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::ConvertInitialBom);
    if (codePage.isEmpty() || !decoder.isValid())
        throw UnknownCodePage(codePage);
    return decoder.decode(bytes);
}

void SavePluginBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PluginFileError(CannotCreateFileMessage(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw PluginFileError(CannotCreateFileMessage(path, reason));
    }
    if (!file.commit())
        throw PluginFileError(CannotCreateFileMessage(path, file.errorString()));
}

PluginFileWriteResult WritePluginFile(const QString& path, const QString& text, const QString& codePage)
{
    const EncodedPluginText encoded = EncodePluginText(text, codePage);
    SavePluginBytes(path, encoded.bytes);
    return {encoded.replacedCharacters, codePage};
}

} // namespace brastel
