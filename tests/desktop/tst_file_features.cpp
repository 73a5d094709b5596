// SPDX-License-Identifier: GPL-3.0-or-later
// The code-page list, the Russian texts of the desktop program and the settings files of every
// generator window, driven as a user would, with brastel-gen as the other reader of the files.

#include "app/UpdateService.h"
#include "core/SettingsJson.h"
#include "kinds/GeneratorWindows.h"
#include "kinds/PluginKinds.h"
#include "qt/files/PluginText.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/CodePageList.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/SettingsFile.h"
#include "qt/widgets/Translations.h"

#include "FileSizeLimit.h"
#include "WindowInput.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

using namespace brastel;

namespace {

// The tests work the generator windows through clicks, keys, pasted text and answered dialogs, and
// then check the controls, the message boxes and the files on disk. Many of them repeat for each
// plugin kind through ForEachPluginKind, and some run brastel-gen as a separate process on the
// same settings file. SaveDialogAnswer and MessageBoxRecorder take the user's place for as long as
// they are in scope. Each test gets a fresh folder that also holds the program's own settings, so
// a remembered code page does not leak into the next test, and a message box that no test expected
// fails it in cleanup.
QString KindName(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// A missing file gives a text of its own, so a comparison shows that nothing was written instead
// of taking the file for an empty one.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// The file is closed when the function returns, so a reader that follows sees all the bytes. A
// failed check leaves only this helper, with the test already marked as failed.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Keyboard shortcuts reach the active window only, so tests that press Ctrl+S or Ctrl+O must wait
// here first.
void ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Goes through the list as a user does, so that the window hears of the change. Choosing the entry
// that is already current sends no change signal.
void ChooseCodePage(QWidget& window, const QString& codePage)
{
    auto* list = Child<QComboBox>(&window, "CodePageList");
    const int index = list->findText(codePage);
    QVERIFY2(index != -1, qPrintable(codePage));
    list->setCurrentIndex(index);
}

// Fills a window as a user would: every box ticked, every edit pasted over, every other list
// on its entry number (row index + 2).
void FillWindow(QWidget& window, const QString& text)
{
    // Boxes come first: ticking them shows further edits, and only visible edits are pasted into.
    TickEveryVisibleBox(window);
    PasteIntoEveryVisibleEdit(window, text);
    // Lists get different entries, so that mixed-up ones are noticed. The first list takes entry 2
    // and the next 3; a third list with three entries takes 4 % 3 = 1.
    int entry = 2;
    for (QComboBox* list : window.findChildren<QComboBox*>()) {
        // The code page is left to the test. The check for an empty list also guards the remainder
        // against division by zero.
        if (list->objectName() != QLatin1String("CodePageList") && list->isVisible() && list->count() > 0)
            list->setCurrentIndex(entry++ % list->count());
    }
}

// What a user sees of a window's bound controls: their values (as a settings file) and
// which of the window's named widgets are shown.
struct WindowState {
    // Kept as the text of a settings file, so one type serves the windows of all kinds.
    QByteArray settings;
    std::map<QString, bool> shown;
    // The text of the code memo, so a failed open that cleared or regenerated the code is noticed
    // too.
    QString code;

    // Compares member by member, so a member added later is included without further work.
    bool operator==(const WindowState&) const = default;
};

template <typename Window>
WindowState StateOf(const Window& window)
{
    // The values follow the order of the members; the map starts empty and is filled below.
    WindowState state{QByteArray::fromStdString(
                          KindSettingsToJson<typename Window::PluginKind>(window.ReadSettings(),
                                                                          window.ServerVersion())),
                      {},
                      window.Memo()->BufferText()};
    // isVisibleTo tells whether a widget would be seen if the window were shown, so the answer
    // does not depend on the window itself being on screen.
    for (const QWidget* child : window.template findChildren<QWidget*>()) {
        // Names that start with "qt_" belong to Qt's inner widgets and are no part of the form.
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
            state.shown[child->objectName()] = child->isVisibleTo(&window);
    }
    return state;
}

// The plugin that brastel-gen writes from a settings file.
QByteArray GeneratedByCli(const QString& kind, const QString& settingsFile, const QString& codePage,
                          const QString& output)
{
    // On failure the error output is returned in place of the plugin, so the caller's comparison
    // prints the reason.
    QProcess gen;
    gen.start(QStringLiteral(BRASTEL_GEN_PATH),
              {kind, settingsFile, QStringLiteral("-o"), output, QStringLiteral("--codepage"), codePage});
    // The exit code means something only after a normal exit, so it is checked last.
    if (!gen.waitForFinished(60000) || gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0)
        return "brastel-gen failed: " + gen.readAllStandardError();
    return FileBytes(output);
}

} // namespace

// init and cleanup run around each test function and around each row of its data; initTestCase
// runs once.
class TestFileFeatures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void codePageListStartsAtTheConfiguredCodePage_data();
    void codePageListStartsAtTheConfiguredCodePage();
    void pluginIsSavedInTheChosenCodePage_data();
    void pluginIsSavedInTheChosenCodePage();
    void replacementWarningFollowsTheChosenCodePage();
    void choiceIsRememberedAcrossARestart();
    void choiceReachesTheOtherOpenWindows();
    void stripKeepsEveryControlOfTheForm();

    void qtDialogsSpeakRussian();
    void replaceQuestionIsRussian();
    void ownMessagesAreRussianFileFailuresToo();
    void updateCheckFailuresAreRussian_data();
    void updateCheckFailuresAreRussian();

    void settingsFileRoundTripsThroughWindowAndCli();
    void settingsFileRestoresMenuRowsAsTheBoxesSay();
    void openDialogOffersTheFileJustSaved_data();
    void openDialogOffersTheFileJustSaved();
    void droppedSettingsFileIsOpened();
    void badSettingsFileLeavesTheWindowUnchanged_data();
    void badSettingsFileLeavesTheWindowUnchanged();
    void cliChecksTheKindOfASettingsFile();
    void settingsSaveOnAFullDiskKeepsTheOldFile();

private:
    // Replaced in init, which deletes the folder of the test before.
    std::unique_ptr<QTemporaryDir> folder_;
    // Lives from init to cleanup and catches the boxes that a test does not record itself.
    std::unique_ptr<MessageBoxRecorder> unexpectedBoxes_;
};

void TestFileFeatures::initTestCase()
{
    qputenv("BRASTEL_CODEPAGE", "windows-1251");
    // Both Qt's texts and the program's are compared in Russian, so without the translations no
    // test can be trusted to mean anything.
    QVERIFY(InstallRussianTranslations());
}

// Every test starts as on a machine where the program never ran.
void TestFileFeatures::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // Applies only to QSettings objects made afterwards, so it has to come before any window. The
    // program's file then lies at config/Brastel/Brastel.ini in the folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_->filePath("config"));
    // Set again for each test, as a data row may have changed or removed it.
    qputenv("BRASTEL_CODEPAGE", "windows-1251");
    // Answers No, so that a question nobody expected does not lead to a file being replaced.
    unexpectedBoxes_ = std::make_unique<MessageBoxRecorder>(QMessageBox::No);
}

void TestFileFeatures::cleanup()
{
    // The texts are logged first, because the comparison below would show only a number.
    for (const MessageBoxRequest& box : unexpectedBoxes_->boxes)
        qWarning() << "unexpected box:" << box.text;
    QCOMPARE(unexpectedBoxes_->boxes.size(), 0);
    unexpectedBoxes_.reset();
}

void TestFileFeatures::codePageListStartsAtTheConfiguredCodePage_data()
{
    QTest::addColumn<QByteArray>("configured");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("windows-1251") << QByteArray("windows-1251") << QStringList{"UTF-8", "windows-1251"}
                                  << "windows-1251";
    // The same code page in another spelling must select the existing entry and not add a second
    // one.
    QTest::newRow("utf-8 spelt otherwise")
        << QByteArray("utf8") << QStringList{"UTF-8", "windows-1251"} << "UTF-8";
    // A code page outside the fixed pair is added at the end and chosen.
    QTest::newRow("another code page")
        << QByteArray("koi8-r") << QStringList{"UTF-8", "windows-1251", "koi8-r"} << "koi8-r";
    // Nothing set and nothing remembered: UTF-8, whatever brastel-gen's default.
    QTest::newRow("nothing set: UTF-8") << QByteArray() << QStringList{"UTF-8", "windows-1251"} << "UTF-8";
}

void TestFileFeatures::codePageListStartsAtTheConfiguredCodePage()
{
    QFETCH(QByteArray, configured);
    QFETCH(QStringList, offered);
    QFETCH(QString, chosen);
    // An empty value stands for a variable that is not set at all, so it is removed and not set to
    // nothing.
    if (configured.isEmpty())
        qunsetenv("BRASTEL_CODEPAGE");
    else
        qputenv("BRASTEL_CODEPAGE", configured);
    ForEachPluginKind([&]<typename Kind>() {
        // Built after the variable is set, since the list takes its first choice while the window
        // is made.
        typename Kind::Window window;
        auto* list = Child<QComboBox>(&window, "CodePageList");
        QStringList items;
        for (int index = 0; index < list->count(); ++index)
            items.append(list->itemText(index));
        QCOMPARE(items, offered);
        // The list shows the choice and CodePage is what a save uses; both must agree.
        QCOMPARE(list->currentText(), chosen);
        QCOMPARE(window.CodePage(), chosen);
    });
}

void TestFileFeatures::pluginIsSavedInTheChosenCodePage_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::newRow("UTF-8") << "UTF-8";
    QTest::newRow("windows-1251") << "windows-1251";
}

// The file holds the generated text in the chosen code page: for UTF-8 exactly the emitter's
// bytes, with no byte-order mark; for windows-1251 one byte per Cyrillic letter.
void TestFileFeatures::pluginIsSavedInTheChosenCodePage()
{
    QFETCH(QString, codePage);
    ForEachPluginKind([&]<typename Kind>() {
        typename Kind::Window window;
        window.show();
        // Each character of this text exists in windows-1251, so neither row may raise a warning
        // about replaced characters; cleanup would report one.
        FillWindow(window, QStringLiteral("Пункт «меню»"));
        ChooseCodePage(window, codePage);
        QCOMPARE(window.CodePage(), codePage);
        // Puts the generated plugin into the memo, from which the save takes its text.
        window.CreateButton()->click();

        // Given without a suffix; the save adds ".sma".
        const QString path = folder_->filePath(KindName(Kind::Name));
        SaveDialogAnswer answer(path);
        QTest::mouseClick(window.SaveButton(), Qt::LeftButton);
        const QByteArray bytes = FileBytes(path + ".sma");

        const std::string generated = Kind::Generate(window.ReadSettings());
        // Makes sure that the pasted text reached the plugin; otherwise the checks of the encoding
        // below would prove nothing.
        QVERIFY(generated.find("Пункт «меню»") != std::string::npos);
        if (codePage == QLatin1String("UTF-8")) {
            QCOMPARE(bytes, QByteArray::fromStdString(generated));
            QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        } else {
            QCOMPARE(bytes, EncodeInCodePage(QString::fromStdString(generated), codePage).bytes);
            // Written out byte by byte, twelve for twelve characters, so that this check does not
            // rest on EncodeInCodePage as the line above does.
            QVERIFY(bytes.contains("\xCF\xF3\xED\xEA\xF2 \xAB\xEC\xE5\xED\xFE\xBB"));
        }
    });
}

// The same text is saved twice, first in a code page that cannot hold it and then in one that can.
// Only the first save may warn.
void TestFileFeatures::replacementWarningFollowsTheChosenCodePage()
{
    TForm3 window;
    // Typed over the placeholder: code of the user's, saved as it stands.
    window.Memo()->selectAll();
    // The character does not exist in windows-1251, and the line break has to come out as CRLF in
    // the file.
    window.Memo()->insertPlainText(QStringLiteral("中\n"));
    const QString path = folder_->filePath("plugin");
    SaveDialogAnswer answer(path);

    ChooseCodePage(window, QStringLiteral("windows-1251"));
    MessageBoxRecorder boxes(QMessageBox::Yes);
    // Yes to the warning lets the save go on, with a question mark in place of the character.
    window.Button4Click();
    QCOMPARE(FileBytes(path + ".sma"), QByteArray("?\r\n"));
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes[0].text.contains("windows-1251"), qPrintable(boxes.boxes[0].text));

    ChooseCodePage(window, QStringLiteral("UTF-8"));
    // Cleared, so that the count below is that of the second save alone.
    boxes.boxes.clear();
    window.Button4Click(); // the replace question only
    // The character's three UTF-8 bytes, with nothing lost.
    QCOMPARE(FileBytes(path + ".sma"), QByteArray("\xE4\xB8\xAD\r\n"));
    QCOMPARE(boxes.boxes.size(), 1);
    // The pair of buttons shows that this is the question about the existing file and not another
    // warning.
    QCOMPARE(boxes.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
}

// A remembered choice outranks the environment, and the latest choice outranks earlier ones,
// whichever window it was made in.
void TestFileFeatures::choiceIsRememberedAcrossARestart()
{
    {
        TForm3 menu;
        // Nothing is remembered yet, so the environment decides.
        QCOMPARE(menu.CodePage(), QStringLiteral("windows-1251"));
        ChooseCodePage(menu, QStringLiteral("UTF-8"));
    }
    // On disk at once, for the next process.
    QVERIFY(
        FileBytes(folder_->filePath("config/Brastel/Brastel.ini")).contains("[plugin]\ncodePage=UTF-8\n"));
    // Another run: the environment still says windows-1251, the user's choice wins in every window.
    ForEachPluginKind([&]<typename Kind>() {
        typename Kind::Window window;
        QCOMPARE(Child<QComboBox>(&window, "CodePageList")->currentText(), QStringLiteral("UTF-8"));
        QCOMPARE(window.CodePage(), QStringLiteral("UTF-8"));
    });
    {
        // Chosen in a window of another kind, to show that the windows share one setting.
        TForm6 jailBreak;
        ChooseCodePage(jailBreak, QStringLiteral("windows-1251"));
    }
    // Built after the second choice, so it must start from it.
    TForm4 vip;
    QCOMPARE(vip.CodePage(), QStringLiteral("windows-1251"));
    // Read through a separate settings object, past the windows.
    QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, "Brastel", "Brastel")
                 .value(CodePageSettingsKey)
                 .toString(),
             QStringLiteral("windows-1251"));
}

// Both windows are open when the choice is made, so the second has to be told and cannot pick it
// up while being built.
void TestFileFeatures::choiceReachesTheOtherOpenWindows()
{
    TForm3 menu;
    TForm5 deathRun;
    QSignalSpy changed(&deathRun, &GeneratorWindow::CodePageChanged);
    ChooseCodePage(menu, QStringLiteral("UTF-8"));
    QCOMPARE(deathRun.CodePage(), QStringLiteral("UTF-8"));
    QCOMPARE(Child<QComboBox>(&deathRun, "CodePageList")->currentText(), QStringLiteral("UTF-8"));
    // Exactly one signal: bringing the second window's list into line must not announce the change
    // again.
    QCOMPARE(changed.size(), 1);
}

// The strip below the form holds the list and the settings button; the form above keeps its size.
void TestFileFeatures::stripKeepsEveryControlOfTheForm()
{
    ForEachPluginKind([&]<typename Kind>() {
        typename Kind::Window window;
        window.show();
        const QWidget* strip = Child<QWidget>(&window, "FeatureStrip");
        for (const char* name : {"CodePageList", "SettingsButton"}) {
            const QWidget* control = Child<QWidget>(&window, name);
            QVERIFY(control->isVisible());
            // The control's own position is relative to its parent, so it is mapped to the window
            // before it is compared with the strip.
            const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
            QVERIFY2(strip->geometry().contains(place), name);
        }
        // In Qt the bottom of a rectangle is its last row: a strip at 400 with a height of 30 ends
        // at 429, and the window must be 430 high. A gap or a cut strip fails.
        QCOMPARE(window.height(), strip->geometry().bottom() + 1);
    });
}

void TestFileFeatures::qtDialogsSpeakRussian()
{
    // The box is never shown; its buttons and their texts exist as soon as it is built.
    QMessageBox box(QMessageBox::Warning, ProgramTitle, QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));

    QFileDialog dialog;
    // A native dialog has no Qt widgets to look into.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    // These two labels are found by the names that Qt's own file dialog gives them.
    QCOMPARE(Child<QLabel>(&dialog, "lookInLabel")->text(), QStringLiteral("Перейти к:"));
    QCOMPARE(Child<QLabel>(&dialog, "fileNameLabel")->text(), QStringLiteral("&Имя файла:"));
}

void TestFileFeatures::replaceQuestionIsRussian()
{
    const QString path = folder_->filePath("plugin");
    // There has to be a file under the final name, suffix included, or no question is asked.
    WriteFile(path + ".sma", "old");
    TForm6 window;
    SaveDialogAnswer answer(path);
    // With the answer No the save must end without touching the file.
    MessageBoxRecorder boxes(QMessageBox::No);
    window.Button2Click();
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("plugin.sma уже существует.\nЗаменить его?"));
    QCOMPARE(FileBytes(path + ".sma"), QByteArray("old"));
}

// Texts that the program writes are Russian, the start of a file failure too.
void TestFileFeatures::ownMessagesAreRussianFileFailuresToo()
{
    TForm3 window;
    const QString path = folder_->filePath("bad.json");
    // The unknown key stands in the second row, and the message counts from zero as JSON paths do,
    // hence rows[1].
    WriteFile(path, R"({"kind": "menu", "rows": [{}, {"colour": "\\r"}]})");
    {
        // Each half has its own scope, so that its answer and its recorder do not serve the other.
        SaveDialogAnswer answer(path);
        MessageBoxRecorder boxes;
        window.findChild<QAction*>("OpenSettingsAction")->trigger();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(
            boxes.boxes[0].text,
            QStringLiteral(
                "Настройки из файла «%1» не открыты: в файле лишний ключ «rows[1].colour»: такого поля в "
                "настройках нет")
                .arg(QDir::toNativeSeparators(path)));
    }
    {
        // The folder does not exist, so the file cannot be created. The message must name the path
        // with the ".json" that the save added.
        SaveDialogAnswer answer(folder_->filePath("missing/settings"));
        MessageBoxRecorder boxes;
        window.findChild<QAction*>("SaveSettingsAction")->trigger();
        QCOMPARE(boxes.boxes.size(), 1);
        const QString written = QDir::toNativeSeparators(folder_->filePath("missing/settings.json"));
        // Only the start is compared; what follows is the system's reason, which is worded
        // differently from one system to another.
        QVERIFY2(boxes.boxes[0].text.startsWith(
                     QStringLiteral("Не удаётся создать файл \"%1\". ").arg(written)),
                 qPrintable(boxes.boxes[0].text));
    }
}

void TestFileFeatures::updateCheckFailuresAreRussian_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("start");
    QTest::newRow("no web address")
        << "ftp://127.0.0.1"
        << "Сервер обновлений \"ftp://127.0.0.1\" задан не адресом http или https";
    // Nothing is expected to listen on port 1, so the connection is refused. The network's own
    // reason follows the colon and is left out of the comparison.
    QTest::newRow("nobody listening") << "http://127.0.0.1:1"
                                      << "Не удаётся получить http://127.0.0.1:1/upd/vers.txt: ";
}

void TestFileFeatures::updateCheckFailuresAreRussian()
{
    QFETCH(QString, server);
    QFETCH(QString, start);
    UpdateService service;
    service.SetServer(server);
    // Connected before the check starts, so that a failure reported at once, as for a wrong
    // address, is not lost.
    QStringList messages;
    connect(&service, &UpdateService::Failed, this,
            [&messages](const Error& error) { messages.append(ErrorMessage(error)); });
    service.CheckForUpdate();
    // Runs the event loop until the message arrives, for at most 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 20000);
    QVERIFY2(messages[0].startsWith(start), qPrintable(messages[0]));
}

// Saved by Ctrl+S in one window, opened by Ctrl+O in a fresh one: the same fields, the same
// rows shown, the same plugin; and brastel-gen makes the same plugin file from the same file.
void TestFileFeatures::settingsFileRoundTripsThroughWindowAndCli()
{
    ForEachPluginKind([&]<typename Kind>() {
        const QString name = KindName(Kind::Name);
        const QString settingsPath = folder_->filePath(name + "-settings");
        typename Kind::Window source;
        ShowActive(source);
        // The quote and the backslash have to be escaped in JSON and in the plugin, and the smiley
        // does not exist in windows-1251, so the code page is switched to UTF-8 below.
        FillWindow(source, QStringLiteral("Пункт \"1\" \\ ☺"));
        ChooseCodePage(source, QStringLiteral("UTF-8"));
        {
            SaveDialogAnswer answer(settingsPath);
            QTest::keyClick(&source, Qt::Key_S, Qt::ControlModifier);
            // One key press must open one dialog, in the save mode and with the filter for
            // settings files.
            QCOMPARE(answer.requests.size(), 1);
            QVERIFY(answer.requests[0].mode == FileDialogMode::Save);
            QCOMPARE(answer.requests[0].filter, SettingsFileFilter);
        }
        const QByteArray file = FileBytes(settingsPath + ".json");
        QCOMPARE(file, QByteArray::fromStdString(
                           KindSettingsToJson<Kind>(source.ReadSettings(), source.ServerVersion())));
        QVERIFY2(file.startsWith("{\n  \"kind\": \"" + name.toUtf8() + "\",\n"), file.left(40).constData());

        typename Kind::Window copy;
        // Makes the second window the active one; otherwise Ctrl+O would not reach it.
        ShowActive(copy);
        {
            SaveDialogAnswer answer(settingsPath + ".json");
            QTest::keyClick(&copy, Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(answer.requests.size(), 1);
            QVERIFY(answer.requests[0].mode == FileDialogMode::Open);
        }
        QVERIFY(copy.ReadSettings() == source.ReadSettings());
        // Goes further than the settings: it also compares which widgets are shown and the text of
        // the memo. It runs before either window generates code.
        QVERIFY(StateOf(copy) == StateOf(source));

        source.CreateButton()->click();
        {
            SaveDialogAnswer answer(folder_->filePath(name + "-window"));
            source.SaveButton()->click();
        }
        const QByteArray fromWindow = FileBytes(folder_->filePath(name + "-window.sma"));
        // A file that was not written reads as the nine bytes "<missing>", which must not pass for
        // a plugin.
        QVERIFY(fromWindow.size() > 100);
        const QString cliOutput = folder_->filePath(name + ".sma");
        // The code page is passed to brastel-gen explicitly, so its own default plays no part.
        QCOMPARE(GeneratedByCli(name, settingsPath + ".json", QStringLiteral("UTF-8"), cliOutput),
                 fromWindow);
        // The copy generates its code from the opened fields alone, so equal text shows that
        // nothing was lost on the way.
        copy.CreateButton()->click();
        QCOMPARE(copy.Memo()->BufferText(), source.Memo()->BufferText());
    });
}

// Rows come back as a user's clicks leave them: row 2 hidden behind an unticked box, row 3
// still shown with its box ticked, the off-command edit of a switch shown.
void TestFileFeatures::settingsFileRestoresMenuRowsAsTheBoxesSay()
{
    // The order of the clicks matters: the first box shows row 2, the box in row 2 shows row 3,
    // and unticking the first hides row 2 while row 3 stays.
    TForm3 source;
    source.show();
    Child<QCheckBox>(&source, "CheckBox1")->click();
    Child<QCheckBox>(&source, "CheckBox2")->click();
    Child<QCheckBox>(&source, "CheckBox1")->click();
    Child<QCheckBox>(&source, "ch5")->click();
    const QString path = folder_->filePath("rows.json");
    {
        SaveDialogAnswer answer(path);
        source.findChild<QAction*>("SaveSettingsAction")->trigger();
    }

    TForm3 copy;
    copy.show();
    Child<QCheckBox>(&copy, "ch1")->click(); // shown before opening; opening hides no off-command
    {
        SaveDialogAnswer answer(path);
        MessageBoxRecorder question(QMessageBox::Discard); // the changed field is not saved
        copy.findChild<QAction*>("OpenSettingsAction")->trigger();
        // The click on ch1 changed a field, so opening asks once before it drops that change.
        QCOMPARE(question.boxes.size(), 1);
    }
    // Row 2 is hidden and row 3 is shown, just as the clicks left the first window.
    QVERIFY(!Child<QWidget>(&copy, "LabeledEdit5")->isVisible());
    QVERIFY(Child<QWidget>(&copy, "LabeledEdit7")->isVisible());
    // The box keeps its tick while it is hidden; value and visibility are restored separately.
    QVERIFY(Child<QCheckBox>(&copy, "CheckBox2")->isChecked());
    QVERIFY(!Child<QCheckBox>(&copy, "CheckBox2")->isVisible());
    QVERIFY(Child<QWidget>(&copy, "vl5")->isVisible());
    // Stays visible although ch1 comes back unticked below, because opening hides no edit that was
    // already shown. vl2 was never shown, so it stays hidden.
    QVERIFY(Child<QWidget>(&copy, "vl1")->isVisible());
    QVERIFY(!Child<QWidget>(&copy, "vl2")->isVisible());
    QVERIFY(!Child<QCheckBox>(&copy, "ch1")->isChecked());
    // What is visible may differ between the two windows, but the settings read from them may not.
    QVERIFY(ReadMenuSettings(copy) == ReadMenuSettings(source));
}

void TestFileFeatures::openDialogOffersTheFileJustSaved_data()
{
    QTest::addColumn<QString>("chosen"); // the name typed into the save dialog
    QTest::addColumn<QString>("written");
    QTest::newRow("suffix added") << "menu_settings"
                                  << "menu_settings.json";
    QTest::newRow("suffix typed") << "menu_settings.json"
                                  << "menu_settings.json";
    // A suffix other than ".json" is kept and ".json" is put after it, not in its place.
    QTest::newRow("another suffix kept") << "menu.txt"
                                         << "menu.txt.json";
}

// Ctrl+S to a name without ".json" writes the name with it; Ctrl+O then offers that file, so
// that "Открыть" opens it at once, and the strip says what the save wrote.
void TestFileFeatures::openDialogOffersTheFileJustSaved()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    TForm3 window;
    ShowActive(window);
    // A value that can be recognised in the file and again after opening.
    Child<LabeledEdit>(&window, "LabeledEdit1")->setText(QStringLiteral("say /menu"));
    const QString writtenPath = folder_->filePath(written);
    SaveDialogAnswer answer(folder_->filePath(chosen));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    const QByteArray file = FileBytes(writtenPath);
    QVERIFY(file.contains("say /menu"));
    // The note gives UTF-8 although the code page for plugins is windows-1251 here: that choice
    // does not apply to settings files.
    QCOMPARE(window.SavedNote(), SavedFileNote({writtenPath, QStringLiteral("UTF-8"), file.size()}));

    // The same object answers all three dialogs, so its list of requests grows: 0 is the save, 1
    // the open and 2 the second save.
    answer.AnswerWith(writtenPath);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(answer.requests.size(), 2);
    QVERIFY(answer.requests[1].mode == FileDialogMode::Open);
    // The dialog must offer the path that was written, not the one that was typed; for
    // "menu_settings" that is "menu_settings.json".
    QCOMPARE(answer.requests[1].startPath, writtenPath);
    QVERIFY(QFileInfo::exists(answer.requests[1].startPath));
    // Opening raised no question, since nothing had changed after the save; a box here would be
    // reported by cleanup.
    QCOMPARE(Child<LabeledEdit>(&window, "LabeledEdit1")->text(), QStringLiteral("say /menu"));

    // The next save offers it too.
    MessageBoxRecorder replace(QMessageBox::Yes);
    // The file exists by now, so the save asks whether to replace it, and the recorder above
    // answers Yes.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answer.requests.size(), 3);
    QCOMPARE(answer.requests[2].startPath, writtenPath);
}

// The events are built and sent by hand, enter before drop as Qt delivers them, so no pointer is
// needed.
void TestFileFeatures::droppedSettingsFileIsOpened()
{
    TForm4 source;
    source.show();
    FillWindow(source, QStringLiteral("Броня"));
    const QString path = folder_->filePath("vip.json");
    WriteFile(path, QByteArray::fromStdString(KindSettingsToJson<VipMenuPluginKind>(source.ReadSettings())));

    TForm4 target;
    target.show();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // Sent to the inner edit and not to the window, because a user drops onto whatever control is
    // under the pointer; the window has to catch the event before the edit does.
    QWidget* edit = Child<LabeledEdit>(&target, "LabeledEdit1")->edit();
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    QVERIFY(drop.isAccepted());
    // The drop alone has loaded the file: no dialog was answered and no button was clicked.
    QVERIFY(ReadVipMenuSettings(target) == ReadVipMenuSettings(source));

    // Anything but one .json file is left to the control under the pointer.
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(folder_->filePath("plugin.sma"))});
    QDragEnterEvent other(QPoint(2, 2), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Sent to the strip and not to an edit, whose own handling of dropped text could accept the
    // event.
    QApplication::sendEvent(Child<QWidget>(&target, "FeatureStrip"), &other);
    QVERIFY(!other.isAccepted());
}

void TestFileFeatures::badSettingsFileLeavesTheWindowUnchanged_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("named"); // what the box must name

    QTest::newRow("file of another kind") << "menu" << QByteArray(R"({"kind": "vip", "command": "/vip"})")
                                          << "это файл настроек другого генератора, а не «Создание меню»";
    QTest::newRow("kind not a text") << "deathrun" << QByteArray(R"({"kind": 4})")
                                     << "ключ «kind»: ожидается текст, а в файле число";
    QTest::newRow("malformed JSON") << "jailbreak" << QByteArray("{\"kind\": \"jailbreak\",\n \"command\": }")
                                    << "ошибка в записи JSON (строка 2, символ";
    QTest::newRow("empty file") << "menu" << QByteArray("\n") << "файл пуст";
    QTest::newRow("not an object") << "menu" << QByteArray("[]") << "файл настроек: ожидается объект JSON";
    // Without a "kind" the file is still read, so the unknown key is what fails. The third row is
    // rows[2].
    QTest::newRow("unknown key in a row")
        << "menu" << QByteArray(R"({"rows": [{}, {}, {"colour": "\\r"}]})") << "лишний ключ «rows[2].colour»";
    QTest::newRow("unknown nested key")
        << "deathrun" << QByteArray(R"({"terrorists": {"hp": "1"}})") << "лишний ключ «terrorists.hp»";
    // Paths count rows from zero, but labels shown to the user count from 1: the second element is
    // "строка 2".
    QTest::newRow("value out of range") << "vip" << QByteArray(R"({"rows": [{}, {"ability": 10}]})")
                                        << "«Возможности, строка 2»: значение 10 вне пределов от -1 до 9";
    QTest::newRow("too many rows") << "vip" << QByteArray(R"({"rows": [{},{},{},{},{},{},{},{},{},{}]})")
                                   << "в файле строк 10";
    QTest::newRow("wrong type")
        << "menu" << QByteArray(R"({"autoBind": "yes"})")
        << "«Автобинд»: ожидается логическое значение (true или false), а в файле текст";
    QTest::newRow("a team's field by its label and box")
        << "deathrun" << QByteArray(R"({"terrorists": {"health": 100}})")
        << "«Здоровье равно» в «Что сделать с Т?»: ожидается текст, а в файле число";
    // There are 31 characters before the first byte of the title, so the message points at
    // character 32.
    QTest::newRow("windows-1251") << "menu"
                                  << QByteArray("{\"kind\": \"menu\", \"menuTitle\": \"\xcc\xe5\xed\xfe\"}")
                                  << "файл не в кодировке UTF-8 (байт 0xCC, строка 1, символ 32)";
    // The length is given because the bytes include zeros; without it the array would end at the
    // first one.
    QTest::newRow("UTF-16") << "menu" << QByteArray("\xff\xfe{\0}\0", 6) << "файл в кодировке UTF-16";
    // The number picks an entry of the list and the text is what the list shows for it. When the
    // two disagree, no state of the control can show both.
    QTest::newRow("weapon text and entry disagree")
        << "vip" << QByteArray(R"({"command": "/vip", "rows": [{"weaponIndex": 3, "weaponText": "AWP"}]})")
        << "«Оружие, строка 1»: значение нельзя показать в окне";
    // With -1 no entry is chosen, so there is nothing that the text could belong to.
    QTest::newRow("entry text with no entry chosen")
        << "vip" << QByteArray(R"({"rows": [{}, {}, {"weaponIndex": -1, "weaponText": "weapon_awp"}]})")
        << "«Оружие, строка 3»: значение нельзя показать в окне";
}

// Everything is read and checked before any control is touched: one box that names the
// place, and the window exactly as it was, values and shown rows alike.
void TestFileFeatures::badSettingsFileLeavesTheWindowUnchanged()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, file);
    QFETCH(QString, named);
    const QString path = folder_->filePath("bad.json");
    WriteFile(path, file);
    VisitPluginKind(kind.toStdString(), [&]<typename Kind>() {
        typename Kind::Window window;
        window.show();
        // Each field is filled beforehand, so that even a partly applied file would change
        // something visible.
        FillWindow(window, QStringLiteral("было"));
        window.CreateButton()->click();
        // Taken after the code was generated, so the memo is compared along with the fields and
        // the shown rows.
        const WindowState before = StateOf(window);

        SaveDialogAnswer answer(path);
        MessageBoxRecorder boxes;
        window.template findChild<QAction*>("OpenSettingsAction")->trigger();
        // The window holds changed fields, yet the only box is the error: a bad file is reported
        // without first asking what to do with the changes.
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(boxes.boxes[0].text.contains(named), qPrintable(boxes.boxes[0].text));
        QVERIFY(StateOf(window) == before);
    });
}

// brastel-gen reads the same files: "kind" may be there and must be the kind asked for; it
// answers in English.
void TestFileFeatures::cliChecksTheKindOfASettingsFile()
{
    const QString path = folder_->filePath("kind.json");
    WriteFile(path, R"({"kind": "vip", "command": "/vip"})");
    QProcess gen;
    gen.start(QStringLiteral(BRASTEL_GEN_PATH), {QStringLiteral("menu"), path});
    QVERIFY(gen.waitForFinished(60000));
    // A wrong kind ends with exit code 2, and the comparison below takes the whole error output,
    // so nothing else may be printed.
    QCOMPARE(gen.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(gen.readAllStandardError()),
             QStringLiteral("brastel-gen: %1: wrong kind: kind is \"vip\", these settings are for \"menu\"\n")
                 .arg(path));

    // The matching "kind" in the file must make no difference: the expected plugin is made from
    // the same settings without it.
    QCOMPARE(GeneratedByCli(QStringLiteral("vip"), path, QStringLiteral("UTF-8"),
                            folder_->filePath("vip.sma")),
             QByteArray::fromStdString(VipMenuPluginKind::Generate(
                 ReadKindSettingsJson<VipMenuPluginKind>(R"({"command": "/vip"})"))));

    // An untouched window saves what --print-defaults prints, "kind" and the server's version first.
    ForEachPluginKind([&]<typename Kind>() {
        QProcess defaults;
        defaults.start(QStringLiteral(BRASTEL_GEN_PATH),
                       {KindName(Kind::Name), QStringLiteral("--print-defaults")});
        QVERIFY(defaults.waitForFinished(60000));
        typename Kind::Window window;
        const QString settingsPath = folder_->filePath(KindName(Kind::Name) + ".json");
        // The path already ends in ".json", so the save writes to exactly this name.
        SaveDialogAnswer answer(settingsPath);
        window.template findChild<QAction*>("SaveSettingsAction")->trigger();
        QByteArray saved = FileBytes(settingsPath);
        // The two lines that a window adds after the opening brace, starting with the line break
        // before "kind".
        const QByteArray kindLine = "\n  \"kind\": \"" + KindName(Kind::Name).toUtf8() +
                                    "\",\n  \"amxmodx\": \"" +
                                    QByteArray(AmxModXVersionName(window.ServerVersion()).data()) + "\",";
        QVERIFY(saved.startsWith("{" + kindLine));
        // Cutting those lines out right after the brace leaves the settings themselves, which must
        // equal the printed defaults byte for byte.
        QCOMPARE(saved.remove(1, kindLine.size()), defaults.readAllStandardOutput());
    });
}

// The save has to fail in the middle of writing, with a file already in place. The old one must
// survive, so new content may not be written straight over it.
void TestFileFeatures::settingsSaveOnAFullDiskKeepsTheOldFile()
{
#ifdef Q_OS_UNIX
    TForm6 window;
    const QString path = folder_->filePath("jailbreak.json");
    const QByteArray old = R"({"kind": "jailbreak"})";
    WriteFile(path, old);
    SaveDialogAnswer answer(path);
    // Yes lets the save get past the question about the existing file and reach the write.
    MessageBoxRecorder boxes(QMessageBox::Yes);
    {
        // The block ends the limit right after the save, so the checks that follow run without it.
        const FileSizeLimit fullDisk(100); // the file is about a kilobyte: a write buffer's size
        // If the limit could not be set, the save would succeed and the test would show nothing.
        QVERIFY(fullDisk.active());
        window.findChild<QAction*>("SaveSettingsAction")->trigger();
    }

    QCOMPARE(boxes.boxes.size(), 2); // replace it? yes; then the failure
    QCOMPARE(boxes.boxes[1].icon, QMessageBox::Critical);
    // Only the start of the message is compared, as the system's reason follows it.
    QVERIFY2(boxes.boxes[1].text.startsWith(QStringLiteral("Не удаётся создать файл \"%1\". ").arg(path)),
             qPrintable(boxes.boxes[1].text));
    QCOMPARE(FileBytes(path), old);
#else
    QSKIP("needs a per-process file size limit to stand in for a full disk");
#endif
}

// Creates a full QApplication, which the widgets and dialogs of these tests need.
QTEST_MAIN(TestFileFeatures)
#include "tst_file_features.moc"
