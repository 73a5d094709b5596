// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/files/PluginFile.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using brastel::DecodePluginText;
using brastel::EncodeInCodePage;
using brastel::Error;
using brastel::ErrorKind;
using brastel::ErrorMessage;
using brastel::PluginCodePage;
using brastel::WritePluginFile;

namespace {

// Checks that text becomes the right bytes of a code page and reaches the plugin file unchanged,
// or that nothing on disk changes when that fails. Expected bytes come from hand-written rows,
// from a slow converter that takes one character at a time, and from the encoder's own answer for
// single characters; the count of replaced characters is compared beside the bytes. The file tests
// work in temporary folders and compare the folder's listing, so a stray file shows up too. The
// failure tests catch the error, keep its message and check it after the call.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot open>";
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    // The file is closed when this object goes out of scope, so the bytes are flushed by the time
    // the caller goes on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList Entries(const QString& folder)
{
    // Hidden entries are asked for explicitly because a temporary file with a leading dot would
    // otherwise go unnoticed. Sorting by name lets two listings be compared directly.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString FromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

// One character at a time through a fresh Qt converter: written when its bytes read back as the
// same character, "?" otherwise. Slow and simple, to check the fast paths against.
QByteArray ReferenceEncoding(const QString& text, const QByteArray& codePage, int& replaced)
{
    QByteArray result;
    replaced = 0;
    for (qsizetype index = 0; index < text.size();) {
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // counts as a lone one.
        const bool pair = text[index].isHighSurrogate() && index + 1 < text.size() &&
                          text[index + 1].isLowSurrogate();
        const QString character = text.mid(index, pair ? 2 : 1);
        // Steps over one or two units, so that a valid pair is looked at once and adds at most one
        // to the count.
        index += character.size();
        // A new stateless converter for each character keeps an error or a shift state of one
        // character from touching the next.
        QStringEncoder encoder(codePage.constData(), QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder.encode(character);
        QStringDecoder decoder(codePage.constData(), QStringConverter::Flag::Stateless);
        // A lone surrogate is refused here, whatever the converter makes of it.
        const bool representable = !character[0].isSurrogate() || pair;
        // The way back is what exposes a substitute: if the converter writes "?" for an emoji, it
        // decodes to "?" and differs. A real "?" decodes to itself and is not counted.
        if (representable && !encoder.hasError() && QString(decoder.decode(bytes)) == character) {
            result += bytes;
        } else {
            result += '?';
            ++replaced;
        }
    }
    return result;
}

// Runs of ASCII and of Cyrillic of many lengths, mixed with characters outside most code pages,
// surrogate pairs at every offset (also across any block boundary), lone surrogates and control
// characters: what the fast paths must get exactly as the slow way does.
QString MixedText()
{
    // The two halves D83D and DE00 are listed apart, but when the random choice puts them next to
    // each other in that order they form a valid pair, which must then count as one character.
    const QStringList singles = {
        FromUtf8("😀"),       FromUtf8("中"),      FromUtf8("€"),          FromUtf8("é"),
        FromUtf8("ё"),        FromUtf8("あ"),      QString(QChar(0xD83D)), QString(QChar(0xDE00)),
        QString(QChar(0x1A)), QString(QChar(0)),   QString(QChar(0x200B)), QStringLiteral("\r\n"),
        QStringLiteral("\n"), QStringLiteral("?"),
    };
    QString text;
    // The pairs shift as the runs grow. At offset 3 the text before it is 12 units long, three
    // letters follow, and the pair takes units 15 and 16, across a boundary of 16.
    for (int offset = 0; offset < 40; ++offset)
        text += QString(offset, QLatin1Char('a')) + FromUtf8("😀") + QString(offset, QChar(0x0436));
    // The fixed seed gives the same sequence of numbers at each run, so a failure can be repeated.
    quint32 random = 12345;
    const auto next = [&random](quint32 bound) {
        // The unsigned product wraps modulo 2^32, which is intended. The upper half is used
        // because the low bits of such a generator repeat after short periods.
        random = random * 1103515245u + 12345u;
        return (random >> 16) % bound;
    };
    // The loop above leaves 1640 units; random pieces are added until there are at least 6000. The
    // last piece may go past that.
    while (text.size() < 6000) {
        switch (next(3)) {
        case 0:
            text += QString(int(next(40)) + 1, QLatin1Char('a' + char(next(26))));
            break;
        case 1:
            // 64 letters from U+0410 to U+044F, in runs of 1 to 40.
            text += QString(int(next(40)) + 1, QChar(0x0410 + next(64)));
            break;
        default:
            text += singles[next(quint32(singles.size()))];
            break;
        }
    }
    text += QString(QChar(0xD800)); // a high surrogate as the very last unit
    return text;
}

// Every character of the Basic Multilingual Plane but the surrogates, and two beyond it.
QString EveryCharacter()
{
    QString text;
    // The counter is wider than 16 bits because the loop has to reach 0x10000 to end. NUL is left
    // out here; everyCharacterInsideABlock starts from 0.
    for (char32_t code = 1; code < 0x10000; ++code) {
        // Appended in order, U+DBFF and U+DC00 would stand side by side and read as a pair, so
        // surrogates are left out.
        if (!QChar::isSurrogate(code))
            text += QChar(char16_t(code));
    }
    return text + FromUtf8("😀") + QChar(QChar::highSurrogate(0x10FFFF)) +
           QChar(QChar::lowSurrogate(0x10FFFF));
}

} // namespace

// A function with a _data twin runs once for each row of the twin's table, and the two are matched
// by name. Column names and types must agree with the QFETCH lines. The current folder and the
// environment variable belong to the whole process, so the tests that change them put them back.
class TestPluginFile : public QObject {
    Q_OBJECT

private slots:
    void encoding_data();
    void encoding();
    void fastPathsMatchReference_data();
    void fastPathsMatchReference();
    void everyCharacterInsideABlock_data();
    void everyCharacterInsideABlock();
    void writtenFileHoldsExactlyTheBytes_data();
    void writtenFileHoldsExactlyTheBytes();
    void replacesAnExistingFileWhole();
    void failedSaveNamesTheFullPathAndCreatesNothing_data();
    void failedSaveNamesTheFullPathAndCreatesNothing();
    void failedWriteLeavesTheExistingFileIntact_data();
    void failedWriteLeavesTheExistingFileIntact();
    void unknownCodePageIsNamedAndNothingIsWritten();
    void codePageSetting();
    void decodesTextInTheCodePage();
};

void TestPluginFile::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("replaced");

    const QString w1251 = QStringLiteral("windows-1251");
    // A hex escape swallows all hex digits after it, so a new row needs a character such as the
    // comma here, another escape, or a split literal after the last one.
    QTest::newRow("Cyrillic, one byte each")
        << FromUtf8("Привет, Ёё") << w1251 << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xB8") << 0;
    // Four UTF-16 units become three bytes: the emoji takes two units but gives one "?".
    QTest::newRow("emoji is one ?") << FromUtf8("a😀b") << w1251 << QByteArray("a?b") << 1;
    // The euro sign exists in windows-1251 as 0x88, while é does not, hence three replacements out
    // of four characters.
    QTest::newRow("every unrepresentable character counted")
        << FromUtf8("中😀é€") << w1251 << QByteArray("???\x88") << 3;
    // The low half comes first, so the two do not form a pair and are counted separately.
    QTest::newRow("lone surrogates") << (QString(QChar(0xDC00)) + QChar(0xD800)) << w1251 << QByteArray("??")
                                     << 2;
    QTest::newRow("default-ignorable characters are not dropped")
        << (QStringLiteral("a") + QChar(0x200B) + QStringLiteral("b") + QChar(0xFEFF)) << w1251
        << QByteArray("a?b?") << 2;
    // A lone high surrogate ends the first run of 16 units, a lone low one is the second unit of
    // the next: neither pairs up with the other, and the pair after them is one character.
    QTest::newRow("lone surrogates at the edges of a run of 16")
        << (QString(15, QLatin1Char('a')) + QChar(0xD800) + QLatin1Char('b') + QChar(0xDC00) +
            FromUtf8("Ж😀") + QString(11, QLatin1Char('c')))
        << w1251 << QByteArray("aaaaaaaaaaaaaaa?b?\xC6?ccccccccccc") << 3;
    // The bytes look the same as after a replacement; the count alone tells the two apart.
    QTest::newRow("? itself is no replacement") << QStringLiteral("?") << w1251 << QByteArray("?") << 0;
    // 0x1A is a common substitute byte of converters, so finding it in the output must not be
    // taken as proof of a replacement.
    QTest::newRow("U+001A is a real character") << QString(QChar(0x1A)) << w1251 << QByteArray("\x1A") << 0;
    // The expected array is built by length because one made from a plain literal would stop at
    // the NUL and be empty.
    QTest::newRow("NUL is kept") << QString(QChar(0)) << w1251 << QByteArray(1, '\0') << 0;
    QTest::newRow("CR LF, lone LF and lone CR as they stand")
        << QStringLiteral("a\r\nb\nc\rd\r\n") << w1251 << QByteArray("a\r\nb\nc\rd\r\n") << 0;
    QTest::newRow("no final line break added") << QStringLiteral("x") << w1251 << QByteArray("x") << 0;
    QTest::newRow("empty text") << QString() << w1251 << QByteArray() << 0;
    // In koi8-r the small letter has the lower code, 0xD1 against 0xF1, so swapped cases would
    // show.
    QTest::newRow("koi8-r") << FromUtf8("яЯ") << QStringLiteral("koi8-r") << QByteArray("\xD1\xF1") << 0;
    QTest::newRow("windows-1252") << FromUtf8("é€я") << QStringLiteral("windows-1252")
                                  << QByteArray("\xE9\x80?") << 1;
    QTest::newRow("Latin-1 counts a pair once")
        << FromUtf8("a😀я") << QStringLiteral("ISO-8859-1") << QByteArray("a??") << 2;
    // Two bytes for the letter and four for the emoji, with no EF BB BF in front.
    QTest::newRow("utf-8 without BOM")
        << FromUtf8("я😀") << QStringLiteral("utf-8") << QByteArray("\xD1\x8F\xF0\x9F\x98\x80") << 0;
    // A lone surrogate has no UTF-8 form. The result has to be "?", not the three bytes EF BF BD
    // of U+FFFD.
    QTest::newRow("utf-8 lone surrogate") << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"))
                                          << QStringLiteral("utf-8") << QByteArray("a?b") << 1;
    QTest::newRow("utf-8 low surrogate alone") << (QStringLiteral("a") + QChar(0xDE00) + QStringLiteral("b"))
                                               << QStringLiteral("utf-8") << QByteArray("a?b") << 1;
    QTest::newRow("utf-8 reversed pair") << (QString(QChar(0xDE00)) + QChar(0xD83D) + FromUtf8("я"))
                                         << QStringLiteral("utf-8") << QByteArray("??\xD1\x8F") << 2;
    QTest::newRow("utf-8 high surrogate last") << (FromUtf8("😀") + QChar(0xD83D)) << QStringLiteral("utf-8")
                                               << QByteArray("\xF0\x9F\x98\x80?") << 1;
    // One Japanese letter gives two bytes, so the number of bytes says nothing about the number of
    // characters.
    QTest::newRow("multi-byte code page")
        << FromUtf8("Aあ😀") << QStringLiteral("shift_jis") << QByteArray("A\x82\xA0?") << 1;
}

void TestPluginFile::encoding()
{
    QFETCH(QString, text);
    QFETCH(QString, codePage);
    QFETCH(QByteArray, expected);
    QFETCH(int, replaced);

    const auto encoded = EncodeInCodePage(text, codePage);
    // Compared as hex so that a failure prints readable bytes, control characters and NUL
    // included.
    QCOMPARE(encoded.bytes.toHex(' '), expected.toHex(' '));
    QCOMPARE(encoded.replacedCharacters, replaced);
}

void TestPluginFile::fastPathsMatchReference_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("text");
    // Single-byte pages, UTF-8 and two double-byte pages all get the same mixed text.
    for (const char* codePage :
         {"windows-1251", "koi8-r", "windows-1252", "ibm866", "ISO-8859-1", "utf-8", "shift_jis", "gbk"})
        QTest::newRow(codePage) << QString::fromLatin1(codePage) << MixedText();
    // The portable core's own table of windows-1251 is the code page as Qt's converter has it.
    QTest::newRow("windows-1251, every character") << QStringLiteral("windows-1251") << EveryCharacter();
}

void TestPluginFile::fastPathsMatchReference()
{
    QFETCH(QString, codePage);
    QFETCH(QString, text);
    int replaced = 0;
    const QByteArray expected = ReferenceEncoding(text, codePage.toLatin1(), replaced);

    const auto encoded = EncodeInCodePage(text, codePage);
    QCOMPARE(encoded.bytes.toHex(' '), expected.toHex(' '));
    QCOMPARE(encoded.replacedCharacters, replaced);
}

void TestPluginFile::everyCharacterInsideABlock_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("filler");
    QTest::newRow("windows-1251") << QStringLiteral("windows-1251") << FromUtf8("aЖ");
    QTest::newRow("windows-1252") << QStringLiteral("windows-1252") << FromUtf8("aé");
    QTest::newRow("koi8-r") << QStringLiteral("koi8-r") << FromUtf8("aЖ");
    QTest::newRow("ibm866") << QStringLiteral("ibm866") << FromUtf8("aЖ");
}

// Every character of the Basic Multilingual Plane, each once among characters that the code
// page has (ASCII and a letter above it), at every place of a run of 16: the bulk of a long text
// must give what the same character gives alone.
void TestPluginFile::everyCharacterInsideABlock()
{
    QFETCH(QString, codePage);
    QFETCH(QString, filler);
    const auto fillerEncoded = EncodeInCodePage(filler, codePage);
    // Both filler characters must exist in the code page, or their own replacements would spoil
    // the expected count.
    QCOMPARE(fillerEncoded.replacedCharacters, 0);
    const QByteArray fillerBytes = fillerEncoded.bytes;
    // One byte for each filler character is what lets the loop below use the same index for filler
    // and fillerBytes.
    QCOMPARE(fillerBytes.size(), 2);

    QString text;
    QByteArray expected;
    qsizetype expectedReplaced = 0;
    for (char32_t code = 0; code < 0x10000; ++code) {
        const QChar character{char16_t(code)};
        if (character.isSurrogate())
            continue;
        const auto alone = EncodeInCodePage(QString(character), codePage);
        // The place follows from the code: U+0416 goes to place 6 of its run, U+0417 to place 7.
        // As each character adds exactly 16 units, the runs stay aligned, and the whole text has
        // 63488 * 16 = 1015808 units.
        const int place = int(code % 16);
        for (int index = 0; index < 16; ++index) {
            if (index == place) {
                text += character;
                expected += alone.bytes;
            } else {
                text += filler[index % 2];
                expected += fillerBytes[index % 2];
            }
        }
        expectedReplaced += alone.replacedCharacters;
    }

    const auto encoded = EncodeInCodePage(text, codePage);
    // Equal sizes are a precondition of the loop below, which reads both arrays by one index.
    QCOMPARE(encoded.bytes.size(), expected.size());
    for (qsizetype index = 0; index < expected.size(); ++index) {
        // In these single-byte pages byte and character share an index, so the message can name
        // the character at the first difference, its place in the run and both bytes.
        if (encoded.bytes[index] != expected[index])
            QFAIL(qPrintable(QStringLiteral("U+%1 at %2 gives %3, alone %4")
                                 .arg(quint32(text[index].unicode()), 4, 16, QLatin1Char('0'))
                                 .arg(index % 16)
                                 .arg(quint8(encoded.bytes[index]), 2, 16, QLatin1Char('0'))
                                 .arg(quint8(expected[index]), 2, 16, QLatin1Char('0'))));
    }
    QCOMPARE(encoded.replacedCharacters, expectedReplaced);
}

void TestPluginFile::writtenFileHoldsExactlyTheBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("replaced");

    QTest::newRow("Cyrillic lines") << FromUtf8("//Код\r\nnew Float:x;\r\n")
                                    << QByteArray("//\xCA\xEE\xE4\r\nnew Float:x;\r\n") << 0;
    QTest::newRow("ends without CR LF") << FromUtf8("строка") << QByteArray("\xF1\xF2\xF0\xEE\xEA\xE0") << 0;
    // The file must still be created, with a length of zero; the existence check in the test
    // covers that.
    QTest::newRow("empty text gives 0 bytes") << QString() << QByteArray() << 0;
    QTest::newRow("emoji replaced") << FromUtf8("\"😀\"") << QByteArray("\"?\"") << 1;
}

void TestPluginFile::writtenFileHoldsExactlyTheBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QFETCH(int, replaced);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plugin.sma"));
    const auto result = WritePluginFile(path, text, QStringLiteral("windows-1251"));

    QVERIFY(QFile::exists(path));
    QCOMPARE(ReadAll(path).toHex(' '), expected.toHex(' '));
    QCOMPARE(result.replacedCharacters, replaced);
    QCOMPARE(result.codePage, QStringLiteral("windows-1251"));
    // The plugin is the sole entry, so no temporary file may be left behind after a successful
    // save.
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("plugin.sma")});
}

void TestPluginFile::replacesAnExistingFileWhole()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plugin.sma"));
    // The old content is far longer than the new: writing over it without truncation would leave
    // 995 of the old bytes after "short".
    WriteAll(path, QByteArray(1000, 'x'));

    WritePluginFile(path, QStringLiteral("short"), QStringLiteral("windows-1251"));

    QCOMPARE(ReadAll(path), QByteArray("short"));
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("plugin.sma")});
}

void TestPluginFile::failedSaveNamesTheFullPathAndCreatesNothing_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("prepare");

    // The missing parent folder must not be created by the save either; the listing taken before
    // shows that.
    QTest::newRow("folder does not exist") << QStringLiteral("missing/plugin.sma") << QString();
    QTest::newRow("parent is a regular file") << QStringLiteral("file/plugin.sma") << QStringLiteral("file");
    QTest::newRow("target is a folder") << QStringLiteral("folder.sma") << QStringLiteral("folder");
}

void TestPluginFile::failedSaveNamesTheFullPathAndCreatesNothing()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, prepare);

    QTemporaryDir folder;
    if (prepare == QLatin1String("file"))
        WriteAll(folder.filePath(QStringLiteral("file")), "keep");
    if (prepare == QLatin1String("folder"))
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.sma")));
    // Taken after the preparation, so that it holds the file or folder made above.
    const QStringList before = Entries(folder.path());

    // A relative path: the message must carry the full one.
    const QString previousCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    // Stays empty if nothing is thrown, and then the prefix check below fails the test.
    QString message;
    try {
        WritePluginFile(relativePath, FromUtf8("текст"), QStringLiteral("windows-1251"));
    } catch (const Error& error) {
        QCOMPARE(error.Kind(), ErrorKind::File);
        message = ErrorMessage(error);
    }
    QDir::setCurrent(previousCurrent);

    // The path is built from the temporary folder and not from the current one, which has been
    // switched back by now, and has the separators of the platform.
    const QString prefix = QStringLiteral("Cannot create file \"%1\". ")
                               .arg(QDir::toNativeSeparators(
                                   QDir(folder.path()).absoluteFilePath(relativePath)));
    QVERIFY2(message.startsWith(prefix), qPrintable(message));
    // The wording of the reason is not compared, just that some text follows the prefix.
    QVERIFY2(message.size() > prefix.size(), "the system's reason is missing");
    QCOMPARE(Entries(folder.path()), before);
    if (prepare == QLatin1String("file"))
        QCOMPARE(ReadAll(folder.filePath(QStringLiteral("file"))), QByteArray("keep"));
    if (prepare == QLatin1String("folder"))
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("folder.sma"))).isDir());
}

void TestPluginFile::failedWriteLeavesTheExistingFileIntact_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("oldFile");

    // A small file fits a write buffer: its failure shows only when the buffer is flushed.
    QTest::newRow("small file over an old one") << 16 << 1000 << true;
    QTest::newRow("small file, new name") << 16 << 1000 << false;
    // With a limit of 0 not even the first byte can be written.
    QTest::newRow("nothing fits") << 0 << 10 << true;
    // 262144 bytes against a limit of 4096.
    QTest::newRow("large file over an old one") << 4096 << 256 * 1024 << true;
}

void TestPluginFile::failedWriteLeavesTheExistingFileIntact()
{
#ifdef Q_OS_UNIX
    QFETCH(int, limit);
    QFETCH(int, size);
    QFETCH(bool, oldFile);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plugin.sma"));
    const QByteArray old = "old plugin\r\n";
    if (oldFile)
        WriteAll(path, old);
    // The old file and this listing come before the limit, which would also hit WriteAll: the old
    // text has 12 bytes and could not be written under a limit of 0.
    const QStringList before = Entries(folder.path());

    QString message;
    {
        // The inner block ends the guard's life before the results are read and compared.
        FileSizeLimit fileSizeLimit{rlim_t(limit)};
        // Without a limit in force the save would succeed and the test would prove nothing about
        // failures.
        QVERIFY(fileSizeLimit.active());
        try {
            // Each "n" is one byte in windows-1251, so the size of the text is the size of the
            // file.
            WritePluginFile(path, QString(size, QLatin1Char('n')), QStringLiteral("windows-1251"));
        } catch (const Error& error) {
            QCOMPARE(error.Kind(), ErrorKind::File);
            message = ErrorMessage(error);
        }
    }

    const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(path);
    QVERIFY2(message.startsWith(prefix), qPrintable(message));
    QVERIFY2(message.size() > prefix.size(), "the system's reason is missing");
    if (oldFile)
        QCOMPARE(ReadAll(path), old);
    QCOMPARE(Entries(folder.path()), before);
#else
    QSKIP("needs a per-process file size limit to stand in for a full disk");
#endif
}

void TestPluginFile::unknownCodePageIsNamedAndNothingIsWritten()
{
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("old.sma"));
    WriteAll(existing, "old");

    // Both an existing and a new path are tried: the first must keep its content, the second must
    // not appear.
    for (const QString& path : {existing, folder.filePath(QStringLiteral("new.sma"))}) {
        QString message;
        try {
            WritePluginFile(path, QStringLiteral("text"), QStringLiteral("no-such-page"));
        } catch (const Error& error) {
            // The error is of the settings kind, unlike the file errors of the failed saves above.
            QCOMPARE(error.Kind(), ErrorKind::Settings);
            message = ErrorMessage(error);
        }
        QVERIFY2(message.contains(QStringLiteral("\"no-such-page\"")), qPrintable(message));
    }
    QCOMPARE(ReadAll(existing), QByteArray("old"));
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("old.sma")});
    QVERIFY_THROWS_EXCEPTION(Error, EncodeInCodePage(QStringLiteral("x"), QString()));
}

void TestPluginFile::codePageSetting()
{
    const QByteArray saved = qgetenv("BRASTEL_CODEPAGE");
    // qgetenv gives an empty array both for an unset and for an empty variable, so this flag is
    // needed to restore the right one of the two.
    const bool wasSet = qEnvironmentVariableIsSet("BRASTEL_CODEPAGE");

    qputenv("BRASTEL_CODEPAGE", "koi8-r");
    QCOMPARE(PluginCodePage(), QStringLiteral("koi8-r"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plugin.sma"));
    // Without a code page argument the setting decides. The letter is 0xD1 in koi8-r but 0xFF in
    // windows-1251, so the byte shows which page was used.
    WritePluginFile(path, FromUtf8("я"));
    QCOMPARE(ReadAll(path), QByteArray("\xD1"));

#ifndef Q_OS_WIN
    qunsetenv("BRASTEL_CODEPAGE");
    QCOMPARE(PluginCodePage(), QStringLiteral("windows-1251"));
    qputenv("BRASTEL_CODEPAGE", "");
    QCOMPARE(PluginCodePage(), QStringLiteral("windows-1251"));
#endif

    if (wasSet)
        qputenv("BRASTEL_CODEPAGE", saved);
    else
        qunsetenv("BRASTEL_CODEPAGE");
}

void TestPluginFile::decodesTextInTheCodePage()
{
    // The line break must come through decoding as the same two characters.
    QCOMPARE(DecodePluginText("1.0\r\n\xCF\xF0\xE8\xE2\xE5\xF2", QStringLiteral("windows-1251")),
             FromUtf8("1.0\r\nПривет"));
    QCOMPARE(DecodePluginText("\xD1", QStringLiteral("koi8-r")), FromUtf8("я"));
    QVERIFY_THROWS_EXCEPTION(Error, DecodePluginText("x", QStringLiteral("no-such-page")));
}

// Nothing here draws or opens a window, so a core application without a display platform is
// enough.
QTEST_GUILESS_MAIN(TestPluginFile)
#include "tst_plugin_file.moc"
