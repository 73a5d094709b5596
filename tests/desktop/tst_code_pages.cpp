// SPDX-License-Identifier: GPL-3.0-or-later
// The portable core's byte counts held to Qt's code-page converter (qt/files/CodePageEncoding)
// and to the plugin file writer, for the code pages that only Qt writes and for the core's own.
#include "core/CharacterEncoding.h"
#include "core/TextScan.h"
#include "qt/files/CodePageEncoding.h"
#include "qt/files/FileError.h"
#include "qt/files/PluginFile.h"
#include "tests/portable/TextScanCases.h"

#include <QTest>

#include <string>

using namespace brastel;
using namespace brastel_test;

namespace {

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

class TestCodePages : public QObject {
    Q_OBJECT

private slots:
    void agreesWithThePluginFileWriterOnEveryCharacter_data();
    void agreesWithThePluginFileWriterOnEveryCharacter();
    void codePagesOfTheConverter();
    void measuresCharacterByCharacter_data();
    void measuresCharacterByCharacter();
};

void TestCodePages::agreesWithThePluginFileWriterOnEveryCharacter_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::newRow("windows-1251") << "windows-1251";
    QTest::newRow("UTF-8") << "UTF-8";
    // Through Qt's converter (EncodingOfCodePage): single-byte and multi-byte pages.
    QTest::newRow("windows-1252") << "windows-1252";
    QTest::newRow("koi8-r") << "koi8-r";
    QTest::newRow("Shift_JIS") << "Shift_JIS";
}

// Every character of the Basic Multilingual Plane (surrogates apart) and a few beyond it: the
// writer's bytes and "?" count are what the encoding predicts.
void TestCodePages::agreesWithThePluginFileWriterOnEveryCharacter()
{
    QFETCH(QString, codePage);
    const CharacterEncoding* encoding = &EncodingOfCodePage(codePage);
    QList<char32_t> characters;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c < 0xD800 || c > 0xDFFF)
            characters.append(c);
    }
    characters << 0x1F600 << 0x10FFFF;
    for (char32_t c : characters) {
        const QString text = QString::fromUcs4(&c, 1);
        const EncodedPluginText written = EncodeInCodePage(text, codePage);
        const EncodedSize measured = MeasureText(Utf8(text), *encoding);
        if (std::size_t(written.bytes.size()) != measured.bytes ||
            std::size_t(written.replacedCharacters) != measured.unheld) {
            QFAIL(qPrintable(QStringLiteral("U+%1: writer %2 bytes, %3 replaced; measured %4, %5")
                                 .arg(quint32(c), 4, 16, QLatin1Char('0'))
                                 .arg(written.bytes.size())
                                 .arg(written.replacedCharacters)
                                 .arg(measured.bytes)
                                 .arg(measured.unheld)));
        }
    }
}

// The generation layer's own encodings serve their code pages under any name; other pages get
// one converter each, and an unknown page is bad input.
void TestCodePages::codePagesOfTheConverter()
{
    QCOMPARE(&EncodingOfCodePage(QStringLiteral("utf8")), &Utf8Encoding());
    QCOMPARE(&EncodingOfCodePage(QStringLiteral("CP1251")), &Windows1251Encoding());
    const CharacterEncoding& latin = EncodingOfCodePage(QStringLiteral("windows-1252"));
    QCOMPARE(&EncodingOfCodePage(QStringLiteral("windows-1252")), &latin);
    QCOMPARE(latin.Name(), std::string_view("windows-1252"));
    const EncodedSize size = MeasureText(Utf8(QStringLiteral("Café, Привет")), latin);
    QCOMPARE(size.bytes, std::size_t(12));
    QCOMPARE(size.unheld, std::size_t(6));
    try {
        EncodingOfCodePage(QStringLiteral("no-such-page"));
        QFAIL("an unknown code page was accepted");
    } catch (const Error& error) {
        QCOMPARE(error.Kind(), ErrorKind::Settings);
    }
}

// The scans of core/TextScan through code pages of Qt's converter (the portable core's own are
// tst_text_scan's).
void TestCodePages::measuresCharacterByCharacter_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::newRow("koi8-r") << "koi8-r";
    QTest::newRow("UTF-16LE") << "UTF-16LE"; // ASCII takes two bytes
}

void TestCodePages::measuresCharacterByCharacter()
{
    QFETCH(QString, codePage);
    const CharacterEncoding& encoding = EncodingOfCodePage(codePage);
    const TextMeter meter(encoding);
    for (const std::string& text : TextsToMeasure()) {
        const TextSize expected = Reference(text, encoding);
        const TextSize size = meter.Measure(text);
        const QByteArray shown = QByteArray::fromStdString(text).toPercentEncoding();
        QVERIFY2(size.bytes == expected.bytes, shown.constData());
        QVERIFY2(size.unheld == expected.unheld, shown.constData());
        QVERIFY2(size.cyrillic == expected.cyrillic, shown.constData());
    }
}

QTEST_GUILESS_MAIN(TestCodePages)
#include "tst_code_pages.moc"
