// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/files/CodePageEncoding.h"

#include "qt/files/CodePage.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace brastel {

namespace {

std::size_t QuestionMarkBytes(const std::string& codePage)
{
    QStringEncoder encoder(codePage.c_str(), QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(QStringLiteral("?"));
    return std::size_t(bytes.size());
}

// Whether the code page writes every character as one byte, as the plugin file writer decides it:
// then a character counts as held only when its byte reads back as that character (which sorts
// out the converters' own substitutes); in other code pages, when the converter reports no error.
bool IsSingleByte(const std::string& codePage)
{
    QString characters;
    for (char32_t code = 0; code < 0x10000; ++code) {
        if (code < 0xD800 || code > 0xDFFF)
            characters.append(QChar(char16_t(code)));
    }
    QStringEncoder encoder(codePage.c_str(),
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInvalidToNull);
    const QByteArray bytes = encoder.encode(characters);
    return bytes.size() == characters.size();
}

// A code page through Qt's converter, one character at a time; what it learns about a character
// of the Basic Multilingual Plane is kept.
class ConverterEncoding final : public CharacterEncoding {
public:
    explicit ConverterEncoding(const QString& codePage)
        : name_(codePage.toStdString()),
          questionMarkBytes_(QuestionMarkBytes(name_)),
          singleByte_(IsSingleByte(name_))
    {
    }

    std::string_view Name() const override { return name_; }
    bool Holds(char32_t character) const override { return Look(character) & HeldFlag; }
    std::size_t Bytes(char32_t character) const override { return Look(character) & ~HeldFlag; }

private:
    static constexpr std::uint8_t HeldFlag = 0x80;

    // Bytes in the file, with HeldFlag when the code page holds the character.
    std::uint8_t Look(char32_t character) const
    {
        QMutexLocker lock(&mutex_);
        if (character < known_.size() && known_[character] != 0)
            return known_[character];
        const std::uint8_t entry = Convert(character);
        if (character < known_.size())
            known_[character] = entry;
        return entry;
    }

    std::uint8_t Convert(char32_t character) const
    {
        const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
        if (!surrogate && character <= 0x10FFFF) {
            // Fresh converters: Qt's ICU-backed ones do not all come back whole from resetState().
            const QString text = QString::fromUcs4(&character, 1);
            QStringEncoder encoder(name_.c_str(), QStringConverter::Flag::Stateless);
            const QByteArray bytes = encoder.encode(text);
            QStringDecoder decoder(name_.c_str(), QStringConverter::Flag::Stateless);
            const QString back = decoder.decode(bytes);
            const bool held = !encoder.hasError() && (!singleByte_ || (bytes.size() == 1 && back == text));
            if (held)
                return std::uint8_t(std::min<qsizetype>(bytes.size(), 0x7F)) | HeldFlag;
        }
        return std::uint8_t(questionMarkBytes_);
    }

    std::string name_;
    std::size_t questionMarkBytes_;
    bool singleByte_;
    mutable QMutex mutex_;
    mutable std::array<std::uint8_t, 0x10000> known_{};
};

} // namespace

const CharacterEncoding& EncodingOfCodePage(const QString& codePage)
{
    if (const CharacterEncoding* encoding = FindEncodingOfCodePage(codePage))
        return *encoding;
    RequireKnownCodePage(codePage); // throws
    return Utf8Encoding();
}

const CharacterEncoding* FindEncodingOfCodePage(const QString& codePage)
{
    if (const CharacterEncoding* own = FindCharacterEncoding(codePage.toStdString()))
        return own;
    if (!IsKnownCodePage(codePage))
        return nullptr;
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<ConverterEncoding>> encodings;
    QMutexLocker lock(&mutex);
    std::unique_ptr<ConverterEncoding>& encoding = encodings[codePage];
    if (!encoding)
        encoding = std::make_unique<ConverterEncoding>(codePage);
    return encoding.get();
}

} // namespace brastel
