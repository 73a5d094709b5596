// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing the user made is lost without a question: hand edits of the code before Create,
// unsaved plugins when the program closes, changed fields before a settings file is opened.
// Nothing is asked when nothing would be lost.

#include "app/Startup.h"
#include "app/Unit2.h"
#include "core/Messages.h"
#include "menu/Unit3.h"
#include "modes/Unit5.h"
#include "modes/Unit6.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/SettingsFile.h"
#include "vip/Unit4.h"

#include "WindowTestSupport.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace brastel;

namespace {

// Drives the generator windows and the main window by clicking, triggering actions and closing,
// then checks which message boxes came up and what the files hold. Most tests are table-driven: a
// _data function gives the starting state, the answer to the question and the expected result. A
// MessageBoxRecorder answers and records the boxes, and a SaveDialogAnswer or a handler supplies
// the file name, so nothing waits for a person. The recorder made last gets the boxes; one that
// comes up outside a test's own recorder lands in the one from init and fails the test in cleanup.
const QMessageBox::StandardButtons SaveDiscardCancel = QMessageBox::Save | QMessageBox::Discard |
                                                       QMessageBox::Cancel;

// A file that cannot be opened gives a marker text instead of a failure, so "no file was written"
// can be compared like any other content.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// A failed check returns from this helper only; the calling test runs on, already marked as
// failed. The file is closed on return, so the bytes are there for the next reader.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void HandEdit(CodeMemo* memo, const QString& text)
{
    // The text goes in at the cursor, so moving to the end appends it and leaves the generated
    // code whole. Inserting also keeps the undo history, which setting the whole text would clear.
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(text); // as a paste
}

} // namespace

// Qt Test runs the private slots in order of declaration, with init and cleanup around every row
// of a table. A slot named like a test plus _data fills that test's table, so the two names must
// change together.
class TestUnsavedWork : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void createAsksBeforeReplacingUnsavedHandEdits_data();
    void createAsksBeforeReplacingUnsavedHandEdits();
    void undoBringsBackWhatCreateReplaced();
    void closingTheProgramAsksAboutUnsavedPlugins_data();
    void closingTheProgramAsksAboutUnsavedPlugins();
    void openingSettingsAsksAboutChangedFields_data();
    void openingSettingsAsksAboutChangedFields();
    void settingsFilesAboveTheLimitAreRefusedUnread_data();
    void settingsFilesAboveTheLimitAreRefusedUnread();
    void savingAFileAboveTheLimitWarns();

private:
    // Replaced by each init; the folder before it is deleted with its files at that moment, so no
    // row finds what another one saved.
    std::unique_ptr<QTemporaryDir> folder_;
    // Catches boxes that a test does not expect, so that none can block.
    std::unique_ptr<MessageBoxRecorder> unexpectedBoxes_;
};

void TestUnsavedWork::initTestCase()
{
    qputenv("BRASTEL_CODEPAGE", "UTF-8");
    qputenv("BRASTEL_UPDATE_SERVER", "");
    // The program speaks Russian, the core's messages too (core/Messages.h).
    SetMessageLanguage(MessageLanguage::Russian);
}

void TestUnsavedWork::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // Cancel is the answer that changes nothing, so an unexpected question does not also replace
    // code or close a window.
    unexpectedBoxes_ = std::make_unique<MessageBoxRecorder>(QMessageBox::Cancel);
}

void TestUnsavedWork::cleanup()
{
    // Logged before the comparison, which would show only the number of boxes and not what they
    // said.
    for (const MessageBoxRequest& box : unexpectedBoxes_->boxes)
        qWarning() << "unexpected box:" << box.text;
    QCOMPARE(unexpectedBoxes_->boxes.size(), 0);
    unexpectedBoxes_.reset();
}

void TestUnsavedWork::createAsksBeforeReplacingUnsavedHandEdits_data()
{
    QTest::addColumn<bool>("handEdit");
    QTest::addColumn<bool>("savedAfterEdit");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("editSavedToFile");

    // Rows that expect no box carry NoButton, an answer that is not used. Here "replaced" holds
    // because unchanged fields generate the same code again.
    QTest::newRow("no hand edit: nothing asked")
        << false << false << int(QMessageBox::NoButton) << false << true << false;
    QTest::newRow("hand edit already saved: nothing asked")
        << true << true << int(QMessageBox::NoButton) << false << true << true;
    // The Save answer leads to a save dialog, which the test answers with its path; only then is
    // the memo replaced.
    QTest::newRow("save, then replace") << true << false << int(QMessageBox::Save) << true << true << true;
    QTest::newRow("do not save: replace")
        << true << false << int(QMessageBox::Discard) << true << true << false;
    QTest::newRow("cancel keeps the edit")
        << true << false << int(QMessageBox::Cancel) << true << false << false;
}

void TestUnsavedWork::createAsksBeforeReplacingUnsavedHandEdits()
{
    QFETCH(bool, handEdit);
    QFETCH(bool, savedAfterEdit);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);
    QFETCH(bool, editSavedToFile);

    TForm5 window;
    window.CreateButton()->click();
    // The fields stay the same between both clicks, so the second Create must give exactly this
    // text. The memo therefore tells the cases apart: equal to generated means replaced, equal to
    // edited means kept.
    const QString generated = window.Memo()->BufferText();
    if (handEdit)
        HandEdit(window.Memo(), QStringLiteral("// моя правка"));
    const QString edited = window.Memo()->BufferText();
    const QString path = folder_->filePath("deathrun");
    // Answers the Save button's dialog as well as the one that follows a Save in the box. The path
    // has no suffix; the program adds ".sma", as the last check expects.
    SaveDialogAnswer dialog(path);
    if (savedAfterEdit)
        window.SaveButton()->click();

    // Braces are needed: with parentheses this line would declare a function that takes a
    // parameter named answer. The recorder starts only now, so boxes from the setup clicks do not
    // count here.
    MessageBoxRecorder boxes{QMessageBox::StandardButton(answer)};
    window.CreateButton()->click();

    // A failed comparison leaves the test, so boxes[0] below is read only when there is a box.
    QCOMPARE(boxes.boxes.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(boxes.boxes[0].buttons, SaveDiscardCancel);
        QVERIFY2(boxes.boxes[0].text.contains(window.windowTitle()), qPrintable(boxes.boxes[0].text));
    }
    QCOMPARE(window.Memo()->BufferText(), replaced ? generated : edited);
    QCOMPARE(FileBytes(path + ".sma"), editSavedToFile ? edited.toUtf8() : QByteArray("<missing>"));
}

void TestUnsavedWork::undoBringsBackWhatCreateReplaced()
{
    TForm4 window;
    window.show();
    window.CreateButton()->click();
    HandEdit(window.Memo(), QStringLiteral("// правка"));
    const QString edited = window.Memo()->BufferText();
    // A changed field makes the new code recognisable, which proves that the second Create really
    // generated again.
    Child<LabeledEdit>(&window, "LabeledEdit1")->setText(QStringLiteral("say /vipmenu"));
    {
        // The recorder ends with this block, so a question asked by undo or redo would reach the
        // one from init and fail the test.
        MessageBoxRecorder question(QMessageBox::Discard);
        window.CreateButton()->click();
        QCOMPARE(question.boxes.size(), 1);
    }
    const QString regenerated = window.Memo()->BufferText();
    QVERIFY(regenerated.contains(QStringLiteral("say /vipmenu")));

    // A single undo must bring back the whole text, hand edit included, so Create has to replace
    // the memo as one undo step.
    QTest::keyClick(window.Memo(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.Memo()->BufferText(), edited);
    QTest::keyClick(window.Memo(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(window.Memo()->BufferText(), regenerated);
}

void TestUnsavedWork::closingTheProgramAsksAboutUnsavedPlugins_data()
{
    QTest::addColumn<QStringList>("created"); // windows whose create button is pressed
    QTest::addColumn<bool>("savedInWindow");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("dialogCancelled");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");

    const QStringList one{QStringLiteral("form6")};
    const int none = QMessageBox::NoButton;
    QTest::newRow("nothing created: closes at once")
        << QStringList() << false << none << false << false << true;
    QTest::newRow("created and saved: closes at once") << one << true << none << false << false << true;
    QTest::newRow("do not save: closes")
        << one << false << int(QMessageBox::Discard) << false << true << true;
    QTest::newRow("cancel: stays") << one << false << int(QMessageBox::Cancel) << false << true << false;
    // Rows that save on closing must use form6 alone, because the test compares the saved file
    // with the memo of that window.
    QTest::newRow("save: saves, then closes")
        << one << false << int(QMessageBox::Save) << false << true << true;
    QTest::newRow("save, dialog cancelled: stays")
        << one << false << int(QMessageBox::Save) << true << true << false;
    QTest::newRow("two windows, one question")
        << QStringList{QStringLiteral("form3"), QStringLiteral("form5")} << false << int(QMessageBox::Discard)
        << false << true << true;
}

void TestUnsavedWork::closingTheProgramAsksAboutUnsavedPlugins()
{
    QFETCH(QStringList, created);
    QFETCH(bool, savedInWindow);
    QFETCH(int, answer);
    QFETCH(bool, dialogCancelled);
    QFETCH(bool, asked);
    QFETCH(bool, closes);

    ProgramWindows program = CreateProgramWindows();
    // The names are those used in the table; at() throws for an unknown one. The pointers are
    // borrowed from program, which must outlive the map.
    const std::map<QString, GeneratorWindow*> windows{
        {QStringLiteral("form3"), program.Window<MenuPluginKind>()},
        {QStringLiteral("form4"), program.Window<VipMenuPluginKind>()},
        {QStringLiteral("form5"), program.Window<DeathRunPluginKind>()},
        {QStringLiteral("form6"), program.Window<JailBreakPluginKind>()}};
    const QString path = folder_->filePath("plugin");
    SaveDialogAnswer dialog(path);
    for (const QString& name : created) {
        windows.at(name)->CreateButton()->click();
        if (savedInWindow)
            windows.at(name)->SaveButton()->click();
    }
    // Saving in the window has left a file in the "created and saved" row. It is removed so that a
    // file found at the end can only come from closing.
    QFile::remove(path + ".sma");
    // Switched only after the window's own saves, so the cancelled dialog is the one that closing
    // opens.
    if (dialogCancelled)
        dialog.AnswerWith(std::nullopt);

    QSignalSpy closed(program.form2.get(), &TForm2::Closed);
    MessageBoxRecorder boxes{QMessageBox::StandardButton(answer)};
    program.form2->close();

    QCOMPARE(boxes.boxes.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(boxes.boxes[0].buttons, SaveDiscardCancel);
        // One question covers all windows: with form3 and form5 unsaved, a single box must name
        // both titles.
        for (const QString& name : created)
            QVERIFY2(boxes.boxes[0].text.contains(windows.at(name)->windowTitle()),
                     qPrintable(boxes.boxes[0].text));
    }
    QCOMPARE(closed.size(), closes ? 1 : 0);
    QCOMPARE(program.form2->isVisible(), !closes);
    // The generator windows are windows of their own; they close with the main window, the
    // ones that came forward to be saved too.
    if (closes) {
        for (const std::unique_ptr<GeneratorWindow>& window : program.generatorWindows)
            QVERIFY2(!window->isVisible(), qPrintable(window->windowTitle()));
    }
    // Save with a cancelled dialog must leave no file, and the same row expects the program to
    // stay open.
    const bool savedOnClose = answer == QMessageBox::Save && !dialogCancelled;
    QCOMPARE(QFile::exists(path + ".sma"), savedOnClose);
    if (savedOnClose)
        QCOMPARE(FileBytes(path + ".sma"),
                 windows.at(QStringLiteral("form6"))->Memo()->BufferText().toUtf8());
}

void TestUnsavedWork::openingSettingsAsksAboutChangedFields_data()
{
    QTest::addColumn<QString>("change");     // typed into the command field first, if any
    QTest::addColumn<bool>("fromFileFirst"); // the fields were opened from a file before
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("savedFirst");

    const int none = QMessageBox::NoButton;
    QTest::newRow("untouched window: opens at once") << QString() << false << none << false << true << false;
    // Opening a file sets a new starting point: its values count as unchanged, although they
    // differ from those of a fresh window.
    QTest::newRow("fields as opened from a file: opens at once")
        << QString() << true << none << false << true << false;
    QTest::newRow("changed, do not save: opens")
        << "say /мой" << false << int(QMessageBox::Discard) << true << true << false;
    QTest::newRow("changed, cancel: stays")
        << "say /мой" << false << int(QMessageBox::Cancel) << true << false << false;
    QTest::newRow("changed, save: saves, then opens")
        << "say /мой" << false << int(QMessageBox::Save) << true << true << true;
    // The reverse case: a field typed over after opening counts as changed against the opened
    // file.
    QTest::newRow("changed after opening a file")
        << "say /мой" << true << int(QMessageBox::Cancel) << true << false << false;
}

void TestUnsavedWork::openingSettingsAsksAboutChangedFields()
{
    QFETCH(QString, change);
    QFETCH(bool, fromFileFirst);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, opened);
    QFETCH(bool, savedFirst);

    const QString incoming = folder_->filePath("incoming.json");
    // The two files hold different commands, so the field shows which of them was read last.
    WriteFile(incoming, R"({"kind": "menu", "command": "say /из_файла"})");
    const QString earlier = folder_->filePath("earlier.json");
    WriteFile(earlier, R"({"kind": "menu", "command": "say /раньше"})");
    TForm3 window;
    window.show();
    auto* command = Child<LabeledEdit>(&window, "LabeledEdit1");
    if (fromFileFirst) {
        SaveDialogAnswer dialog(earlier);
        window.findChild<QAction*>("OpenSettingsAction")->trigger();
    }
    if (!change.isEmpty())
        command->setText(change);
    // Taken after the optional opening and typing, so a cancelled question must keep the typed
    // text and not just the opened one.
    const QString before = command->text();

    // The open dialog chooses the incoming file; a save dialog, if one opens, a new file.
    const QString saved = folder_->filePath("saved.json");
    // SaveDialogAnswer gives one path to every dialog. Here opening and saving need different
    // ones, or the save would overwrite the file about to be opened.
    const SaveDialogHandler previous = SetSaveDialogHandler([&](const SaveDialogRequest& request) {
        return std::optional<QString>(request.mode == FileDialogMode::Open ? incoming : saved);
    });
    MessageBoxRecorder boxes{QMessageBox::StandardButton(answer)};
    window.findChild<QAction*>("OpenSettingsAction")->trigger();
    // Put back before the first check, since a failing check returns at once and would leave a
    // handler that refers to locals already gone.
    SetSaveDialogHandler(previous);

    QCOMPARE(boxes.boxes.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(boxes.boxes[0].buttons, SaveDiscardCancel);
        QVERIFY2(boxes.boxes[0].text.contains(QStringLiteral("incoming.json")),
                 qPrintable(boxes.boxes[0].text));
    }
    QCOMPARE(command->text(), opened ? QStringLiteral("say /из_файла") : before);
    QCOMPARE(QFile::exists(saved), savedFirst);
    // The typed command must be in the file, which shows that saving came before the incoming
    // values replaced it.
    if (savedFirst)
        QVERIFY(FileBytes(saved).contains("say /мой"));
}

void TestUnsavedWork::settingsFilesAboveTheLimitAreRefusedUnread_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("opened");

    // The limit itself is still allowed; the next row goes one byte past it.
    QTest::newRow("at the limit") << qint64(SettingsFileLimit) << true;
    QTest::newRow("one byte over") << qint64(SettingsFileLimit) + 1 << false;
    QTest::newRow("fifty megabytes") << qint64(50) * 1024 * 1024 << false;
}

void TestUnsavedWork::settingsFilesAboveTheLimitAreRefusedUnread()
{
    QFETCH(qint64, size);
    QFETCH(bool, opened);

    // Valid settings padded with blanks, so only the size can be the reason for a refusal.
    QByteArray json = R"({"kind": "jailbreak", "command": "/jb"})";
    const QString path = folder_->filePath("big.json");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(json), json.size());
        QVERIFY(file.resize(size)); // a sparse tail of NULs
    }
    // This row must open, and JSON allows trailing blanks but no NULs, so the file is written
    // again with blanks up to exactly the limit. The larger files keep their NUL tail; for them
    // the check of the message text shows that size was the reason.
    if (size == qint64(SettingsFileLimit)) {
        json.append(QByteArray(size - json.size(), ' '));
        WriteFile(path, json);
    }

    TForm6 window;
    auto* command = Child<LabeledEdit>(&window, "LabeledEdit2");
    const QString before = command->text();
    SaveDialogAnswer dialog(path);
    MessageBoxRecorder boxes;
    window.findChild<QAction*>("OpenSettingsAction")->trigger();

    QCOMPARE(command->text(), opened ? QStringLiteral("/jb") : before);
    QCOMPARE(boxes.boxes.size(), opened ? 0 : 1);
    if (!opened) {
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(boxes.boxes[0].text.contains(QStringLiteral("1 МиБ")), qPrintable(boxes.boxes[0].text));
        QVERIFY2(boxes.boxes[0].text.contains(path), qPrintable(boxes.boxes[0].text));
    }
}

// Fields too long for any plugin still save (brastel-gen reads the file), with a warning that
// the window will not open it again.
void TestUnsavedWork::savingAFileAboveTheLimitWarns()
{
    TForm6 window;
    // The value alone is as long as the limit, so the JSON around it pushes the file past it.
    Child<LabeledEdit>(&window, "LabeledEdit1")->setText(QString(int(SettingsFileLimit), QLatin1Char('x')));
    const QString path = folder_->filePath("long.json");
    SaveDialogAnswer dialog(path);
    MessageBoxRecorder boxes;
    window.findChild<QAction*>("SaveSettingsAction")->trigger();

    // A warning must not cut the file short or stop the saving.
    QVERIFY(QFileInfo(path).size() > qint64(SettingsFileLimit));
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Warning);
    QVERIFY2(boxes.boxes[0].text.contains(QStringLiteral("1 МиБ")), qPrintable(boxes.boxes[0].text));
    QVERIFY2(boxes.boxes[0].text.contains(path), qPrintable(boxes.boxes[0].text));
}

// The moc output is included below because the Q_OBJECT class is defined in a .cpp and not in a
// header.
QTEST_MAIN(TestUnsavedWork)
#include "tst_unsaved_work.moc"
