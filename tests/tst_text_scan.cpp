// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CharacterEncoding.h"
#include "core/files/CodePageEncoding.h"
#include "core/TextScan.h"

#include <QTest>

#include <random>
#include <string>
#include <vector>

using namespace brastel;

namespace {

// Characters that each take another path through the scans, put at every byte offset so that
// they meet the edges of the 16-byte blocks: ASCII, Cyrillic letters (D0/D1), other two-byte
// characters (Ё and Ѐ, ѐ, ӿ that windows-1251 lacks, «, U+0500 and U+0530 behind D4), three
// and four bytes, an encoded surrogate, and bytes that start no character.
const std::vector<std::string> Pieces = {
    "a", " ", "я", "Ж", "Ё", "Ѐ", "ѐ", "ӿ", "«", "\xD4\x80", "\xD4\xB0", "€", "😀", "\xED\xA0\x80", "\xC3", "\x80",
    "\xC0\xAF", "\xFF",
};

// Three blocks of scanning: mixed Russian and ASCII, and ASCII alone (where one character decides
// whether the text has Cyrillic).
const std::vector<std::string> Bases = {"Скажи привет, say /menu ok", "say /menu, say /vipmenu and bind it"};

// The sizes one character at a time, as the encoding states them.
TextSize Reference(std::string_view text, const CharacterEncoding& encoding)
{
    TextSize expected;
    ForEachCharacter(text, [&](char32_t character, std::size_t, std::size_t) {
        expected.bytes += encoding.Bytes(character);
        expected.unheld += encoding.Holds(character) ? 0 : 1;
        expected.cyrillic = expected.cyrillic || (character >= 0x0400 && character <= 0x052F);
    });
    return expected;
}

std::vector<std::string> TextsToMeasure()
{
    std::vector<std::string> texts = {"", std::string(100, 'x'), "ЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯ"};
    for (const std::string& base : Bases) {
        for (const std::string& piece : Pieces) {
            for (std::size_t offset = 0; offset <= base.size(); ++offset) {
                std::string text = base + base;
                text.insert(offset, piece);
                texts.push_back(text);
                texts.push_back(text.substr(0, offset + piece.size()));
            }
        }
    }
    std::mt19937 random(20261215);
    for (int count = 0; count < 3000; ++count) {
        std::string text;
        const int pieces = std::uniform_int_distribution<int>(0, 60)(random);
        for (int index = 0; index < pieces; ++index) {
            // Mostly Cyrillic letters and ASCII, as in a real field.
            const int pick = std::uniform_int_distribution<int>(0, int(Pieces.size()) + 6)(random);
            text += pick < int(Pieces.size()) ? Pieces[pick] : pick % 2 ? "д" : "q";
        }
        texts.push_back(text);
    }
    return texts;
}

// The offsets a scan visits when look skips `skip` bytes past each special byte: what
// ForEachStringSpecial must do, one byte at a time.
std::vector<std::size_t> ReferenceVisits(std::string_view text, std::size_t skip)
{
    std::vector<std::size_t> visits;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"' || c == '\n' || c == '\0' || c == '^') {
            visits.push_back(at);
            at += skip;
        }
    }
    return visits;
}

} // namespace

class TestTextScan : public QObject {
    Q_OBJECT

private slots:
    void measuresCharacterByCharacter_data();
    void measuresCharacterByCharacter();
    void visitsEveryStringSpecial();
};

void TestTextScan::measuresCharacterByCharacter_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::newRow("UTF-8") << "UTF-8";
    QTest::newRow("windows-1251") << "windows-1251";
    QTest::newRow("koi8-r") << "koi8-r";
    QTest::newRow("UTF-16LE") << "UTF-16LE";  // ASCII takes two bytes
}

void TestTextScan::measuresCharacterByCharacter()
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

// Special bytes at every offset and escapes that skip across block edges.
void TestTextScan::visitsEveryStringSpecial()
{
    std::mt19937 random(15122026);
    const std::string alphabet = std::string("ab^\"\n", 5) + std::string(1, '\0') + "яя";
    for (int count = 0; count < 2000; ++count) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 80)(random);
        for (int index = 0; index < length; ++index) {
            const bool plain = std::uniform_int_distribution<int>(0, 3)(random) > 0;
            text += plain ? 'x' : alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        }
        for (const std::size_t skip : {std::size_t(0), std::size_t(1), std::size_t(17), std::size_t(40)}) {
            std::vector<std::size_t> visits;
            ForEachStringSpecial(text, [&](std::size_t at) {
                visits.push_back(at);
                return std::min(text.size(), at + 1 + skip);
            });
            QCOMPARE(visits, ReferenceVisits(text, skip));
        }
    }
    std::vector<std::size_t> visits;
    ForEachStringSpecial(std::string(40, '^'), [&](std::size_t at) {
        visits.push_back(at);
        return std::size_t(40);  // stop
    });
    QCOMPARE(visits, std::vector<std::size_t>{0});
}

QTEST_GUILESS_MAIN(TestTextScan)
#include "tst_text_scan.moc"
