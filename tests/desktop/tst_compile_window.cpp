// SPDX-License-Identifier: GPL-3.0-or-later
// «Компилировать» in the generator windows: the compile runs in the background while the window
// stays usable, the .amxx goes beside the saved .sma, the compiler's messages are listed in
// Russian and lead to the field that wrote their line (marked as the check marks fields) or,
// after hand edits, to the line of the code area; the server's version per window; the compiler
// dialog; and the failures, each said in Russian with nothing written.

#include "core/Messages.h"
#include "core/SettingsJson.h"
#include "kinds/GeneratorWindows.h"
#include "qt/compile/AmxxCompiler.h"
#include "qt/compile/CompilerWatch.h"
#include "qt/widgets/CheckSummary.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/CompilePanel.h"
#include "qt/widgets/CompilerDialog.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/ServerActions.h"
#include "qt/widgets/ServerInstallDialog.h"
#include "qt/widgets/SettingsControls.h"

#include "CompilerTestSupport.h"
#include "ServerFolder.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>

using namespace brastel;
using namespace brastel_test;

namespace {

// Sets an environment variable for one scope, and lets the program look for the compiler again.
class Environment {
public:
    // The old value is read in the initialiser list, before the body overwrites the variable.
    // name_ keeps the bare pointer, so the name has to outlive the object; the tests pass string
    // literals.
    Environment(const char* name, const QString& value) : name_(name), previous_(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
        // Comes after the variable is set, so that the new search sees the new value.
        CompilerWatch::Instance().LookAgain();
    }
    ~Environment()
    {
        // Two of these in one test are undone in reverse order of declaration. The search is
        // repeated here too, or the watch could go on reporting a compiler that belonged to the
        // ended scope.
        qputenv(name_, previous_);
        CompilerWatch::Instance().LookAgain();
    }

private:
    const char* name_;
    QByteArray previous_;
};

QSettings ProgramSettings()
{
    // Built in the return statement because QSettings can't be copied. Objects with the same
    // format, scope and names work on the same stored settings, which is how a test reads back
    // what a window has written.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brastel"),
                     QStringLiteral("Brastel"));
}

CompilePanel* Panel(const QWidget& window)
{
    // With no name given, findChild looks through the whole widget tree by type. A missing panel
    // ends the run through qFatal, so callers use the result without a null check.
    auto* panel = window.findChild<CompilePanel*>();
    if (!panel)
        qFatal("no compile panel");
    return panel;
}

// A folder of the test's own, so that no test finds another's files.
QString OwnFolder(const QTemporaryDir& root)
{
    // A data row adds its tag with spaces turned into hyphens: the row "no compiler" gives
    // failuresSayWhyAndWriteNothing-no-compiler. Tests without rows have a null tag and get the
    // bare function name.
    QString name = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        name += QLatin1Char('-') +
                QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    QDir(root.path()).mkpath(name);
    return root.filePath(name);
}

// The DeathRun window with its worked example created and saved as folder/dr.sma.
void CreateAndSave(TForm5& window, const QString& folder, const QByteArray& json)
{
    // The code is created from the controls, so they are filled first. The dialog's answer has to
    // exist before SavePlugin asks for a file name and stay alive until it returns. A failed
    // QVERIFY leaves only this helper: the test is marked as failed, but its caller carries on.
    WriteControls(ReadKindSettingsJson<DeathRunPluginKind>(json.toStdString()), window.Controls());
    window.CreateButton()->click();
    SaveDialogAnswer answer(folder + QStringLiteral("/dr"));
    QVERIFY(window.SavePlugin());
}

QByteArray Fixture(const QString& name)
{
    // The macro has to be a string literal, since it is joined to "/" at compile time. A file that
    // can't be opened gives an empty array, not a failure here, so a wrong name shows up later,
    // where the caller reads the JSON.
    QFile file(QStringLiteral(BRASTEL_FIXTURES_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits for the compile that is running to end.
bool WaitForCompile(CompilePanel* panel)
{
    // The spy is connected before the state is asked, so an end that comes during the wait is
    // caught. True means only that nothing is running any more: it is also returned at once when
    // no compile started, and says nothing of success. Callers check the outcome themselves.
    QSignalSpy compiled(panel, &CompilePanel::Compiled);
    return panel->IsCompiling() ? compiled.wait(60000) : true;
}

} // namespace

// Drives real generator windows through compiling, messages, versions and installing. initTestCase
// prepares the language, the environment and the compilers once; init clears the stored settings
// before each test and each data row. A test then chooses its compiler through an Environment
// object, declared ahead of the window so that it outlives it. Tests that need a real compiler
// skip when there is none, while the failure cases use small scripts instead.
class TestCompileWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void compilesInTheBackground();
    void messageLeadsToTheFieldThatWroteItsLine();
    void afterHandEditsMessagesLeadToTheLine();
    void serverVersionIsKeptPerWindow();
    void installCompilesFirst();
    void failuresSayWhyAndWriteNothing_data();
    void failuresSayWhyAndWriteNothing();
    void compilerDialogSaysWhatTheCompilerIs();

private:
    // One temporary tree for the whole run, removed with the test object. It also serves as HOME,
    // and OwnFolder makes a subfolder in it for a test or data row.
    QTemporaryDir folder_;
    // Empty when there is no such compiler to test with; the tests check this before they
    // dereference it.
    std::optional<QString> compiler10_;
    std::optional<QString> compiler182_;
};

void TestCompileWindow::initTestCase()
{
    QVERIFY(folder_.isValid());
    // The expected texts below are Russian and compared word for word, so the language is set
    // before the first window exists.
    SetMessageLanguage(MessageLanguage::Russian);
    compiler10_ = RealCompiler("BRASTEL_AMXXPC_1_10");
    compiler182_ = RealCompiler("BRASTEL_AMXXPC_1_8_2");
    // Nothing of the machine's own: no compiler on PATH or in a home folder.
    qputenv("HOME", folder_.path().toLocal8Bit());
    qputenv("BRASTEL_AMXXPC", QByteArray());
}

void TestCompileWindow::init()
{
    // Tests leave settings behind: the version test stores 1.8.2 for DeathRun, and the dialog test
    // stores a compiler path. Without the clearing, the next DeathRun window would start at 1.8.2
    // instead of the default. The new search comes last, once the stored settings are gone.
    QSettings settings = ProgramSettings();
    settings.clear();
    settings.sync();
    CompilerWatch::Instance().LookAgain();
}

void TestCompileWindow::compilesInTheBackground()
{
    if (!compiler10_)
        QSKIP(RealCompilersSkipped);
    const Environment compiler("BRASTEL_AMXXPC", *compiler10_);
    TForm5 window;
    window.show();
    const QString folder = OwnFolder(folder_);
    CreateAndSave(window, folder, Fixture(QStringLiteral("deathrun_example.json")));
    CompilePanel* panel = Panel(window);

    // Clicks near the top left corner and not in the centre, because this button also carries a
    // menu.
    QTest::mouseClick(panel->CompileButton(), Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(panel->IsCompiling());
    QVERIFY(panel->BusySign()->isVisible());
    QVERIFY(panel->CancelButton()->isVisible());
    QVERIFY(!panel->CompileButton()->isEnabled());
    // The window is usable meanwhile.
    QTest::keyClicks(Child<LabeledEdit>(&window, "LabeledEdit2")->edit(), QStringLiteral(" and Sasha"));
    // The keys land behind the example's author, "Admin", which shows that the controls still take
    // input and are read back while the compiler runs.
    QCOMPARE(window.ReadSettings().author, std::string("Admin and Sasha"));

    QVERIFY(WaitForCompile(panel));
    QVERIFY(!panel->BusySign()->isVisible());
    QVERIFY(!panel->CancelButton()->isVisible());
    QVERIFY(panel->CompileButton()->isEnabled());
    QVERIFY(panel->ResultButton()->isVisible());
    QVERIFY2(panel->ResultButton()->toolTip().startsWith(QStringLiteral("Скомпилировано: dr.amxx")),
             qPrintable(panel->ResultButton()->toolTip()));
    QFile amxx(folder + QStringLiteral("/dr.amxx"));
    QVERIFY(amxx.open(QIODevice::ReadOnly));
    // A compiled plugin begins with the letters AMXX in reverse byte order, so this tells a real
    // result from an empty or unrelated file.
    QVERIFY(amxx.readAll().startsWith("XXMA"));
    QVERIFY2(panel->MessageList()->Outcome()->text().contains(
                 QStringLiteral("Модули для modules.ini: cstrike, fun, "
                                "hamsandwich")),
             qPrintable(panel->MessageList()->Outcome()->text()));
    QVERIFY(panel->Entries().empty());

    // The plugin goes to a server with its .amxx and modules while the code is what compiled
    // (the code older than the author typed meanwhile, which the admin agrees to use).
    MessageBoxRecorder staleCode(QMessageBox::No); // «Сохранить старый код»
    // The author typed during the compile makes the controls newer than the code, which raises the
    // question that staleCode answers. The recorder has to be in place before this call.
    std::optional<ServerPlugin> plugin = PluginToDeliver(window);
    QVERIFY(plugin && plugin->compiled);
    // The signature check has already read the file to its end; without going back, the comparison
    // would be with an empty array.
    amxx.seek(0);
    QCOMPARE(QByteArray::fromStdString(*plugin->compiled), amxx.readAll());
    QCOMPARE(plugin->modules, std::optional(std::vector<std::string>{"cstrike", "fun", "hamsandwich"}));
    window.Memo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.Memo(), QStringLiteral("// edit"));
    // One hand edit is enough: the plugin can still be delivered, but without the .amxx and module
    // list, which belong to the code before the edit.
    plugin = PluginToDeliver(window);
    QVERIFY(plugin && !plugin->compiled && !plugin->modules);
}

// The real compiler's message about a field's text: listed in Russian with the compiler's own
// line, the field marked as the check marks it; choosing the message puts the cursor there.
void TestCompileWindow::messageLeadsToTheFieldThatWroteItsLine()
{
    if (!compiler10_)
        QSKIP(RealCompilersSkipped);
    const Environment compiler("BRASTEL_AMXXPC", *compiler10_);
    TForm5 window;
    window.show();
    // The focus check further down needs a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CreateAndSave(window, OwnFolder(folder_), Fixture(QStringLiteral("compiler/deathrun-undefined.json")));
    CompilePanel* panel = Panel(window);
    panel->Compile();
    QVERIFY(WaitForCompile(panel));

    QCOMPARE(panel->Entries().size(), std::size_t(2));
    const CompileListEntry& entry = panel->Entries().front();
    QCOMPARE(entry.fields, QStringList{QStringLiteral("terrorists.health")});
    QCOMPARE(entry.text,
             QStringLiteral("«Здоровье равно» в «Что сделать с Т?», строка 47: ошибка 017: неизвестное имя "
                            "«hp_max»"));
    QCOMPARE(entry.compilerLine, QStringLiteral("dr.sma(47) : error 017: undefined symbol \"hp_max\""));
    QVERIFY(entry.explanation.startsWith(QStringLiteral("Компилятор не знает такого имени")));
    QVERIFY(panel->ResultButton()->toolTip().startsWith(QStringLiteral("Не скомпилировано: 2 ошибки")));

    QLineEdit* health = Child<LabeledEdit>(&window, "zrT")->edit();
    // The same colour constant as the check's own marks; the tooltip, not the colour, tells that
    // the compiler is the source.
    QCOMPARE(health->palette().color(QPalette::Base), ErrorMarkColour);
    QVERIFY2(health->toolTip().contains(
                 QStringLiteral("Компилятор, строка 47: ошибка 017: неизвестное имя «hp_max»")),
             qPrintable(health->toolTip()));

    QTest::mouseClick(panel->ResultButton(), Qt::LeftButton);
    QVERIFY(panel->MessageList()->isVisible());
    QListWidget* list = panel->MessageList()->List();
    QCOMPARE(list->count(), 2);
    // Only the end is compared: the item shows the Russian text first and the compiler's own line
    // last.
    QVERIFY(list->item(0)->text().endsWith(
        QStringLiteral("dr.sma(47) : error 017: undefined symbol \"hp_max\"")));
    // List items aren't widgets, so the click is sent to the viewport at the centre of the item's
    // rectangle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QVERIFY(!panel->MessageList()->isVisible());
    // Retried, because focus may arrive only after further events have been handled.
    QTRY_VERIFY(health->hasFocus());

    // A hand edit of the code: the marks speak of the code that was compiled, and go.
    window.Memo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.Memo(), QStringLiteral("// edit"));
    QVERIFY2(!health->toolTip().contains(QStringLiteral("Компилятор")), qPrintable(health->toolTip()));
}

void TestCompileWindow::afterHandEditsMessagesLeadToTheLine()
{
    if (!compiler10_)
        QSKIP(RealCompilersSkipped);
    const Environment compiler("BRASTEL_AMXXPC", *compiler10_);
    TForm5 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CreateAndSave(window, OwnFolder(folder_), Fixture(QStringLiteral("deathrun_example.json")));
    constexpr int broken = 40;
    CodeMemo* memo = window.Memo();
    QTextCursor cursor(memo->document()->findBlockByNumber(broken - 1));
    cursor.select(QTextCursor::LineUnderCursor);
    memo->setTextCursor(cursor);
    // Typed as keys over the selected line, so the first key replaces the old text and the memo
    // records a hand edit.
    QTest::keyClicks(memo, QStringLiteral("give_armour(i, 100);"));
    // Moves the cursor off the broken line. Otherwise it would already stand in block 39, and the
    // last check would pass even if choosing the message did nothing.
    memo->moveCursor(QTextCursor::Start);
    QVERIFY(memo->HasHandEdits());

    CompilePanel* panel = Panel(window);
    panel->Compile();
    QVERIFY(WaitForCompile(panel));
    QVERIFY(!panel->Entries().empty());
    const CompileListEntry& entry = panel->Entries().front();
    // After hand edits a line is no longer traced to a field, so the entry has only its line
    // number and its text starts with the line instead of a caption.
    QVERIFY(entry.fields.isEmpty());
    QCOMPARE(entry.line, broken);
    QCOMPARE(entry.text, QStringLiteral("строка 40: ошибка 017: неизвестное имя «give_armour»"));
    panel->ShowMessages();
    // The keyboard way of choosing a message; the test before this one uses the mouse.
    QTest::keyClick(panel->MessageList()->List(), Qt::Key_Return);
    QTRY_VERIFY(memo->hasFocus());
    QCOMPARE(memo->textCursor().blockNumber(), broken - 1);
}

void TestCompileWindow::serverVersionIsKeptPerWindow()
{
    // BRASTEL_AMXXPC is already empty from initTestCase, so with PATH pointing nowhere the windows
    // start without a compiler whose version they could follow.
    const Environment noCompiler("PATH", QStringLiteral("/nowhere"));
    // Held by pointer so that the window can be replaced later. The new one is constructed before
    // the old one is destroyed, so the version has to be stored when it is chosen, not when the
    // window closes.
    auto deathRun = std::make_unique<TForm5>();
    QComboBox* list = Panel(*deathRun)->ServerList();
    QCOMPARE(list->currentText(), QStringLiteral("1.10"));
    QCOMPARE(deathRun->ServerVersion(), DefaultAmxModXVersion);
    list->setCurrentIndex(list->findText(QStringLiteral("1.8.2")));
    QCOMPARE(deathRun->ServerVersion(), AmxModXVersion::V1_8_2);
    // The chosen version reaches the generator, not only the list: the text for 1.8.2 contains
    // this call.
    QVERIFY(deathRun->GeneratePluginText().find("show_director_hud") != std::string::npos);
    QCOMPARE(ProgramSettings().value(ServerVersionSettingsKey("deathrun")).toString(),
             QStringLiteral("1.8.2"));

    // The next DeathRun window starts there; the menu window keeps its own.
    deathRun = std::make_unique<TForm5>();
    QCOMPARE(deathRun->ServerVersion(), AmxModXVersion::V1_8_2);
    QCOMPARE(Panel(*deathRun)->ServerList()->currentText(), QStringLiteral("1.8.2"));
    TForm3 menu;
    // Never told a version, and kept alive on purpose: further down it has to follow a compiler
    // that appears after it was opened.
    QCOMPARE(menu.ServerVersion(), DefaultAmxModXVersion);

    // Settings files keep it, and opening one sets the list.
    const QString path = folder_.filePath(QStringLiteral("dr-settings.json"));
    {
        SaveDialogAnswer answer(path);
        deathRun->findChild<QAction*>(QStringLiteral("SaveSettingsAction"))->trigger();
    }
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Compares the exact beginning of the file, so the order of the two keys and the two-space
    // indent count as part of the format.
    QVERIFY(saved.readAll().startsWith("{\n  \"kind\": \"deathrun\",\n  \"amxmodx\": \"1.8.2\",\n"));
    QFile other(folder_.filePath(QStringLiteral("dr-1.9.json")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(R"({"kind": "deathrun", "amxmodx": "1.9", "pluginName": "Nine"})");
    // Closed before the window opens it, so that the written text is out of the buffer and on
    // disk.
    other.close();
    {
        SaveDialogAnswer answer(other.fileName());
        // Answers the question about the window's current settings with "discard", so that opening
        // the file can go ahead.
        MessageBoxRecorder question(QMessageBox::Discard);
        deathRun->findChild<QAction*>(QStringLiteral("OpenSettingsAction"))->trigger();
    }
    QCOMPARE(deathRun->ServerVersion(), AmxModXVersion::V1_9);
    QCOMPARE(Panel(*deathRun)->ServerList()->currentText(), QStringLiteral("1.9"));

    // A window that was never told follows the compiler's version; told, it keeps its own and
    // says before compiling that the compiler is of another version.
    if (!compiler182_)
        QSKIP(RealCompilersSkipped);
    const Environment compiler("BRASTEL_AMXXPC", *compiler182_);
    TForm6 jailBreak;
    // Waited for, since the window learns the compiler's version only as events are handled. The
    // menu window can then be compared directly.
    QTRY_COMPARE(jailBreak.ServerVersion(), AmxModXVersion::V1_8_2);
    QCOMPARE(menu.ServerVersion(), AmxModXVersion::V1_8_2);
    // This window got 1.9 from the settings file, which counts as being told, so the 1.8.2
    // compiler doesn't change it.
    QCOMPARE(deathRun->ServerVersion(), AmxModXVersion::V1_9);
    auto* note = deathRun->findChild<QLabel*>(QStringLiteral("CompilerVersionNote"));
    // isHidden and not isVisible: this window is never shown, so isVisible would be false whatever
    // the note's own state.
    QVERIFY(!note->isHidden());
    QVERIFY2(note->toolTip().startsWith(QStringLiteral("Компилятор из AMX Mod X 1.8.2, а на сервере 1.9")),
             qPrintable(note->toolTip()));
    QVERIFY(jailBreak.findChild<QLabel*>(QStringLiteral("CompilerVersionNote"))->isHidden());
}

// «Установить в папку сервера» without a compile: the plugin is compiled first, then installed.
void TestCompileWindow::installCompilesFirst()
{
    if (!compiler10_)
        QSKIP(RealCompilersSkipped);
    const Environment compiler("BRASTEL_AMXXPC", *compiler10_);
    const QString game = OwnFolder(folder_) + QStringLiteral("/cstrike");
    brastel::testing::MakeGameFolder(game);
    TForm5 window;
    window.show();
    // The controls are filled, but the code is neither created nor saved. The installed file is
    // therefore called DR_Free.amxx, not after a saved .sma.
    WriteControls(ReadKindSettingsJson<DeathRunPluginKind>(
                      Fixture(QStringLiteral("deathrun_example.json")).toStdString()),
                  window.Controls());
    window.findChild<QAction*>(QStringLiteral("InstallAction"))->trigger();
    auto* dialog = window.findChild<ServerInstallDialog*>();
    QVERIFY(dialog);
    Child<QLineEdit>(dialog, "FolderEdit")->setText(game);
    CompilePanel* panel = Panel(window);
    // Connected before the button is pressed, so the end of the compile can't be missed.
    QSignalSpy compiled(panel, &CompilePanel::Compiled);
    MessageBoxRecorder boxes;
    Child<QPushButton>(dialog, "InstallButton")->click();
    // The click returns while the compiler is still running; installing follows once it has ended.
    QCOMPARE(Child<QPlainTextEdit>(dialog, "ReportText")->toPlainText(),
             QStringLiteral("Плагин компилируется…"));
    QVERIFY(compiled.wait(60000));
    // No question or error may appear on the way. The condition in the message keeps boxes[0] from
    // being read when the list is empty, as the message can be worked out even if the check
    // passes.
    QVERIFY2(boxes.boxes.isEmpty(), boxes.boxes.isEmpty() ? "" : qPrintable(boxes.boxes[0].text));
    QFile amxx(game + QStringLiteral("/addons/amxmodx/plugins/DR_Free.amxx"));
    QVERIFY(amxx.open(QIODevice::ReadOnly));
    QCOMPARE(QByteArray::fromStdString(*PluginToDeliver(window)->compiled), amxx.readAll());
    QVERIFY(Child<QPlainTextEdit>(dialog, "ReportText")->toPlainText() !=
            QStringLiteral("Плагин компилируется…"));
}

void TestCompileWindow::failuresSayWhyAndWriteNothing_data()
{
    QTest::addColumn<QString>("compiler"); // a stand-in's script, or none at all
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("no compiler") << QString() << false
                                 << QStringLiteral("Не скомпилировано: Компилятор AMX Mod X не найден")
                                 << QStringLiteral("addons/amxmodx/scripting");
    // exec puts sleep in the shell's place, so stopping the process stops the sleep itself. The
    // full path is needed because PATH points nowhere during the test.
    QTest::newRow("cancelled") << QStringLiteral("exec /bin/sleep 30") << true
                               << QStringLiteral("Компиляция отменена")
                               << QStringLiteral("Компиляция отменена; ничего не записано.");
    // The same script left alone: 30 seconds is far beyond the limit of 500 ms, which the message
    // gives as 0.5 с.
    QTest::newRow("time limit") << QStringLiteral("exec /bin/sleep 30") << false
                                << QStringLiteral("Не скомпилировано")
                                << QStringLiteral("не закончил работу за 0.5 с");
    // echo is built into the shell and needs no PATH. The program ends normally, so it is its
    // output that gives it away.
    QTest::newRow("no AMX Mod X compiler")
        << QStringLiteral("echo 'Hello'") << false << QStringLiteral("Не скомпилировано")
        << QStringLiteral(
               "— не компилятор AMX Mod X: он выводит «Hello». Компилятор AMX Mod X входит в AMX Mod X");
}

void TestCompileWindow::failuresSayWhyAndWriteNothing()
{
    QFETCH(QString, compiler);
    QFETCH(bool, cancel);
    QFETCH(QString, summary);
    QFETCH(QString, outcome);
    const Environment noPath("PATH", QStringLiteral("/nowhere"));
    const QString program = compiler.isEmpty()
                                ? QString()
                                : StandInCompiler(folder_.filePath(QStringLiteral("stand-in-") +
                                                                   QTest::currentDataTag()),
                                                  compiler.toUtf8());
    const Environment standIn("BRASTEL_AMXXPC", program);
    TForm5 window;
    window.show();
    const QString folder = OwnFolder(folder_);
    CreateAndSave(window, folder, Fixture(QStringLiteral("deathrun_example.json")));
    // An earlier result in the place where the new .amxx would go. It has to survive each of the
    // failures byte for byte.
    QFile old(folder + QStringLiteral("/dr.amxx"));
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("yesterday") > 0);
    old.close();

    CompilePanel* panel = Panel(window);
    // Set before the compile starts. If the limit failed to stop the sleeping script, it would end
    // by itself after 30 seconds, inside the 60 seconds of WaitForCompile, and the text checks
    // would then fail.
    panel->SetTimeLimit(500);
    panel->Compile();
    if (cancel) {
        QVERIFY(panel->IsCompiling());
        QTest::mouseClick(panel->CancelButton(), Qt::LeftButton);
    }
    // In the row without a compiler there may be nothing to wait for, and this returns at once.
    QVERIFY(WaitForCompile(panel));
    QVERIFY2(panel->ResultButton()->toolTip().startsWith(summary),
             qPrintable(panel->ResultButton()->toolTip()));
    QVERIFY2(panel->MessageList()->Outcome()->text().contains(outcome),
             qPrintable(panel->MessageList()->Outcome()->text()));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("yesterday"));
}

void TestCompileWindow::compilerDialogSaysWhatTheCompilerIs()
{
    const Environment noPath("PATH", QStringLiteral("/nowhere"));
    TForm4 window;
    window.show();
    // trigger() returns with the dialog still open, so the test can go on working with it.
    Panel(window)->CompileButton()->menu()->findChild<QAction*>(QStringLiteral("CompilerAction"))->trigger();
    auto* dialog = window.findChild<CompilerDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Компилятор AMX Mod X"));
    auto* path = Child<QLineEdit>(dialog, "CompilerPath");
    auto* status = Child<QLabel>(dialog, "CompilerStatus");
    QPushButton* ok = Child<QDialogButtonBox>(dialog, "Buttons")->button(QDialogButtonBox::Ok);
    QVERIFY(status->text().startsWith(QStringLiteral("Компилятор AMX Mod X не найден")));

    struct Case {
        QString program;
        QString status;
        bool usable;
    };
    // The usable compiler, if there is one, is added last, so that its path is the one in the
    // dialog when OK is clicked.
    std::vector<Case> cases = {
        {folder_.filePath(QStringLiteral("none/amxxpc")), QStringLiteral("Файла компилятора AMX Mod X"),
         false},
        {StandInCompiler(folder_.filePath(QStringLiteral("other")), "echo 'Hello'"),
         QStringLiteral("— не компилятор AMX Mod X: он выводит «Hello»"), false},
    };
    if (compiler10_)
        cases.push_back(
            {*compiler10_, QStringLiteral("Компилятор AMX Mod X 1.10 (он называет себя 1.10.0)."), true});
    for (const Case& c : cases) {
        path->setText(c.program);
        // Asks for the check directly, so the status can be read on the next line.
        dialog->CheckPath();
        QVERIFY2(status->text().contains(c.status), qPrintable(status->text()));
        // OK is enabled only for a program recognised as the compiler, so a wrong path can't be
        // accepted.
        QCOMPARE(ok->isEnabled(), c.usable);
    }
    if (!compiler10_)
        QSKIP(RealCompilersSkipped);
    ok->click();
    QCOMPARE(ProgramSettings().value(CompilerSettingsKey).toString(), *compiler10_);
    // The accepted path takes effect at once, without a restart. With PATH and the variable giving
    // nothing, the stored setting is what leads to this compiler.
    QCOMPARE(CompilerWatch::Instance().Current()->version, std::optional(AmxModXVersion::V1_10));
}

// Makes a full QApplication, which the widgets need. The .moc file is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestCompileWindow)
#include "tst_compile_window.moc"
