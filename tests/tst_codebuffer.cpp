#include "core/CodeBuffer.h"

#include <QTest>

using brastel::CodeBuffer;
using brastel::CRLF;

class TestCodeBuffer : public QObject {
    Q_OBJECT

private slots:
    void appendRule_data();
    void appendRule();
    void workedExample();
    void piecesAreJoinedAndAbsentPiecesAreEmpty();
    void clearEmptiesTheText();
};

void TestCodeBuffer::appendRule_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("fragment");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("empty buffer takes the fragment") << QByteArray() << QByteArray("a") << QByteArray("a");
    QTest::newRow("line break on empty buffer") << QByteArray() << QByteArray("\r\n") << QByteArray("\r\n");
    QTest::newRow("fragment goes before final CR LF") << QByteArray("\r\n") << QByteArray("x") << QByteArray("x\r\n");
    QTest::newRow("no final CR LF: added at the end") << QByteArray("a\r\nb") << QByteArray("c") << QByteArray("a\r\nbc");
    QTest::newRow("empty fragment changes nothing") << QByteArray("a\r\n") << QByteArray() << QByteArray("a\r\n");
    QTest::newRow("CR LF after CR LF leaves two") << QByteArray("a\r\n") << QByteArray("\r\n") << QByteArray("a\r\n\r\n");
    QTest::newRow("lone LF at end is no line break") << QByteArray("a\n") << QByteArray("b") << QByteArray("a\nb");
    QTest::newRow("lone CR at end is no line break") << QByteArray("a\r") << QByteArray("\nb") << QByteArray("a\r\nb");
}

void TestCodeBuffer::appendRule()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, fragment);
    QFETCH(QByteArray, after);

    CodeBuffer buffer;
    buffer.SetText(before.toStdString());
    buffer.AppendFragment(std::string_view(fragment.constData(), fragment.size()));
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), after);
}

void TestCodeBuffer::workedExample()
{
    CodeBuffer buffer;
    buffer.AppendFragment("a");
    buffer.AppendFragment(CRLF);
    buffer.AppendFragment({CRLF, "b"});
    buffer.AppendFragment(CRLF);
    buffer.AppendFragment({CRLF, "c"});
    buffer.AppendFragment({"d", CRLF});
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), QByteArray("a\r\nb\r\n\r\ncd\r\n\r\n"));
    buffer.AppendFragment("e");
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), QByteArray("a\r\nb\r\n\r\ncd\r\ne\r\n"));
}

void TestCodeBuffer::piecesAreJoinedAndAbsentPiecesAreEmpty()
{
    CodeBuffer buffer;
    buffer.AppendFragment(CRLF);
    buffer.AppendFragment({nullptr, nullptr});
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), QByteArray("\r\n"));

    const char* absent = nullptr;
    const std::string field = "Меню";
    buffer.AppendFragment({"new ", absent, field, std::string_view("[33]")});
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), QByteArray("new Меню[33]\r\n"));
}

void TestCodeBuffer::clearEmptiesTheText()
{
    CodeBuffer buffer;
    buffer.AppendFragment({"x", CRLF});
    buffer.Clear();
    QVERIFY(buffer.Text().empty());
    buffer.AppendFragment("y");
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), QByteArray("y"));
}

QTEST_APPLESS_MAIN(TestCodeBuffer)
#include "tst_codebuffer.moc"
