// SPDX-License-Identifier: GPL-3.0-or-later
// The «На сервер» button of the generator windows, driven as a user would: the package saved from
// a window, and the install dialog with its folder.

#include "core/Messages.h"
#include "core/server/ServerPlugin.h"
#include "kinds/GeneratorWindows.h"
#include "qt/files/PluginText.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/ServerInstallDialog.h"

#include "ServerFolder.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

using namespace brastel;
using namespace brastel::testing;

namespace {

// Drives the generator windows through their named child widgets and menu actions, then checks the
// archive or folder on disk, the dialog's texts and the message boxes raised. File dialogs and
// message boxes are answered by SaveDialogAnswer and MessageBoxRecorder objects, which have to
// exist before the action that opens such a dialog. Settings live in a temporary folder and are
// emptied before each test, so a remembered folder passes between windows within a test but not
// between tests. An action is triggered directly, without opening its menu.
void Trigger(QWidget* window, const char* action)
{
    auto* menu = Child<QMenu>(window, "ServerMenu");
    Child<QAction>(menu, action)->trigger();
}

// The files of a zip archive by path, unpacked by Debian's unzip.
FolderSnapshot Unpacked(const QString& zip)
{
    // The temporary folder disappears on return; the snapshot already holds what was in it. If
    // unzip is missing or reports an error, the result is one marker entry instead of an empty
    // map, so a failed comparison shows why.
    QTemporaryDir folder;
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty() ||
        QProcess::execute(unzip, {QStringLiteral("-q"), zip, QStringLiteral("-d"), folder.path()}) != 0)
        return {{QStringLiteral("<not unpacked>"), {}}};
    return Snapshot(folder.path());
}

} // namespace

class TestServerWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void packageHoldsTheWindowsCode();
    void packageOfStaleCodeAsksFirst();
    void installDialogFindsTheFolder();
    void installNeedsACompiledPlugin();

private:
    // A member, so that the folder outlives all tests that read or write settings in it.
    QTemporaryDir settingsFolder_; // the program's settings, the remembered folder among them
};

void TestServerWindow::initTestCase()
{
    SetMessageLanguage(MessageLanguage::Russian);
    // QSettings takes the path when an object is made, so this must come before the first window.
    // Without it the tests would read and change the settings of the user who runs them.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder_.path());
}

// Clears what the previous test remembered. The install dialog test expects an empty folder field
// at first, which a folder kept from another test would break.
void TestServerWindow::init()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brastel"),
              QStringLiteral("Brastel"))
        .clear();
}

void TestServerWindow::packageHoldsTheWindowsCode()
{
    TForm3 window;
    Child<LabeledEdit>(&window, "LabeledEdit21")->setText(QStringLiteral("Меню сервера"));
    Child<QComboBox>(&window, "CodePageList")->setCurrentText(QStringLiteral("windows-1251"));
    QTemporaryDir folder;
    // The answer has no extension, yet the archive is looked for as server.zip below: the window
    // has to add the suffix itself.
    SaveDialogAnswer answer(folder.filePath(QStringLiteral("server")));

    // No create yet: the package gets the plugin of the fields, not the window's first text.
    Trigger(&window, "PackageAction");
    QCOMPARE(answer.requests.size(), 1);
    // The suggested name comes from the menu's title: "Меню сервера" is written in Latin letters,
    // with an underscore for the space. The .sma inside the archive has the same base name.
    QCOMPARE(answer.requests[0].startPath, QStringLiteral("Menyu_servera.zip"));
    QCOMPARE(answer.requests[0].filter, QStringLiteral("Архив ZIP (*.zip)"));
    const QString code = window.Memo()->BufferText();
    // The memo must now hold the code generated from the current fields, which shows that the
    // action created it before packing.
    QCOMPARE(code.toStdString(), MenuPluginKind::Generate(window.ReadSettings()));
    const FolderSnapshot files = Unpacked(folder.filePath(QStringLiteral("server.zip")));
    // The source is packed in the code page chosen in the window, not in UTF-8, so the comparison
    // is made on encoded bytes.
    QCOMPARE(files.value(QStringLiteral("addons/amxmodx/scripting/Menyu_servera.sma")),
             EncodeInCodePage(code, QStringLiteral("windows-1251")).bytes);
    QCOMPARE(files.keys().size(), 3);
    QVERIFY2(window.SavedNote().startsWith(QStringLiteral("Сохранено: server.zip — windows-1251, ")),
             qPrintable(window.SavedNote()));

    // A hand edit goes in as it stands; the dialog opens where the last package went.
    window.Memo()->ReplaceBufferText(QStringLiteral("// правка\r\n"));
    // The first package is still there under the same name, so the second save asks whether to
    // replace it; any other answer would keep the old archive and fail the comparison below.
    MessageBoxRecorder boxes(QMessageBox::Yes); // replace the package
    Trigger(&window, "PackageAction");
    // The remembered path is the one the dialog returned, still without the suffix that was added
    // for writing.
    QCOMPARE(answer.requests[1].startPath, folder.filePath(QStringLiteral("server")));
    QCOMPARE(Unpacked(folder.filePath(QStringLiteral("server.zip")))
                 .value(QStringLiteral("addons/amxmodx/scripting/Menyu_servera.sma")),
             QByteArray("// \xef\xf0\xe0\xe2\xea\xe0\r\n"));
}

void TestServerWindow::packageOfStaleCodeAsksFirst()
{
    TForm4 window;
    Child<QPushButton>(&window, "Button1")->click(); // create
    // The field changes after the code was created, so the memo no longer matches the fields; this
    // is what makes the window ask.
    Child<LabeledEdit>(&window, "LabeledEdit1")->setText(QStringLiteral("Новое меню"));
    QTemporaryDir folder;
    SaveDialogAnswer answer(folder.filePath(QStringLiteral("vip.zip")));
    MessageBoxRecorder boxes(QMessageBox::Cancel); // neither made anew nor the old code
    Trigger(&window, "PackageAction");
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Question);
    // Cancel must end the action before the file dialog is reached, so there is neither a request
    // nor a file.
    QVERIFY(answer.requests.isEmpty());
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("vip.zip"))));
}

void TestServerWindow::installDialogFindsTheFolder()
{
    QTemporaryDir folder;
    const QString game = folder.filePath(QStringLiteral("cstrike"));
    MakeGameFolder(game);
    auto window = std::make_unique<TForm5>();
    window->show();
    // The call returns while the dialog is still open, which lets the test go on to work in it.
    Trigger(window.get(), "InstallAction");
    auto* dialog = window->findChild<ServerInstallDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Установить в папку сервера"));
    // The plan names the files to be installed before any folder has been chosen.
    QVERIFY(Child<QLabel>(dialog, "PlanLabel")->text().contains(QStringLiteral("plugins/deathrun.amxx")));
    auto* edit = Child<QLineEdit>(dialog, "FolderEdit");
    auto* note = Child<QLabel>(dialog, "FolderNote");
    auto* install = Child<QPushButton>(dialog, "InstallButton");
    QCOMPARE(edit->text(), QString());
    QVERIFY(!install->isEnabled());

    // The path is typed key by key, so the note and the button follow each change. The finished
    // path exists but lies inside the game folder, where there is no addons/amxmodx, and the
    // button has to stay disabled.
    QTest::keyClicks(edit, folder.filePath(QStringLiteral("cstrike/addons")));
    QVERIFY2(note->text().startsWith(QStringLiteral("В папке «%1» нет AMX Mod X")
                                         .arg(folder.filePath(QStringLiteral("cstrike/addons")))),
             qPrintable(note->text()));
    QVERIFY(!install->isEnabled());

    SaveDialogAnswer answer(game);
    Child<QPushButton>(dialog, "ChooseFolderButton")->click();
    QCOMPARE(answer.requests.size(), 1);
    QCOMPARE(answer.requests[0].mode, FileDialogMode::Folder);
    QCOMPARE(edit->text(), game);
    QCOMPARE(note->text(), QStringLiteral("AMX Mod X: %1/addons/amxmodx").arg(game));
    QVERIFY(install->isEnabled());
    // Choosing a usable folder is enough to remember it; nothing has been installed at this point.
    QCOMPARE(RememberedServerFolder(), game);

    // Another window opens its dialog on the remembered folder.
    TForm6 other;
    // This window is never shown: the action works on a hidden one too, and a dialog of another
    // kind of plugin gets the same folder.
    Trigger(&other, "InstallAction");
    QCOMPARE(Child<QLineEdit>(other.findChild<ServerInstallDialog*>(), "FolderEdit")->text(), game);
}

void TestServerWindow::installNeedsACompiledPlugin()
{
    QTemporaryDir folder;
    const QString game = folder.filePath(QStringLiteral("cstrike"));
    MakeGameFolder(game);
    const FolderSnapshot before = Snapshot(game);
    TForm3 window;
    window.show();
    Trigger(&window, "InstallAction");
    auto* dialog = window.findChild<ServerInstallDialog*>();
    // Setting the text has to enable the button just as typing does. A click on a disabled button
    // does nothing, so the message box expected below also proves that the folder was accepted.
    Child<QLineEdit>(dialog, "FolderEdit")->setText(game);
    MessageBoxRecorder boxes;
    Child<QPushButton>(dialog, "InstallButton")->click();
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes[0].text,
             QStringLiteral("Плагин ещё не скомпилирован: установить можно только готовый плагин (.amxx)."));
    // The refusal must come before anything is written, so the game folder equals its snapshot and
    // the report stays empty.
    QCOMPARE(Snapshot(game), before);
    QVERIFY(Child<QPlainTextEdit>(dialog, "ReportText")->toPlainText().isEmpty());
}

QTEST_MAIN(TestServerWindow)
#include "tst_server_window.moc"
