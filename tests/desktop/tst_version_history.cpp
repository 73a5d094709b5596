// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VersionHistory.h"
#include "qt/files/FileError.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace brastel;

// Checks how version history text is split into lines, decoded from bytes and written to disk.
// Each data function feeds its rows to the test of the same name, which compares the result with
// values written out by hand. The two write tests use their own temporary folders, so the tests
// can run in any order.
class TestVersionHistory : public QObject {
    Q_OBJECT

private slots:
    void splitLines_data();
    void splitLines();
    void byteOrderMarkIsDroppedOnlyOnce_data();
    void byteOrderMarkIsDroppedOnlyOnce();
    void writeReplacesWithCodePageAndCrLf();
    void writeFailureNamesTheFile();
};

void TestVersionHistory::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("no break") << QStringLiteral("1.0") << QStringList{"1.0"};
    QTest::newRow("final CR LF adds no line") << QStringLiteral("1.0\r\n") << QStringList{"1.0"};
    QTest::newRow("final lone CR adds no line") << QStringLiteral("1.0\r") << QStringList{"1.0"};
    QTest::newRow("all three breaks") << QStringLiteral("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
    // The break ends an empty first line, so the result is one empty line, while empty text gives
    // no lines.
    QTest::newRow("only a break") << QStringLiteral("\r\n") << QStringList{""};
    QTest::newRow("LF then CR is two breaks") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
    // CR LF counts as a pair, so the first CR stands alone: it ends "a", the pair ends an empty
    // line, and "b" follows.
    QTest::newRow("CR CR LF is two breaks") << QStringLiteral("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("empty lines kept") << QStringLiteral("\n\na\n\n") << QStringList{"", "", "a", ""};
}

void TestVersionHistory::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitLines(text), lines);
}

void TestVersionHistory::byteOrderMarkIsDroppedOnlyOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The mark comes twice so that the second must survive. The literal is split before "1"
    // because a hex escape would absorb that digit.
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                         "1");
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE\xFF\xFE"
                                             "1\0",
                                             6);
    // The length is passed because the zero byte would otherwise end the array; joined, "\01"
    // would be read as one octal escape.
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\xFE\xFF\0"
                                             "1",
                                             6);
}

void TestVersionHistory::byteOrderMarkIsDroppedOnlyOnce()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(DecodeVersionHistory(bytes, QStringLiteral("windows-1251")), QStringLiteral("\uFEFF1"));
}

void TestVersionHistory::writeReplacesWithCodePageAndCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("version.txt"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old content is longer than the new and starts with a mark, so leftovers of either would
    // show below.
    old.write("\xEF\xBB\xBF"
              "a much longer earlier content\r\n");
    old.close();

    WriteVersionHistory(path, {QStringLiteral("1.0"), QStringLiteral("бета"), QString()},
                        QStringLiteral("windows-1251"));

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("1.0\r\n\xE1\xE5\xF2\xE0\r\n\r\n"));
    // No temporary or backup file may remain beside the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"version.txt"});
}

void TestVersionHistory::writeFailureNamesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing-folder/version.txt"));
    try {
        WriteVersionHistory(path, {QStringLiteral("1.0")}, QStringLiteral("windows-1251"));
        QFAIL("writing into a missing folder succeeded");
    } catch (const Error& error) {
        const QString expectedStart =
            QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(path));
        // Only the start is compared; a failure prints the whole message.
        QVERIFY2(ErrorMessage(error).startsWith(expectedStart), qPrintable(ErrorMessage(error)));
        QCOMPARE(error.Kind(), ErrorKind::File);
    }
}

QTEST_MAIN(TestVersionHistory)
#include "tst_version_history.moc"
