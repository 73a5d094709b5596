// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/Unit3.h"
#include "modes/Unit5.h"
#include "modes/Unit6.h"
#include "qt/files/PluginFile.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/SaveAsSma.h"
#include "vip/Unit4.h"

#include "FileSizeLimit.h"
#include "WindowTestSupport.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using namespace brastel;

// Saving a plugin, with the save dialog and the message boxes answered by the test.
class TestSaveAsSma : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the tests, while init and cleanup run around each test and each
    // data row.
    void initTestCase();
    void init();
    void cleanup();

    void suffixIsAddedOnlyWhenMissing_data();
    void suffixIsAddedOnlyWhenMissing();
    void writesTheTextInTheCodePage();
    void replacingAsksAboutTheFileReallyWritten_data();
    void replacingAsksAboutTheFileReallyWritten();
    void cancelDoesNothing();
    void dialogOpensWithTheLastPathOfItsWindow();
    void unwritableFileThrowsTheCreateFailure();
    void replacedCharactersAreWrittenAndWarnedAbout();

    void saveButtonWritesTheTextBeforeAnyCreate_data();
    void saveButtonWritesTheTextBeforeAnyCreate();
    void saveButtonWritesHandEdits();
    void handTypedLineBreaksAreSavedAsCrLf();
    void failedSaveShowsTheBoxAndTheWindowGoesOn();
    void fullDiskKeepsTheOldFileAndSaysWhy();

    void savedFileNote_data();
    void savedFileNote();
    void stripSaysWhatASaveWrote();

private:
    // Reads a file in the current test's folder. See the body for how a missing file is told from
    // an empty one.
    QByteArray fileBytes(const QString& name) const;
    // Replaced in init, which deletes the previous folder with its contents, so no test sees files
    // from another.
    std::unique_ptr<QTemporaryDir> folder_;
    // Catches boxes that a test does not expect, so that none can block.
    std::unique_ptr<MessageBoxRecorder> unexpectedBoxes_;
};

void TestSaveAsSma::initTestCase()
{
    // Fixes the code page for the whole run. The expected bytes below, such as "\xca\xee\xe4" for
    // "Код", hold for windows-1251 and must not depend on the machine's locale.
    qputenv("BRASTEL_CODEPAGE", "windows-1251");
}

void TestSaveAsSma::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // Answers No, so an unexpected question about replacing a file is declined.
    unexpectedBoxes_ = std::make_unique<MessageBoxRecorder>(QMessageBox::No);
}

void TestSaveAsSma::cleanup()
{
    // Must be zero even after tests that expect boxes. Such a test needs a recorder of its own
    // that is alive when the box appears, and that one has to take the box instead of this one.
    QCOMPARE(unexpectedBoxes_->boxes.size(), 0);
    unexpectedBoxes_.reset();
}

QByteArray TestSaveAsSma::fileBytes(const QString& name) const
{
    QFile file(folder_->filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

void TestSaveAsSma::suffixIsAddedOnlyWhenMissing_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain name") << "plugin"
                                << "plugin.sma";
    QTest::newRow("name with .sma") << "plugin.sma"
                                    << "plugin.sma";
    // The check for the suffix ignores case, and the user's spelling is kept.
    QTest::newRow("suffix in capitals") << "plugin.SMA"
                                        << "plugin.SMA";
    // The suffix is added after a foreign one, not put in its place.
    QTest::newRow("other suffix") << "plugin.txt"
                                  << "plugin.txt.sma";
    // The suffix has to be the whole ending: ".smax" merely begins with ".sma", so it does not
    // count.
    QTest::newRow("sma inside the name") << "plugin.smax"
                                         << "plugin.smax.sma";
    QTest::newRow("Cyrillic name") << "меню"
                                   << "меню.sma";
}

void TestSaveAsSma::suffixIsAddedOnlyWhenMissing()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    // Stands in for the user from here to the end of the test, so it must be created before the
    // save asks for a path.
    SaveDialogAnswer answer(folder_->filePath(chosen));
    MessageBoxRecorder boxes;
    SaveDialog dialog;
    SaveAsSma(nullptr, dialog, QStringLiteral("x\r\n"));

    // Compares the full list of files, so a stray second file under the name without the suffix
    // would fail the test too.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(fileBytes(written), QByteArray("x\r\n"));
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(answer.requests.size(), 1);
    QCOMPARE(answer.requests[0].filter, QStringLiteral("SmallScripts (*.sma)"));
}

void TestSaveAsSma::writesTheTextInTheCodePage()
{
    SaveDialogAnswer answer(folder_->filePath("plugin"));
    SaveDialog dialog;
    SaveAsSma(nullptr, dialog, QStringLiteral("Код\r\nx"));
    // One byte per Cyrillic letter, no byte-order mark, nothing added at the end.
    QCOMPARE(fileBytes("plugin.sma"), QByteArray("\xca\xee\xe4\r\nx"));

    // The file exists by now, so the second save asks about replacing it and needs a Yes.
    MessageBoxRecorder replace{QMessageBox::Yes};
    // An empty text is a valid save: it leaves a file of zero bytes rather than keeping the old
    // content or removing the file.
    SaveAsSma(nullptr, dialog, QString());
    QCOMPARE(fileBytes("plugin.sma"), QByteArray());
}

void TestSaveAsSma::replacingAsksAboutTheFileReallyWritten_data()
{
    // The button is carried as an int through the table and cast back where the recorder is built.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("yes replaces") << int(QMessageBox::Yes) << QByteArray("new");
    QTest::newRow("no keeps the file") << int(QMessageBox::No) << QByteArray("old");
}

void TestSaveAsSma::replacingAsksAboutTheFileReallyWritten()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, content);
    QFile existing(folder_->filePath("plugin.sma"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    // A file named like the chosen path without the suffix is not the one written.
    QFile decoy(folder_->filePath("plugin"));
    QVERIFY(decoy.open(QIODevice::WriteOnly));
    decoy.close();

    SaveDialogAnswer dialogAnswer(folder_->filePath("plugin"));
    MessageBoxRecorder boxes{QMessageBox::StandardButton(answer)};
    SaveDialog dialog;
    SaveAsSma(nullptr, dialog, QStringLiteral("new"));

    // One box, not two: the decoy must not cause a question of its own, because the test for an
    // existing file has to look at the name with the suffix.
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Warning);
    QVERIFY2(boxes.boxes[0].text.contains(QStringLiteral("plugin.sma")), qPrintable(boxes.boxes[0].text));
    QCOMPARE(boxes.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(fileBytes("plugin.sma"), content);
    // The decoy is still there and still empty, so the save did not touch the path as it was
    // chosen.
    QCOMPARE(fileBytes("plugin"), QByteArray());
}

void TestSaveAsSma::cancelDoesNothing()
{
    SaveDialogAnswer answer(std::nullopt);
    MessageBoxRecorder boxes;
    // Starts with a path already remembered, so that the last check can tell "kept" from "never
    // set".
    SaveDialog dialog{QStringLiteral("/earlier/choice")};
    SaveAsSma(nullptr, dialog, QStringLiteral("text"));

    QVERIFY(QDir(folder_->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(dialog.lastPath, QStringLiteral("/earlier/choice"));
}

void TestSaveAsSma::dialogOpensWithTheLastPathOfItsWindow()
{
    SaveDialogAnswer answer(folder_->filePath("first"));
    // Needed for the third save. It goes to second.sma, which the second save has already written,
    // and so asks about replacing it.
    MessageBoxRecorder replace{QMessageBox::Yes};
    SaveDialog menuDialog;
    SaveDialog vipDialog;
    SaveAsSma(nullptr, menuDialog, QStringLiteral("a"));
    answer.AnswerWith(folder_->filePath("second.sma"));
    SaveAsSma(nullptr, menuDialog, QStringLiteral("b"));
    SaveAsSma(nullptr, vipDialog, QStringLiteral("c"));

    QCOMPARE(answer.requests.size(), 3);
    QCOMPARE(answer.requests[0].startPath, QString());
    // The path is remembered as the user chose it: "first", although the file written is
    // first.sma.
    QCOMPARE(answer.requests[1].startPath, folder_->filePath("first"));
    // The memory lives in the SaveDialog object, so the saves made through menuDialog do not show
    // up here.
    QCOMPARE(answer.requests[2].startPath, QString());
    QCOMPARE(menuDialog.lastPath, folder_->filePath("second.sma"));
}

void TestSaveAsSma::unwritableFileThrowsTheCreateFailure()
{
    const QString chosen = folder_->filePath("missing-folder/plugin");
    SaveDialogAnswer answer(chosen);
    SaveDialog dialog;
    try {
        // Called directly, a failed save throws and leaves the message to its caller. The test of
        // the VIP window below covers the box that the user gets.
        SaveAsSma(nullptr, dialog, QStringLiteral("text"));
        QFAIL("saving into a missing folder succeeded");
    } catch (const Error& error) {
        QCOMPARE(error.Kind(), ErrorKind::File);
        const QString expectedStart =
            QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(chosen + ".sma"));
        QVERIFY2(ErrorMessage(error).startsWith(expectedStart), qPrintable(ErrorMessage(error)));
        // The system's reason follows the fixed part and differs between platforms, so the test
        // asks just that there is one.
        QVERIFY(ErrorMessage(error).size() > expectedStart.size());
    }
}

void TestSaveAsSma::replacedCharactersAreWrittenAndWarnedAbout()
{
    SaveDialogAnswer answer(folder_->filePath("plugin"));
    MessageBoxRecorder boxes;
    SaveDialog dialog;
    SaveAsSma(nullptr, dialog, QStringLiteral("a\u65e5\u672c\U0001F600b"));

    QCOMPARE(fileBytes("plugin.sma"), QByteArray("a???b"));
    // The warning does not stop the save: the file has been written and the box reports what was
    // lost.
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Brastel"));
    QVERIFY2(boxes.boxes[0].text.contains(QStringLiteral(": 3.")), qPrintable(boxes.boxes[0].text));
    QVERIFY2(boxes.boxes[0].text.contains(QStringLiteral("windows-1251")), qPrintable(boxes.boxes[0].text));
}

namespace {

// Names other than the first three give the JailBreak window, so a new window needs its own branch
// here and, if its save button differs, in SaveButtonOf.
std::unique_ptr<GeneratorWindow> MakeWindow(const QString& name)
{
    if (name == "Form3")
        return std::make_unique<TForm3>();
    if (name == "Form4")
        return std::make_unique<TForm4>();
    if (name == "Form5")
        return std::make_unique<TForm5>();
    return std::make_unique<TForm6>();
}

// The menu window saves with Button4; the others share Button2.
const char* SaveButtonOf(const QString& name)
{
    if (name == "Form3")
        return "Button4";
    return "Button2";
}

} // namespace

void TestSaveAsSma::saveButtonWritesTheTextBeforeAnyCreate_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("initialLine");
    QTest::newRow("menu") << "Form3"
                          << "//Тут будет код Вашего плагина, если используйте русский язык не "
                             "забудте перевести его в кодировку UTF-8";
    QTest::newRow("VIP menu") << "Form4"
                              << "Код";
    QTest::newRow("DeathRun") << "Form5"
                              << "Код плагина";
    QTest::newRow("JailBreak") << "Form6"
                               << "Код";
}

void TestSaveAsSma::saveButtonWritesTheTextBeforeAnyCreate()
{
    QFETCH(QString, window);
    QFETCH(QString, initialLine);
    const std::unique_ptr<GeneratorWindow> form = MakeWindow(window);
    SaveDialogAnswer answer(folder_->filePath("plugin"));
    MessageBoxRecorder boxes;

    Child<QPushButton>(form.get(), SaveButtonOf(window))->click();
    QVERIFY(boxes.boxes.isEmpty());
    // The untouched memo already ends its line with CR LF, which is why the pair is added to the
    // expected text.
    QCOMPARE(fileBytes("plugin.sma"), EncodeInCodePage(initialLine + "\r\n", "windows-1251").bytes);
    QCOMPARE(answer.requests.size(), 1);
    // The dialog must belong to the window whose button was pressed.
    QCOMPARE(answer.requests[0].parent, form.get());
}

void TestSaveAsSma::saveButtonWritesHandEdits()
{
    TForm6 form;
    auto* memo = Child<CodeMemo>(&form, "Memo1");
    // The end of the text is the empty line after "Код", so the typed words form a second line.
    // Nothing is added after them on saving, not even a line break.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("new x"));
    SaveDialogAnswer answer(folder_->filePath("plugin"));
    Child<QPushButton>(&form, "Button2")->click();
    QCOMPARE(fileBytes("plugin.sma"), QByteArray("\xca\xee\xe4\r\nnew x"));
    // Saving leaves the text as it was.
    QCOMPARE(memo->BufferText(), QStringLiteral("Код\r\nnew x"));
}

// Line breaks made with Shift+Enter, Ctrl+Enter or a paste are written as CR LF, with no "?"
// and no warning about replaced characters.
void TestSaveAsSma::handTypedLineBreaksAreSavedAsCrLf()
{
    TForm4 form;
    auto* memo = Child<CodeMemo>(&form, "Memo1");
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(memo, QStringLiteral("b"));
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    // U+2028 is the Unicode line separator. It does not exist in windows-1251, so it would be
    // written as "?" if it reached the encoder unchanged.
    QGuiApplication::clipboard()->setText(QStringLiteral("c\u2028d"));
    memo->paste();
    SaveDialogAnswer answer(folder_->filePath("plugin"));
    MessageBoxRecorder boxes;
    Child<QPushButton>(&form, "Button2")->click();
    // Each of the three breaks gives one CR LF: after "a" from Shift+Enter, after "b" from
    // Ctrl+Enter and after "c" from the pasted separator.
    QCOMPARE(fileBytes("plugin.sma"), QByteArray("\xca\xee\xe4\r\na\r\nb\r\nc\r\nd"));
    QVERIFY(boxes.boxes.isEmpty());
}

void TestSaveAsSma::failedSaveShowsTheBoxAndTheWindowGoesOn()
{
    TForm4 form;
    const QString chosen = folder_->filePath("missing-folder/vip");
    SaveDialogAnswer answer(chosen);
    MessageBoxRecorder boxes;

    // The click must return normally: the window turns the failure into a box instead of letting
    // the exception escape through the event handling.
    Child<QPushButton>(&form, "Button2")->click();
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(form.SavedNote(), QString());
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Brastel"));
    QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("Cannot create file \"%1\". ")
                                                .arg(QDir::toNativeSeparators(chosen + ".sma"))),
             qPrintable(boxes.boxes[0].text));

    // The window still works: it generates, and a save to a good place succeeds.
    Child<QPushButton>(&form, "Button1")->click();
    answer.AnswerWith(folder_->filePath("vip"));
    Child<QPushButton>(&form, "Button2")->click();
    // Still the one box from the failed save, so neither generating nor the second save raised
    // another.
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(fileBytes("vip.sma"),
             EncodeInCodePage(Child<CodeMemo>(&form, "Memo1")->BufferText(), "windows-1251").bytes);
}

void TestSaveAsSma::fullDiskKeepsTheOldFileAndSaysWhy()
{
#ifdef Q_OS_UNIX
    TForm3 form;
    // Generates a plugin first, so the text to save is longer than the limit set below.
    Child<QPushButton>(&form, "Button1")->click();
    const QByteArray old = "old plugin\r\n";
    {
        // The block closes the file, so the old content is on disk before the limit applies.
        QFile existing(folder_->filePath("old.sma"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        QCOMPARE(existing.write(old), old.size());
    }
    SaveDialogAnswer answer(folder_->filePath("old"));
    MessageBoxRecorder boxes(QMessageBox::Yes);
    {
        // The limit holds for the whole process, so it is kept to this block. It must be lifted
        // again before the test goes on to anything else that may write a file.
        const FileSizeLimit fullDisk(100); // the plugin is some kilobytes: a write buffer's size
        QVERIFY(fullDisk.active());
        Child<QPushButton>(&form, "Button4")->click();
    }

    QCOMPARE(boxes.boxes.size(), 2); // replace it? yes; then the failure
    QCOMPARE(boxes.boxes[1].icon, QMessageBox::Critical);
    const QString prefix = QStringLiteral("Cannot create file \"%1\". ")
                               .arg(QDir::toNativeSeparators(folder_->filePath("old.sma")));
    QVERIFY2(boxes.boxes[1].text.startsWith(prefix), qPrintable(boxes.boxes[1].text));
    QVERIFY2(boxes.boxes[1].text.size() > prefix.size(), "the system's reason is missing");
    // The old plugin must survive in full, so a save may not empty or overwrite the target before
    // the new text has been written completely.
    QCOMPARE(fileBytes("old.sma"), old);
    // Hidden files are listed as well, so a temporary file left behind by the failed save would be
    // noticed.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{QStringLiteral("old.sma")});
#else
    QSKIP("needs a per-process file size limit to stand in for a full disk");
#endif
}

void TestSaveAsSma::savedFileNote_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("note");
    // Digits in groups of three, a no-break space between them; "байта" after 2 to 4 but not
    // after 12 to 14.
    QTest::newRow("thousands") << "/home/admin/menu.sma"
                               << "UTF-8" << qint64(3412)
                               << QStringLiteral("Сохранено: menu.sma — UTF-8, 3\u00A0412 байт");
    QTest::newRow("empty file") << "x.sma"
                                << "windows-1251" << qint64(0)
                                << QStringLiteral("Сохранено: x.sma — windows-1251, 0 байт");
    QTest::newRow("one") << "x.sma"
                         << "UTF-8" << qint64(1) << QStringLiteral("Сохранено: x.sma — UTF-8, 1 байт");
    QTest::newRow("three digits, two")
        << "x.sma"
        << "UTF-8" << qint64(512) << QStringLiteral("Сохранено: x.sma — UTF-8, 512 байт");
    // 1012 ends in 12, so it takes "байт" although its last digit is 2. The rule looks at the last
    // two digits, not at the whole number.
    QTest::newRow("twelve") << "x.sma"
                            << "UTF-8" << qint64(1012)
                            << QStringLiteral("Сохранено: x.sma — UTF-8, 1\u00A0012 байт");
    // 22 also ends in 2 but lies outside 12 to 14, so it takes "байта".
    QTest::newRow("twenty-two") << "x.sma"
                                << "UTF-8" << qint64(22)
                                << QStringLiteral("Сохранено: x.sma — UTF-8, 22 байта");
    QTest::newRow("millions, three")
        << "меню настроек.json"
        << "UTF-8" << qint64(1234563)
        << QStringLiteral("Сохранено: меню настроек.json — UTF-8, 1\u00A0234\u00A0563 байта");
    // Six digits make two full groups and one space, with none in front of the first group.
    QTest::newRow("six digits") << "x.sma"
                                << "UTF-8" << qint64(100000)
                                << QStringLiteral("Сохранено: x.sma — UTF-8, 100\u00A0000 байт");
}

void TestSaveAsSma::savedFileNote()
{
    QFETCH(QString, fileName);
    QFETCH(QString, codePage);
    QFETCH(qint64, bytes);
    QFETCH(QString, note);
    QCOMPARE(SavedFileNote({fileName, codePage, bytes}), note);
}

// After a save the strip below the form says what was written, until the next save; a
// cancelled or failed save leaves it as it was.
void TestSaveAsSma::stripSaysWhatASaveWrote()
{
    TForm3 form;
    form.show();
    auto* shown = Child<QLabel>(&form, "SaveNote");
    QCOMPARE(form.SavedNote(), QString());
    QCOMPARE(shown->text(), QString());

    Child<QPushButton>(&form, "Button1")->click();
    SaveDialogAnswer answer(folder_->filePath("menu"));
    Child<QPushButton>(&form, "Button4")->click();
    const qint64 size = fileBytes("menu.sma").size();
    // Guards against a nearly empty file, for which the note would prove little.
    QVERIFY(size > 100);
    // Built from the size found on disk, so the strip has to report the bytes really written and
    // not the number of characters.
    const QString note = SavedFileNote({folder_->filePath("menu.sma"), QStringLiteral("windows-1251"), size});
    QVERIFY2(note.startsWith(QStringLiteral("Сохранено: menu.sma — windows-1251, ")), qPrintable(note));
    QCOMPARE(form.SavedNote(), note);
    // The menu window's strip has room for all of it; the full path is in its tool tip.
    QCOMPARE(shown->text(), note);
    QVERIFY(shown->isVisible());
    QVERIFY(shown->toolTip().contains(QDir::toNativeSeparators(folder_->filePath("menu.sma"))));
    const QWidget* summary = Child<QWidget>(&form, "CheckSummary");
    // The note must not cover the check summary.
    QVERIFY(!shown->geometry().intersects(summary->geometry()));

    answer.AnswerWith(std::nullopt);
    Child<QPushButton>(&form, "Button4")->click();
    QCOMPARE(form.SavedNote(), note);
    answer.AnswerWith(folder_->filePath("missing-folder/menu"));
    // Created just before the failing save, so its count of one belongs to that save alone; a box
    // raised by the cancelled one would reach the recorder checked in cleanup.
    MessageBoxRecorder failure;
    Child<QPushButton>(&form, "Button4")->click();
    QCOMPARE(failure.boxes.size(), 1);
    QCOMPARE(form.SavedNote(), note);

    // A narrow window shows as much as fits and keeps the note whole in its tool tip.
    TForm6 narrow;
    narrow.show();
    // A name chosen to be too long for the strip of this window.
    answer.AnswerWith(folder_->filePath(QStringLiteral("очень-длинное-имя-плагина-для-сервера-jailbreak")));
    Child<QPushButton>(&narrow, "Button2")->click();
    auto* narrowNote = Child<QLabel>(&narrow, "SaveNote");
    QVERIFY(narrow.SavedNote().startsWith(QStringLiteral("Сохранено: очень-длинное-имя")));
    QVERIFY(narrowNote->toolTip().startsWith(narrow.SavedNote()));
    // Measured in the label's own font against the room inside its margins, so the text that is
    // shown is not cut off at the edge.
    QVERIFY(narrowNote->fontMetrics().horizontalAdvance(narrowNote->text()) <=
            narrowNote->contentsRect().width());
    // Whatever is shortened, the end of the note with its unit stays visible. Both forms are
    // allowed because the size is not fixed here.
    QVERIFY(narrowNote->text().endsWith(QStringLiteral("байт")) ||
            narrowNote->text().endsWith(QStringLiteral("байта")));
    // Maps the label into the window's coordinates, as its own position is relative to its parent.
    // A long note must not push the label past the window's edge.
    QVERIFY(narrow.rect().contains(QRect(narrowNote->mapTo(&narrow, QPoint(0, 0)), narrowNote->size())));
}

QTEST_MAIN(TestSaveAsSma)
#include "tst_save_as_sma.moc"
