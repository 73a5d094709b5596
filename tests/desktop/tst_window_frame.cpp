// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodeBuffer.h"
#include "qt/files/FileError.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/PawnHighlighter.h"

#include "WindowTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

using namespace brastel;

// The pieces shared by every window: the labelled edit, the failure report, the code text
// area and its highlighting.
class TestWindowFrame : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the private slots through the meta-object and runs them as tests in
    // declaration order. A new test has to be declared in this section, or it compiles but does
    // not run.
    void labeledEditCaptionHidesWithIt();
    void digitsOnlyEditRefusesOtherKeys();

    void failingHandlerIsReportedAndTheProgramGoesOn();
    // A slot whose name ends in _data is not a test itself. Qt Test calls it before the test of
    // the same name, then runs that test once per row, so the two names must stay in step.
    void failureDescriptions_data();
    void failureDescriptions();

    void memoReadsBackTheBufferText_data();
    void memoReadsBackTheBufferText();
    void memoKeepsHandEdits();
    void memoLineBreakKeysGiveCrLf_data();
    void memoLineBreakKeysGiveCrLf();
    void memoTypedSeparatorsGiveCrLf();
    void memoPastesPlainTextWithCrLf_data();
    void memoPastesPlainTextWithCrLf();
    void memoTabTypesAndCtrlTabLeaves_data();
    void memoTabTypesAndCtrlTabLeaves();

    void highlightingMarksPawnSyntax_data();
    void highlightingMarksPawnSyntax();
    void highlightingNeverChangesTheText();
};

// Checks that caption and input field behave as one control: hiding or showing the outer widget
// must take both along and leave the text as it was.
void TestWindowFrame::labeledEditCaptionHidesWithIt()
{
    // Declared before the edit so that it is destroyed after it. The edit then detaches itself
    // from its parent, which would otherwise delete a stack object.
    QWidget window;
    LabeledEdit edit(&window);
    edit.setCaption(QStringLiteral("Пункт 1"));
    edit.setText(QStringLiteral("Оружие"));
    edit.setGeometry(8, 8, 120, 37);
    // A child counts as visible only once its window is shown, so the checks below would fail
    // without this.
    window.show();

    QVERIFY(edit.label()->isVisible());
    QCOMPARE(edit.label()->text(), QStringLiteral("Пункт 1"));
    QVERIFY(edit.label()->geometry().bottom() < edit.edit()->geometry().top());
    // Of the 37 pixels given to the whole control, the inner edit takes exactly EditHeight; the
    // caption has to fit above it.
    QCOMPARE(edit.edit()->height(), LabeledEdit::EditHeight);

    edit.hide();
    QVERIFY(!edit.label()->isVisible());
    QVERIFY(!edit.edit()->isVisible());
    edit.show();
    QVERIFY(edit.label()->isVisible());
    QCOMPARE(edit.text(), QStringLiteral("Оружие"));
}

void TestWindowFrame::digitsOnlyEditRefusesOtherKeys()
{
    LabeledEdit edit;
    edit.setDigitsOnly(true);
    edit.setText(QString());
    // Typed as real key presses, because the filter is about typing. From "1a0-0 x" only the
    // digits 1, 0 and 0 get through; the letters, the minus and the space are dropped.
    QTest::keyClicks(edit.edit(), QStringLiteral("1a0-0 x"));
    QCOMPARE(edit.text(), QStringLiteral("100"));

    edit.setDigitsOnly(false);
    // The restriction must be reversible: the same letter refused above is now appended to the
    // "100" already there.
    QTest::keyClicks(edit.edit(), QStringLiteral("x"));
    QCOMPARE(edit.text(), QStringLiteral("100x"));
}

void TestWindowFrame::failingHandlerIsReportedAndTheProgramGoesOn()
{
    // Created ahead of the click, so that its list holds the boxes this test causes and the counts
    // below start from zero.
    MessageBoxRecorder recorder;
    QWidget window;
    QPushButton button(&window);
    int reached = 0;
    // The handler counts its runs through a reference, so a count of 1 after the first click shows
    // both that it ran and that it stopped at the throw.
    ConnectHandler(&button, &QPushButton::clicked, &window, [&reached] {
        ++reached;
        throw std::runtime_error("disk on fire");
        ++reached; // never reached: the handler ends at the failure
    });

    // click() emits the signal directly, so the handler has run, failed and been reported by the
    // time it returns.
    button.click();
    QCOMPARE(reached, 1);
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(recorder.boxes[0].title, QStringLiteral("Brastel"));
    QCOMPARE(recorder.boxes[0].text, QStringLiteral("disk on fire"));
    QCOMPARE(recorder.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // The event loop still runs and the same handler can run (and fail) again.
    bool timerFired = false;
    // A zero timer fires only when the event loop gets a turn. QTRY_VERIFY runs the loop while it
    // waits, so the flag proves that events are still delivered after the failure.
    QTimer::singleShot(0, &window, [&timerFired] { timerFired = true; });
    QTRY_VERIFY(timerFired);
    button.click();
    QCOMPARE(reached, 2);
    QCOMPARE(recorder.boxes.size(), 2);
}

// The kind column selects what the test throws: 0 the program's Error, 1 a std::runtime_error, 2 a
// plain int. For the first two the description is also the text thrown; for the int it is only the
// expected report.
void TestWindowFrame::failureDescriptions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("description");
    QTest::newRow("the program's Error keeps its text")
        << 0 << QStringLiteral("Cannot create file \"/нет/x.sma\". No such file or directory");
    QTest::newRow("standard failure, UTF-8 text") << 1 << QStringLiteral("Ошибка");
    QTest::newRow("anything else") << 2 << QStringLiteral("Unknown failure");
}

void TestWindowFrame::failureDescriptions()
{
    QFETCH(int, kind);
    QFETCH(QString, description);
    MessageBoxRecorder recorder;
    // Calls the wrapper directly, without a signal or widget, so only the translation from
    // exception to message is tested.
    RunHandler(nullptr, [kind, &description] {
        if (kind == 0)
            throw Error(ErrorKind::File, description);
        // toStdString() gives UTF-8, so the Cyrillic row passes only if the report decodes what()
        // as UTF-8.
        if (kind == 1)
            throw std::runtime_error(description.toStdString());
        // An int carries no message, which forces the fixed fallback text.
        throw 42;
    });
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes[0].text, description);
}

void TestWindowFrame::memoReadsBackTheBufferText_data()
{
    QTest::addColumn<QByteArray>("text");
    // Has an empty line in the middle and a break at the end; neither may be dropped or doubled on
    // the way back.
    QTest::newRow("worked example") << QByteArray("a\r\nb\r\n\r\ncd\r\ne\r\n");
    QTest::newRow("initial line of the menu window")
        << QByteArray("//Тут будет код Вашего плагина, если используйте русский язык не забудте "
                      "перевести его в кодировку UTF-8\r\n");
    QTest::newRow("plugin-like text with blanks at line ends")
        << QByteArray("#include amxmodx\r\nRegisterHam(Ham_Use, \"func_button\", \"key\") \r\n"
                      "menu_additem(menu, \"\\r\\wПункт 1\", \"1\", 0)\r\n\r\n}\r\n");
    // Guards against a break being added at the end: text that stops in the middle of a line must
    // come back that way.
    QTest::newRow("no final line break") << QByteArray("a\r\nb");
    // Qt treats a null QByteArray as equal to an empty one, so either result from the memo passes.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only line breaks") << QByteArray("\r\n\r\n");
    // The bytes c2 a0 are U+00A0 in UTF-8. QTextDocument::toPlainText() turns that character into
    // an ordinary space, so a read-back built on it alone would fail this row.
    QTest::newRow("tabs and non-breaking space") << QByteArray("\tnew x\xc2\xa0= 1;\r\n");
}

void TestWindowFrame::memoReadsBackTheBufferText()
{
    QFETCH(QByteArray, text);
    CodeBuffer buffer;
    buffer.SetText(text.toStdString());
    CodeMemo memo;
    memo.ShowBuffer(buffer);
    // Compared as UTF-8 bytes, so the whole round trip from buffer to widget and back must be
    // exact, line ends included.
    QCOMPARE(memo.BufferText().toUtf8(), text);
}

void TestWindowFrame::memoKeepsHandEdits()
{
    CodeMemo memo;
    memo.SetBufferText(QStringLiteral("a\r\nb\r\n"));
    // Setting the text leaves the caret at the start. The final CR LF opens an empty third line,
    // and moving to the end puts the typing there.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, QStringLiteral("c"));
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, QStringLiteral("d"));
    QCOMPARE(memo.BufferText(), QStringLiteral("a\r\nb\r\nc\r\nd"));
    QCOMPARE(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Wrapping to the widget's width affects display only: a long line shown on two rows is still
    // one block and gains no line break.
    QCOMPARE(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

void TestWindowFrame::memoLineBreakKeysGiveCrLf_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const int keypad = int(Qt::KeypadModifier);
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    // By default Qt's text widgets answer Shift+Enter with a line separator, which stays inside
    // the current block. This row needs the memo to start a real new line instead.
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad;
    QTest::newRow("keypad Shift+Enter") << int(Qt::Key_Enter) << (keypad | int(Qt::ShiftModifier));
    QTest::newRow("keypad Ctrl+Enter") << int(Qt::Key_Enter) << (keypad | int(Qt::ControlModifier));
}

// Every way of pressing Enter starts a new line, which reads back as CR LF and nothing else.
void TestWindowFrame::memoLineBreakKeysGiveCrLf()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    CodeMemo memo;
    memo.SetBufferText(QStringLiteral("Код\r\n"));
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, QStringLiteral("a"));
    QTest::keyClick(&memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClicks(&memo, QStringLiteral("b"));
    QTest::keyClick(&memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The leading bytes are "Код" in UTF-8. One break comes from the initial text and two from the
    // key presses.
    QCOMPARE(memo.BufferText().toUtf8(), QByteArray("\xd0\x9a\xd0\xbe\xd0\xb4\r\na\r\nb\r\n"));
    // Three breaks separate four blocks, the last one empty. The count catches a break that reads
    // back as CR LF but sits inside a block.
    QCOMPARE(memo.document()->blockCount(), 4);
}

// A keyboard layout or an input method that types a line or paragraph separator starts a new
// line too.
void TestWindowFrame::memoTypedSeparatorsGiveCrLf()
{
    CodeMemo memo;
    memo.SetBufferText(QString());
    QTest::keyClicks(&memo, QStringLiteral("a"));
    // Key_unknown says nothing about a line break, so the memo has to recognise the separator from
    // the event's text.
    QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, QString(QChar::LineSeparator), Qt::NoModifier);
    QTest::keyClicks(&memo, QStringLiteral("b"));
    QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, QString(QChar::ParagraphSeparator),
                        Qt::NoModifier);
    // Text committed by an input method arrives in its own kind of event, not as key presses, so
    // it needs a check apart from the two above. One commit here holds both separators.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("c\u2028d\u2029e"));
    QCoreApplication::sendEvent(&memo, &composed);
    QCOMPARE(memo.BufferText(), QStringLiteral("a\r\nb\r\nc\r\nd\r\ne"));
}

void TestWindowFrame::memoPastesPlainTextWithCrLf_data()
{
    QTest::addColumn<QString>("format"); // the clipboard's first format, besides plain text
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("Unicode separators")
        << QString() << QStringLiteral("one\u2028two\u2029three") << QStringLiteral("one\r\ntwo\r\nthree");
    // A CR LF pair must count as one break: the three breaks in "a\rb\nc\r\nd" give four lines,
    // not five.
    QTest::newRow("CR, LF and CR LF")
        << QString() << QStringLiteral("a\rb\nc\r\nd") << QStringLiteral("a\r\nb\r\nc\r\nd");
    // A Markdown hard line break would otherwise come in as a line separator.
    QTest::newRow("Markdown source") << QStringLiteral("text/markdown") << QStringLiteral("new x  \n**y**")
                                     << QStringLiteral("new x  \r\n**y**");
}

// A paste inserts the clipboard's plain text, each line break of it a CR LF.
void TestWindowFrame::memoPastesPlainTextWithCrLf()
{
    QFETCH(QString, format);
    QFETCH(QString, pasted);
    QFETCH(QString, readBack);
    auto* data = new QMimeData;
    // Added before the plain text because QMimeData lists its formats in the order they were set,
    // and this one has to come first. Rows with an empty format offer plain text alone.
    if (!format.isEmpty())
        data->setData(format, pasted.toUtf8());
    data->setText(pasted);
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);

    CodeMemo memo;
    memo.SetBufferText(QStringLiteral("x"));
    memo.moveCursor(QTextCursor::End);
    memo.paste();
    // The first pasted line joins the "x" in front of the caret, as in "xone" for the first row; a
    // paste adds no break of its own before or after.
    QCOMPARE(memo.BufferText(), QStringLiteral("x") + readBack);
}

void TestWindowFrame::memoTabTypesAndCtrlTabLeaves_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focused"); // the control that has the focus afterwards
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Tab types a tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << "Memo1";
    QTest::newRow("Ctrl+Tab: next") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "after";
    QTest::newRow("Ctrl+Shift+Tab: previous") << int(Qt::Key_Tab) << ctrlShift << "before";
    // What X11 sends for Ctrl+Shift+Tab.
    QTest::newRow("Ctrl+Shift+Backtab: previous") << int(Qt::Key_Backtab) << ctrlShift << "before";
}

// Tab in the code area types a tab, as in any code editor; Ctrl+Tab and Ctrl+Shift+Tab leave
// it in either direction and are no hand edit. The tool tip says so.
void TestWindowFrame::memoTabTypesAndCtrlTabLeaves()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focused);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Qt's default tab order follows the order of creation, so before, memo and after must be
    // created in this sequence for next and previous to mean what the rows expect.
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    before->setObjectName(QStringLiteral("before"));
    auto* memo = new CodeMemo(&window);
    memo->setObjectName(QStringLiteral("Memo1"));
    auto* after = new QPushButton(QStringLiteral("after"), &window);
    after->setObjectName(QStringLiteral("after"));
    for (QWidget* control :
         {static_cast<QWidget*>(before), static_cast<QWidget*>(memo), static_cast<QWidget*>(after)})
        layout->addWidget(control);
    memo->SetBufferText(QStringLiteral("new x\r\n"));
    window.show();
    window.activateWindow();
    // Keyboard focus exists only in the active window. Without this wait focusWidget() could still
    // be null when the test compares it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    memo->setFocus();
    QCOMPARE(QApplication::focusWidget(), memo);

    QTest::keyClick(memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    // Only the row that keeps the focus in the memo expects a change, so the expected text and
    // edit flag both follow from the focus column.
    const bool typed = focused == QStringLiteral("Memo1");
    // The caret is still at the start of the text, so the typed tab lands before "new x".
    QCOMPARE(memo->BufferText(), typed ? QStringLiteral("\tnew x\r\n") : QStringLiteral("new x\r\n"));
    // The false rows also show that SetBufferText does not count as a hand edit.
    QCOMPARE(memo->HasHandEdits(), typed);
    for (const QString& keys : {QStringLiteral("Ctrl+Tab"), QStringLiteral("Ctrl+Shift+Tab")})
        QVERIFY2(memo->toolTip().contains(keys), qPrintable(memo->toolTip()));
}

namespace {

// The format the highlighter gave the character at position in the memo's first block.
QTextCharFormat FormatAt(const CodeMemo& memo, int position)
{
    const QTextBlock block = memo.document()->firstBlock();
    // Highlighting is kept as extra formats in the block's layout, apart from the document's own
    // character formats, so it has to be looked up here.
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        // The range is half-open: start 4 with length 3 covers positions 4, 5 and 6.
        if (position >= range.start && position < range.start + range.length)
            return range.format;
    }
    return {};
}

} // namespace

// Positions count from 0 and mostly point inside a token rather than at its edge. In
// "set_user_health(id, 255)" position 21 is the middle digit.
void TestWindowFrame::highlightingMarksPawnSyntax_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("kind"); // -1: no highlighting

    using Kind = PawnHighlighter::Kind;
    QTest::newRow("preprocessor line") << "#include <fun>" << 10 << int(Kind::Preprocessor);
    QTest::newRow("keyword") << "public plugin_init()" << 2 << int(Kind::Keyword);
    QTest::newRow("tag keyword before colon") << "new bool:Activated;" << 5 << int(Kind::Keyword);
    QTest::newRow("plain identifier") << "public plugin_init()" << 9 << -1;
    QTest::newRow("number") << "set_user_health(id, 255)" << 21 << int(Kind::Number);
    QTest::newRow("string") << "register_clcmd(\"say /menu\", \"x\")" << 18 << int(Kind::String);
    // Position 18 is the r of \r. The code must win over the string around it, while the same two
    // characters outside quotes, in the next row, get no format.
    QTest::newRow("colour code in a string")
        << "menu_additem(m, \"\\rПункт\")" << 18 << int(Kind::ColourCode);
    QTest::newRow("backslash code outside a string") << "x = \\r" << 5 << -1;
    // The caret keeps the quote at position 3 from closing the string, so the b at position 4
    // still belongs to it.
    QTest::newRow("caret escapes a quote") << "\"a^\"b\" new" << 4 << int(Kind::String);
    QTest::newRow("line comment") << "x = 1 // new" << 10 << int(Kind::Comment);
    QTest::newRow("string in a comment is comment") << "// \"\\r\"" << 4 << int(Kind::Comment);
    QTest::newRow("block comment") << "/* new */ new" << 4 << int(Kind::Comment);
    // Pairs with the row above: the same word is comment at position 4 and keyword at position 11,
    // so the comment must end exactly at its closing mark.
    QTest::newRow("after block comment") << "/* new */ new" << 11 << int(Kind::Keyword);
}

void TestWindowFrame::highlightingMarksPawnSyntax()
{
    QFETCH(QString, line);
    QFETCH(int, position);
    QFETCH(int, kind);
    CodeMemo memo;
    memo.SetBufferText(line);
    // Read straight after the text is set, with no event loop in between, so highlighting must be
    // complete when SetBufferText returns.
    const QTextCharFormat format = FormatAt(memo, position);
    if (kind < 0)
        QCOMPARE(format, QTextCharFormat());
    else
        QCOMPARE(format, PawnHighlighter::FormatOf(PawnHighlighter::Kind(kind)));
}

void TestWindowFrame::highlightingNeverChangesTheText()
{
    // Mixes a comment over three lines, an unpaired quote inside it, colour codes, an escaped
    // quote and a directive, so many rules meet in one text.
    const QString text = QStringLiteral("/* open\r\nstill \"comment\r\n*/ new x = \"\\y\\w^\"\" // end\r\n"
                                        "#define A 1\r\n");
    CodeMemo memo;
    memo.SetBufferText(text);
    QCOMPARE(memo.BufferText(), text);

    // A block comment carries over to the next line.
    const QTextBlock second = memo.document()->findBlockByNumber(1);
    // A failed QVERIFY leaves the test at once, so first() below is not called on an empty list.
    QVERIFY(!second.layout()->formats().isEmpty());
    QCOMPARE(second.layout()->formats().first().format,
             PawnHighlighter::FormatOf(PawnHighlighter::Kind::Comment));
}

// Supplies main(), which creates the application object the widgets need before it runs the tests.
// The moc file is included because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestWindowFrame)
#include "tst_window_frame.moc"
