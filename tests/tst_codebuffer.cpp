// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodeBuffer.h"

#include <QTest>

using brastel::CodeBuffer;
using brastel::CRLF;

// Checks how CodeBuffer puts a text together from fragments: a fragment goes in front of a CR LF
// that ends the text, and at the end otherwise. Further tests follow what an observer is told
// about each fragment, how FormatText doubles percent signs on the way in, and that a measuring
// buffer counts the bytes a writing one would hold. FragmentLog is the observer the tests share;
// it keeps views, so the strings passed in must outlive it. Results are compared as QByteArray,
// byte for byte, because the line breaks matter.
class TestCodeBuffer : public QObject {
    Q_OBJECT

private slots:
    void appendRule_data();
    void appendRule();
    void workedExample();
    void piecesAreJoinedAndAbsentPiecesAreEmpty();
    void clearEmptiesTheText();
    void observerSeesPiecesWhereTheyLand();
    void formatTextWritesEveryPercentTwice_data();
    void formatTextWritesEveryPercentTwice();
    void observerSeesFormatTextAtItsWrittenSize();
    void measuringBufferCountsTheBytesWritten();
    void takeTextHandsOverTheText();
};

void TestCodeBuffer::appendRule_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("fragment");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("empty buffer takes the fragment") << QByteArray() << QByteArray("a") << QByteArray("a");
    QTest::newRow("line break on empty buffer") << QByteArray() << QByteArray("\r\n") << QByteArray("\r\n");
    QTest::newRow("fragment goes before final CR LF") << QByteArray("\r\n") << QByteArray("x") << QByteArray("x\r\n");
    // Only the last two bytes decide: the CR LF inside the text has no effect.
    QTest::newRow("no final CR LF: added at the end") << QByteArray("a\r\nb") << QByteArray("c") << QByteArray("a\r\nbc");
    QTest::newRow("empty fragment changes nothing") << QByteArray("a\r\n") << QByteArray() << QByteArray("a\r\n");
    // Before or after the final CR LF, the result is the same bytes, so an appended line break
    // always adds one more.
    QTest::newRow("CR LF after CR LF leaves two") << QByteArray("a\r\n") << QByteArray("\r\n") << QByteArray("a\r\n\r\n");
    QTest::newRow("lone LF at end is no line break") << QByteArray("a\n") << QByteArray("b") << QByteArray("a\nb");
    // The text ends in a CR alone, so the fragment goes to the end, and its LF then completes a
    // line break.
    QTest::newRow("lone CR at end is no line break") << QByteArray("a\r") << QByteArray("\nb") << QByteArray("a\r\nb");
}

void TestCodeBuffer::appendRule()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, fragment);
    QFETCH(QByteArray, after);

    CodeBuffer buffer;
    // SetText gives the starting text as it is, without the append rule, so a row can begin from
    // any ending.
    buffer.SetText(before.toStdString());
    buffer.AppendFragment(std::string_view(fragment.constData(), fragment.size()));
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), after);
}

void TestCodeBuffer::workedExample()
{
    CodeBuffer buffer;
    buffer.AppendFragment("a");
    buffer.AppendFragment(CRLF);
    // The text is "a\r\n" here. The fragment goes before that CR LF, and its own leading CR LF
    // opens a new line for it: "a\r\nb\r\n".
    buffer.AppendFragment({CRLF, "b"});
    // A lone CR LF makes the ending double, "b\r\n\r\n", which leaves an empty line before the "c"
    // that follows.
    buffer.AppendFragment(CRLF);
    buffer.AppendFragment({CRLF, "c"});
    // Without a leading CR LF the fragment continues the last line: "c" becomes "cd", and the
    // fragment's own CR LF stands before the final one.
    buffer.AppendFragment({"d", CRLF});
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), QByteArray("a\r\nb\r\n\r\ncd\r\n\r\n"));
    // Of the two CR LFs at the end only the last one moves behind the fragment, so "e" gets a line
    // of its own.
    buffer.AppendFragment("e");
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), QByteArray("a\r\nb\r\n\r\ncd\r\ne\r\n"));
}

void TestCodeBuffer::piecesAreJoinedAndAbsentPiecesAreEmpty()
{
    CodeBuffer buffer;
    buffer.AppendFragment(CRLF);
    // Null pointers count as empty pieces, so a fragment made only of them leaves the text as it
    // was.
    buffer.AppendFragment({nullptr, nullptr});
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), QByteArray("\r\n"));

    const char* absent = nullptr;
    const std::string field = "Меню";
    // A literal, a null pointer, a std::string and a string_view may stand side by side in one
    // fragment. They are joined in order first, and the whole then goes before the CR LF.
    buffer.AppendFragment({"new ", absent, field, std::string_view("[33]")});
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), QByteArray("new Меню[33]\r\n"));
}

void TestCodeBuffer::clearEmptiesTheText()
{
    CodeBuffer buffer;
    buffer.AppendFragment({"x", CRLF});
    buffer.Clear();
    QVERIFY(buffer.Text().empty());
    // The CR LF from before Clear must be forgotten: otherwise the result would be "y\r\n".
    buffer.AppendFragment("y");
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), QByteArray("y"));
}

namespace {

// Keeps each fragment as the observer saw it.
class FragmentLog : public brastel::FragmentObserver {
public:
    struct Seen {
        std::vector<std::string_view> pieces;
        std::size_t offset;
    };

    void FragmentAppended(std::initializer_list<brastel::Piece> pieces, std::size_t offset) override
    {
        // The list of pieces lives only during the call, so the text views are copied out of it
        // one by one.
        Seen seen{{}, offset};
        for (const brastel::Piece& piece : pieces)
            seen.pieces.push_back(piece.Text());
        fragments.push_back(seen);
    }

    std::vector<Seen> fragments;
};

} // namespace

// The observer gets the emitter's own pieces (a piece from a string still points into it) and
// the offset where the fragment landed, which later fragments never move.
void TestCodeBuffer::observerSeesPiecesWhereTheyLand()
{
    const std::string field = "ADMIN_KICK";
    FragmentLog log;
    CodeBuffer buffer;
    // The buffer is given a pointer to the log. The log is declared first, so it is destroyed
    // after the buffer.
    buffer.SetObserver(&log);
    buffer.AppendFragment("#include amxmodx");
    buffer.AppendFragment(CRLF);
    buffer.AppendFragment({CRLF, "if(get_user_flags(id) & ", field, ")"});
    buffer.AppendFragment("");  // adds nothing, so nothing is seen
    buffer.AppendFragment({CRLF, "}"});
    // A null observer ends the reporting. The next fragment still goes into the text, but the log
    // stays at four.
    buffer.SetObserver(nullptr);
    buffer.AppendFragment({CRLF, "unseen"});

    QCOMPARE(log.fragments.size(), std::size_t(4));
    QCOMPARE(log.fragments[2].pieces.size(), std::size_t(4));
    // Comparing addresses, not characters: a copy with equal text would fail. This is what lets an
    // observer tell which string a piece came from.
    QVERIFY(log.fragments[2].pieces[2].data() == field.data());
    const std::string& text = buffer.Text();
    QCOMPARE(QByteArray::fromStdString(text),
             QByteArray("#include amxmodx\r\nif(get_user_flags(id) & ADMIN_KICK)\r\n}\r\nunseen\r\n"));
    for (const FragmentLog::Seen& seen : log.fragments) {
        std::string joined;
        for (std::string_view piece : seen.pieces)
            joined += piece;
        // The pieces are looked up in the finished text. The lone CR LF is still found at 16
        // because the fragment that was put there next begins with a CR LF itself.
        QCOMPARE(QByteArray::fromStdString(text.substr(seen.offset, joined.size())), QByteArray::fromStdString(joined));
    }
    QCOMPARE(log.fragments[1].offset, std::size_t(16));  // the CR LF at the end
    QCOMPARE(log.fragments[2].offset, std::size_t(16));  // before that CR LF
}

void TestCodeBuffer::formatTextWritesEveryPercentTwice_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("no percent: as typed") << QByteArray("say /rules") << QByteArray("say /rules");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("one percent") << QByteArray("say 100% sure") << QByteArray("say 100%% sure");
    // Each "%" is doubled on its own, and a pair gets no special reading: three signs become six.
    QTest::newRow("at both ends and doubled already") << QByteArray("%s%%") << QByteArray("%%s%%%%");
    // The caret does not protect the sign after it; it is copied and the "%" is still doubled.
    QTest::newRow("escaped percent") << QByteArray("^%") << QByteArray("^%%");
    QTest::newRow("Cyrillic around it") << QByteArray("Скидка 50% на всё") << QByteArray("Скидка 50%% на всё");
}

// A text for a formatting native: only its own "%" are doubled, the emitter's pieces stay.
void TestCodeBuffer::formatTextWritesEveryPercentTwice()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, written);
    // The format text points into this string, as the observer test checks by address, so the
    // string has to stay alive while it is used.
    const std::string text = field.toStdString();
    CodeBuffer buffer;
    buffer.AppendFragment(CRLF);
    // The "%" that ends the emitter's own literal stays single even though it stands right before
    // the field.
    buffer.AppendFragment({CRLF, "client_cmd(id, \"%", brastel::FormatText(text), "\" )"});
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), "\r\nclient_cmd(id, \"%" + written + "\" )\r\n");
    // The size can be asked for without writing anything and already includes the added signs.
    QCOMPARE(brastel::FormatText(text).WrittenSize(), std::size_t(written.size()));
}

// The observer gets the field's own text and finds each piece where its written bytes lie.
void TestCodeBuffer::observerSeesFormatTextAtItsWrittenSize()
{
    const std::string field = "50% off, 100%";
    FragmentLog log;
    CodeBuffer buffer;
    buffer.SetObserver(&log);
    buffer.AppendFragment({"show_hudmessage(id, \"", brastel::FormatText(field), "\")"});
    buffer.AppendFragment({CRLF, "}"});
    QCOMPARE(log.fragments.size(), std::size_t(2));
    // The piece shows the field as typed, with single signs, although the buffer holds them
    // doubled.
    QVERIFY(log.fragments[0].pieces[1].data() == field.data());
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), QByteArray("show_hudmessage(id, \"50%% off, 100%%\")\r\n}"));
    // The field starts after the 21 bytes of the first piece. From there WrittenSize gives 13 + 2
    // = 15 bytes, where the field's own length would stop two bytes short.
    const std::size_t fieldAt = log.fragments[0].offset + log.fragments[0].pieces[0].size();
    QCOMPARE(QByteArray::fromStdString(buffer.Text().substr(fieldAt, brastel::FormatText(field).WrittenSize())),
             QByteArray("50%% off, 100%%"));
    QCOMPARE(log.fragments[1].offset, std::size_t(38));  // the 38 bytes written, not the 36 given
}

// The worked example's fragments, a format text and absent and empty pieces: a measuring buffer
// counts exactly the bytes a writing one ends up with, keeps no text and shows nothing.
void TestCodeBuffer::measuringBufferCountsTheBytesWritten()
{
    const std::string field = "say 100% sure, %s";
    // One set of calls serves both buffers, so the two sizes can differ only through the way they
    // count.
    const auto appendFragments = [&](CodeBuffer& buffer) {
        buffer.AppendFragment("a");
        buffer.AppendFragment(CRLF);
        buffer.AppendFragment({CRLF, "b"});
        buffer.AppendFragment(CRLF);
        // A null piece in the middle adds nothing, and the format text counts with its two signs
        // doubled.
        buffer.AppendFragment({CRLF, nullptr, "client_cmd(id, \"", brastel::FormatText(field), "\" )"});
        buffer.AppendFragment({"", nullptr});
        buffer.AppendFragment({"d", CRLF});
        buffer.AppendFragment("e");
    };
    CodeBuffer written;
    appendFragments(written);
    FragmentLog log;
    CodeBuffer measuring = CodeBuffer::Measuring();
    // The observer is attached only to show that measuring reports no fragments.
    measuring.SetObserver(&log);
    appendFragments(measuring);
    QCOMPARE(written.Size(), written.Text().size());
    // The place where a fragment lands does not change the total, so adding up written sizes is
    // enough to match the real text.
    QCOMPARE(measuring.Size(), written.Text().size());
    QVERIFY(measuring.Text().empty());
    QVERIFY(log.fragments.empty());

    // The count must go back to zero, or the next size would include the fragments from before.
    measuring.Clear();
    QCOMPARE(measuring.Size(), std::size_t(0));
    measuring.AppendFragment(brastel::FormatText(field));
    // The field holds two "%", so it measures 17 + 2 = 19 bytes.
    QCOMPARE(measuring.Size(), field.size() + 2);
}

void TestCodeBuffer::takeTextHandsOverTheText()
{
    CodeBuffer buffer;
    // Reserving room must not change the text: the result below has only the fragment's own bytes.
    buffer.Reserve(64);
    buffer.AppendFragment({"x", CRLF});
    QCOMPARE(QByteArray::fromStdString(buffer.TakeText()), QByteArray("x\r\n"));
    QVERIFY(buffer.Text().empty());
    // After the text is handed over the buffer starts anew: no old CR LF is left for "y" to go
    // before.
    buffer.AppendFragment("y");
    QCOMPARE(QByteArray::fromStdString(buffer.Text()), QByteArray("y"));
}

// No application object is created: the tests need only strings and buffers.
QTEST_APPLESS_MAIN(TestCodeBuffer)
#include "tst_codebuffer.moc"
