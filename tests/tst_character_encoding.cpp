// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CharacterEncoding.h"
#include "core/files/CodePageEncoding.h"
#include "core/files/FileError.h"
#include "core/files/PluginFile.h"

#include <QTest>

using namespace brastel;

namespace {

// Compares the byte sizes and cuts computed for a text in a code page with what EncodePluginText
// writes and with sizes counted by hand. Each test that has a method of the same name ending in
// _data runs once per row of the table that method fills, and QFETCH reads the row's cells by
// column name. The texts are typed as QString, while measuring and cutting work on UTF-8, so they
// go through Utf8 first. Encodings are compared by address: a code page is expected to lead to one
// and the same object however its name is spelt.
std::string Utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

// Byte counts and cuts in the code page, as the saved plugin file has them.
class TestCharacterEncoding : public QObject {
    Q_OBJECT

private slots:
    void agreesWithThePluginFileWriterOnEveryCharacter_data();
    void agreesWithThePluginFileWriterOnEveryCharacter();
    void measuresTexts_data();
    void measuresTexts();
    void cutsNeverSplitACharacter_data();
    void cutsNeverSplitACharacter();
    void findsEncodingsByTheirNames();
    void codePagesOfTheConverter();
};

void TestCharacterEncoding::agreesWithThePluginFileWriterOnEveryCharacter_data()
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
void TestCharacterEncoding::agreesWithThePluginFileWriterOnEveryCharacter()
{
    QFETCH(QString, codePage);
    // The encoding is looked up once before the loop, since the same one serves all the characters
    // of the row.
    const CharacterEncoding* encoding = &EncodingOfCodePage(codePage);
    QList<char32_t> characters;
    // The loop starts at 1, so U+0000 is left out. With the 2048 surrogates also skipped, it
    // collects 65535 - 2048 = 63487 characters.
    for (char32_t c = 1; c < 0x10000; ++c) {
        // A code point from D800 to DFFF is half of a UTF-16 pair and no character of its own, so
        // it has no bytes to compare.
        if (c < 0xD800 || c > 0xDFFF)
            characters.append(c);
    }
    // Both lie beyond 16 bits: one character is two QChars in the QString and four bytes in UTF-8,
    // and must still be counted as one. U+10FFFF is the last code point there is.
    characters << 0x1F600 << 0x10FFFF;
    for (char32_t c : characters) {
        const QString text = QString::fromUcs4(&c, 1);
        const EncodedPluginText written = EncodePluginText(text, codePage);
        const EncodedSize measured = MeasureText(Utf8(text), *encoding);
        // Both numbers must agree: a character the page lacks still takes the byte of its "?", so
        // the sizes alone could match while the replacements were miscounted.
        if (std::size_t(written.bytes.size()) != measured.bytes
            || std::size_t(written.replacedCharacters) != measured.unheld) {
            // The failure names the code point in hex, which the row's name cannot tell, and ends
            // the row at the first character that differs.
            QFAIL(qPrintable(QStringLiteral("U+%1: writer %2 bytes, %3 replaced; measured %4, %5")
                                 .arg(quint32(c), 4, 16, QLatin1Char('0'))
                                 .arg(written.bytes.size())
                                 .arg(written.replacedCharacters)
                                 .arg(measured.bytes)
                                 .arg(measured.unheld)));
        }
    }
}

void TestCharacterEncoding::measuresTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("utf8Bytes");
    QTest::addColumn<int>("windows1251Bytes");
    QTest::addColumn<int>("windows1251Unheld");
    QTest::newRow("ASCII") << "say /menu" << 9 << 9 << 0;
    QTest::newRow("Cyrillic") << "Меню" << 8 << 4 << 0;
    // UTF-8 takes 1 + 4 + 1 = 6 bytes. Windows-1251 has no emoji, so one "?" stands for it: 3
    // bytes and 1 unheld, although the QString holds it as two units.
    QTest::newRow("emoji") << "a😀b" << 6 << 3 << 1;
    QTest::newRow("empty") << "" << 0 << 0 << 0;
}

void TestCharacterEncoding::measuresTexts()
{
    QFETCH(QString, text);
    QFETCH(int, utf8Bytes);
    QFETCH(int, windows1251Bytes);
    QFETCH(int, windows1251Unheld);
    QCOMPARE(int(MeasureText(Utf8(text), Utf8Encoding()).bytes), utf8Bytes);
    const EncodedSize cp1251 = MeasureText(Utf8(text), Windows1251Encoding());
    QCOMPARE(int(cp1251.bytes), windows1251Bytes);
    QCOMPARE(int(cp1251.unheld), windows1251Unheld);
}

void TestCharacterEncoding::cutsNeverSplitACharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("kept");
    QTest::newRow("ASCII fits") << "abc" << "UTF-8" << 3 << "abc";
    QTest::newRow("ASCII cut") << "abcd" << "UTF-8" << 3 << "abc";
    QTest::newRow("Cyrillic whole") << "ЯЯ" << "UTF-8" << 4 << "ЯЯ";
    // Three bytes would hold the first letter and half of the second, so the cut falls back to 2
    // bytes.
    QTest::newRow("Cyrillic straddles") << "ЯЯ" << "UTF-8" << 3 << "Я";
    // The limit is counted in bytes of the code page while the result stays UTF-8: one byte in
    // windows-1251 keeps a letter that is two bytes long here.
    QTest::newRow("Cyrillic in 1251") << "ЯЯ" << "windows-1251" << 1 << "Я";
    // The text is 1 + 4 = 5 bytes. A limit of 4 leaves three bytes of the emoji, so it goes as a
    // whole.
    QTest::newRow("emoji straddles") << "a😀" << "UTF-8" << 4 << "a";
    QTest::newRow("nothing") << "Я" << "UTF-8" << 1 << "";
}

void TestCharacterEncoding::cutsNeverSplitACharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, codePage);
    QFETCH(int, maxBytes);
    QFETCH(QString, kept);
    const std::string utf8 = Utf8(text);
    // The lookup gives null for a name it does not know, and the result is dereferenced unchecked,
    // so the table may name only encodings it finds. The cut is held as a view, which is why the
    // full text stays in a named local.
    const std::string_view cut = CutToBytes(utf8, std::size_t(maxBytes), *FindCharacterEncoding(codePage.toStdString()));
    QCOMPARE(QString::fromUtf8(cut.data(), qsizetype(cut.size())), kept);
}

void TestCharacterEncoding::findsEncodingsByTheirNames()
{
    QCOMPARE(FindCharacterEncoding("utf8"), &Utf8Encoding());
    QCOMPARE(FindCharacterEncoding("UTF-8"), &Utf8Encoding());
    QCOMPARE(FindCharacterEncoding("CP1251"), &Windows1251Encoding());
    QCOMPARE(FindCharacterEncoding("windows-1251"), &Windows1251Encoding());
    // This lookup answers a page it does not serve with null, where EncodingOfCodePage throws for
    // an unknown page.
    QCOMPARE(FindCharacterEncoding("ISO-8859-5"), nullptr);
}

// The generation layer's own encodings serve their code pages under any name; other pages get
// one converter each, and an unknown page is bad input.
void TestCharacterEncoding::codePagesOfTheConverter()
{
    QCOMPARE(&EncodingOfCodePage(QStringLiteral("utf8")), &Utf8Encoding());
    QCOMPARE(&EncodingOfCodePage(QStringLiteral("CP1251")), &Windows1251Encoding());
    const CharacterEncoding& latin = EncodingOfCodePage(QStringLiteral("windows-1252"));
    // A second call must return the same object, so a reference kept from the first call stays
    // usable.
    QCOMPARE(&EncodingOfCodePage(QStringLiteral("windows-1252")), &latin);
    QCOMPARE(latin.Name(), std::string_view("windows-1252"));
    const EncodedSize size = MeasureText(Utf8(QStringLiteral("Café, Привет")), latin);
    // Twelve characters, one byte each: "Café, " is 6 and fits windows-1252, and the 6 Cyrillic
    // letters become "?", which are the unheld ones.
    QCOMPARE(size.bytes, std::size_t(12));
    QCOMPARE(size.unheld, std::size_t(6));
    try {
        // Only the exception matters here. If the call returns, QFAIL ends the test on the next
        // line.
        EncodingOfCodePage(QStringLiteral("no-such-page"));
        QFAIL("an unknown code page was accepted");
    } catch (const Error& error) {
        QCOMPARE(error.Kind(), ErrorKind::Settings);
    }
}

// This main creates a QCoreApplication but no GUI, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCharacterEncoding)
#include "tst_character_encoding.moc"
