// SPDX-License-Identifier: GPL-3.0-or-later
// The plugin onto a server: the package's zip file unpacked by a real unzip, and the install into
// a server folder, with the admin's own files and failures on the way.

#include "core/Messages.h"
#include "core/server/PluginList.h"
#include "core/server/ServerPlugin.h"
#include "kinds/PluginKinds.h"
#include "qt/files/FileError.h"
#include "qt/server/ServerInstall.h"
#include "qt/server/ServerPackageFile.h"

#include "FileSizeLimit.h"
#include "ServerFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace brastel;
using namespace brastel::testing;

namespace {

// Returned by value, so a test can drop or replace the compiled part of its own copy without
// changing what the next test starts from.
ServerPlugin TestPlugin()
{
    // The length is given because the bytes hold a NUL: 4 for AMXX, 1 for the NUL and 8 for
    // "compiled" make 13. Without it the string would end after AMXX, and code that cuts binary
    // data at a NUL would go unnoticed.
    return {"MyMenu", MenuPluginKind::Generate(MenuSettings{}), std::string("AMXX\0compiled", 13),
            std::nullopt};
}

// The plan as files by path, as a folder snapshot holds them.
FolderSnapshot PlanOf(const std::vector<ServerFile>& files)
{
    FolderSnapshot plan;
    // fromStdString copies by size, so the NUL in the compiled plugin survives into the plan and
    // the comparison covers the bytes after it.
    for (const ServerFile& file : files)
        plan.insert(QString::fromStdString(file.path), QByteArray::fromStdString(file.bytes));
    return plan;
}

// Unpacks a zip file into folder with Debian's unzip, replacing files without a question (as an
// admin who answers "yes to all").
void Unzip(const QString& zip, const QString& folder)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    QVERIFY2(!unzip.isEmpty(), "unzip is not installed (scripts/setup.sh test installs it)");
    QProcess process;
    // Without -o unzip would stop to ask about a file that already exists, and nobody answers it
    // here. With -d it creates the target folder when there is none.
    process.start(unzip, {QStringLiteral("-q"), QStringLiteral("-o"), zip, QStringLiteral("-d"), folder});
    QVERIFY(process.waitForFinished());
    // The exit code means something only after a normal exit, so a crash is ruled out first. What
    // unzip wrote to its error output becomes the failure text.
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());
}

// Turns the outcome of an action into text a test can compare. Only Error is caught; another
// exception type passes through and fails the test by itself.
QString Message(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& error) {
        return ErrorMessage(error);
    }
    // A text that matches none of the expected messages, so an action that wrongly succeeds fails
    // the comparison and the log shows why.
    return QStringLiteral("<no error>");
}

} // namespace

// Qt Test runs the private slots in the order declared here, and calls a slot once per row when a
// slot of the same name ending in _data exists. Each test builds its own temporary folder, so none
// depends on files left by another.
class TestServerDelivery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void packageUnpacksToThePlan_data();
    void packageUnpacksToThePlan();
    void packageOverAServerAddsOnlyItsFiles();
    void packageThatCannotBeWrittenKeepsTheOldFile();

    void installFindsAmxModX_data();
    void installFindsAmxModX();
    void firstInstallAddsTheFilesAndTheList();
    void installAgainKeepsBackupsAndTheAdminsLines();
    void missingConfigsFolderIsCreated();
    void readOnlyFolderChangesNothing();
    void pluginWithoutAmxxIsRefused();
};

void TestServerDelivery::initTestCase()
{
    // The tests below compare Russian texts, so the language has to be set before the first of
    // them runs.
    SetMessageLanguage(MessageLanguage::Russian); // as the desktop program
}

void TestServerDelivery::packageUnpacksToThePlan_data()
{
    QTest::addColumn<bool>("compiled");
    QTest::newRow("source only") << false;
    QTest::newRow("compiled") << true;
}

void TestServerDelivery::packageUnpacksToThePlan()
{
    QFETCH(bool, compiled);
    ServerPlugin plugin = TestPlugin();
    // The plan is taken from the same changed plugin further down, so this row expects the archive
    // to match a package made without compiled bytes.
    if (!compiled)
        plugin.compiled.reset();
    QTemporaryDir folder;
    const QString zip = folder.filePath(QStringLiteral("MyMenu.zip"));
    WriteServerPackage(zip, plugin);

    const QString empty = folder.filePath(QStringLiteral("unpacked"));
    Unzip(zip, empty);
    QCOMPARE(Snapshot(empty), PlanOf(ServerPackage(plugin)));
    // Only the bits in the mask are compared: the owner must be able to read and write, while
    // execute for the owner and write for others must be off. Group bits and read for others may
    // differ.
    QCOMPARE(QFileInfo(empty + QStringLiteral("/addons/amxmodx/scripting/MyMenu.sma")).permissions() &
                 (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteOther),
             QFile::ReadOwner | QFile::WriteOwner);
    // Nothing beside the package: the archive was written under another name and renamed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("MyMenu.zip"), QStringLiteral("unpacked")}));
}

void TestServerDelivery::packageOverAServerAddsOnlyItsFiles()
{
    QTemporaryDir folder;
    const QString game = folder.filePath(QStringLiteral("cstrike"));
    MakeGameFolder(game);
    const FolderSnapshot before = Snapshot(game);
    const ServerPlugin plugin = TestPlugin();
    const FolderSnapshot plan = PlanOf(ServerPackage(plugin));
    const QString zip = folder.filePath(QStringLiteral("MyMenu.zip"));
    WriteServerPackage(zip, plugin);

    Unzip(zip, game);
    FolderSnapshot expected = before;
    for (auto file = plan.begin(); file != plan.end(); ++file) {
        // insert() replaces the value of a key that exists. Without this check, a package file
        // with the same path as a server file would overwrite it in the expected snapshot too, and
        // the loss would pass as correct.
        QVERIFY2(!before.contains(file.key()), qPrintable(file.key()));
        expected.insert(file.key(), file.value());
    }
    QCOMPARE(Snapshot(game), expected);
}

void TestServerDelivery::packageThatCannotBeWrittenKeepsTheOldFile()
{
#ifndef Q_OS_UNIX
    QSKIP("a full disk is made with a file size limit, which only Unix has");
#else
    QTemporaryDir folder;
    const QString zip = folder.filePath(QStringLiteral("MyMenu.zip"));
    WriteFile(zip, "the old package");
    QString message;
    {
        // The block bounds the lifetime of the limit to this one write, so the checks after it run
        // without it. The message is declared outside to outlive the block.
        const FileSizeLimit fullDisk(100); // the package is some kilobytes
        // If the limit did not take hold, the write could succeed and the test would prove nothing
        // about a failed one.
        QVERIFY(fullDisk.active());
        message = Message([&] { WriteServerPackage(zip, TestPlugin()); });
    }
    // Only the beginning is compared; whatever follows the file name in the message is left open.
    QVERIFY2(message.startsWith(QStringLiteral("Не удаётся создать файл \"%1\". ").arg(zip)),
             qPrintable(message));
    // The snapshot covers the whole folder, so it shows both that the old bytes are intact and
    // that no partly written archive stayed beside them.
    QCOMPARE(Snapshot(folder.path()), (FolderSnapshot{{QStringLiteral("MyMenu.zip"), "the old package"}}));
#endif
}

void TestServerDelivery::installFindsAmxModX_data()
{
    QTest::addColumn<QString>("chosen");
    // Paths in the rows are relative to the temporary folder. A row fills either this column or
    // the message, and the test picks its branch by which one is empty.
    QTest::addColumn<QString>("found"); // empty: refused with message
    QTest::addColumn<QString>("message");
    const QString amxModX = QStringLiteral("hlds/cstrike/addons/amxmodx");
    QTest::newRow("game folder") << "hlds/cstrike" << amxModX << "";
    QTest::newRow("AMX Mod X's folder") << "hlds/cstrike/addons/amxmodx" << amxModX << "";
    QTest::newRow("the server's folder above") << "hlds" << amxModX << "";
    // Refused although amxmodx lies directly inside: the search accepts the game folder, the
    // amxmodx folder itself or the folder above the game, but not this level between them.
    QTest::newRow("addons") << "hlds/cstrike/addons" << ""
                            << "В папке «%1» нет AMX Mod X. Выберите папку игры";
    QTest::newRow("another folder") << "hlds/cstrike/maps" << "" << "В папке «%1» нет AMX Mod X.";
    QTest::newRow("no such folder") << "hlds/cstrike/missing" << "" << "Папки «%1» нет.";
    // A path that exists but is a file gets the same answer as a path that does not exist.
    QTest::newRow("a file") << "hlds/cstrike/liblist.gam" << "" << "Папки «%1» нет.";
}

void TestServerDelivery::installFindsAmxModX()
{
    QFETCH(QString, chosen);
    QFETCH(QString, found);
    QFETCH(QString, message);
    QTemporaryDir folder;
    MakeGameFolder(folder.filePath(QStringLiteral("hlds/cstrike")));
    // The "another folder" row needs a folder that exists but has no AMX Mod X in it; otherwise it
    // would get the message for a missing folder.
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("hlds/cstrike/maps"))));
    const QString path = folder.filePath(chosen);
    if (!found.isEmpty()) {
        QCOMPARE(FindAmxModXFolder(path), folder.filePath(found));
        return;
    }
    const QString refused = Message([&] { FindAmxModXFolder(path); });
    QVERIFY2(refused.startsWith(message.arg(QDir::toNativeSeparators(path))), qPrintable(refused));
    const FolderSnapshot before = Snapshot(folder.path());
    // Installing must refuse with the same text as the search alone. The snapshot is taken from
    // the temporary root, so a stray file above the game folder would be noticed too.
    QVERIFY(Message([&] { InstallPlugin(path, TestPlugin()); }).startsWith(refused));
    QCOMPARE(Snapshot(folder.path()), before);
}

void TestServerDelivery::firstInstallAddsTheFilesAndTheList()
{
    QTemporaryDir folder;
    const QString game = folder.filePath(QStringLiteral("cstrike"));
    MakeGameFolder(game);
    const FolderSnapshot before = Snapshot(game);
    const ServerPlugin plugin = TestPlugin();

    const InstallResult result = InstallPlugin(game, plugin);

    FolderSnapshot expected = before;
    expected.insert(QStringLiteral("addons/amxmodx/plugins/MyMenu.amxx"),
                    QByteArray::fromStdString(*plugin.compiled));
    expected.insert(QStringLiteral("addons/amxmodx/scripting/MyMenu.sma"),
                    QByteArray::fromStdString(plugin.source));
    // nullopt stands for a list that does not exist yet, so the expected content is what the merge
    // makes from nothing.
    expected.insert(QStringLiteral("addons/amxmodx/configs/plugins-brastel.ini"),
                    QByteArray::fromStdString(MergePluginList(std::nullopt, "MyMenu.amxx")));
    QCOMPARE(Snapshot(game), expected); // plugins.ini as it was, nothing left behind
    QCOMPARE(result.amxModXFolder, game + QStringLiteral("/addons/amxmodx"));
    QCOMPARE(InstallReport(result, plugin),
             QStringLiteral("Плагин MyMenu установлен в «%1/addons/amxmodx»:\n"
                            "plugins/MyMenu.amxx — новый файл\n"
                            "scripting/MyMenu.sma — новый файл\n"
                            "configs/plugins-brastel.ini — создан со строкой MyMenu.amxx\n"
                            "plugins.ini не тронут. Плагин заработает после следующей смены карты (или "
                            "перезапуска сервера).")
                 .arg(game));
}

void TestServerDelivery::installAgainKeepsBackupsAndTheAdminsLines()
{
    QTemporaryDir folder;
    const QString game = folder.filePath(QStringLiteral("cstrike"));
    MakeGameFolder(game);
    ServerPlugin plugin = TestPlugin();
    InstallPlugin(game, plugin);
    const QString list = game + QStringLiteral("/addons/amxmodx/configs/plugins-brastel.ini");
    // The plugin's line carries a comment of the admin's and still counts as present, so the file
    // must come back byte for byte, with its CRLF line ends and without a .bak.
    const QByteArray adminsList = "; мои плагины\r\nother.amxx\r\nMyMenu.amxx ; поставил сам\r\n";
    WriteFile(list, adminsList);
    // Copied before the plugin changes, because the .bak files are compared with these first bytes
    // after the second install.
    const ServerPlugin first = plugin;
    plugin.compiled = "AMXX second";
    plugin.source = "second source";

    const InstallResult result = InstallPlugin(game, plugin);
    const FolderSnapshot after = Snapshot(game);
    const QString plugins = QStringLiteral("addons/amxmodx/plugins/");
    const QString scripting = QStringLiteral("addons/amxmodx/scripting/");
    QCOMPARE(after.value(plugins + "MyMenu.amxx"), QByteArray("AMXX second"));
    QCOMPARE(after.value(plugins + "MyMenu.amxx.bak"), QByteArray::fromStdString(*first.compiled));
    QCOMPARE(after.value(scripting + "MyMenu.sma"), QByteArray("second source"));
    QCOMPARE(after.value(scripting + "MyMenu.sma.bak"), QByteArray::fromStdString(first.source));
    QCOMPARE(after.value(QStringLiteral("addons/amxmodx/configs/plugins-brastel.ini")), adminsList);
    QVERIFY(!after.contains(QStringLiteral("addons/amxmodx/configs/plugins-brastel.ini.bak")));
    const QString report = InstallReport(result, plugin);
    QVERIFY2(report.contains(
                 QStringLiteral("plugins/MyMenu.amxx — заменён, прежний сохранён как MyMenu.amxx.bak")),
             qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("configs/plugins-brastel.ini — строка MyMenu.amxx уже есть")),
             qPrintable(report));

    // The list without the plugin's line: the line added, the admin's lines kept, the old list kept.
    WriteFile(list, "; мои плагины\r\nother.amxx\r\n; MyMenu.amxx\r\n");
    // The third install brings the same plugin as the second. The commented-out "; MyMenu.amxx"
    // does not count as its line, so a real one is added at the end, with CRLF like the rest of
    // the list.
    const InstallResult again = InstallPlugin(game, plugin);
    const FolderSnapshot last = Snapshot(game);
    QCOMPARE(last.value(QStringLiteral("addons/amxmodx/configs/plugins-brastel.ini")),
             QByteArray("; мои плагины\r\nother.amxx\r\n; MyMenu.amxx\r\nMyMenu.amxx\r\n"));
    QCOMPARE(last.value(QStringLiteral("addons/amxmodx/configs/plugins-brastel.ini.bak")),
             QByteArray("; мои плагины\r\nother.amxx\r\n; MyMenu.amxx\r\n"));
    // The first install wrote the first bytes, and the second moved them to .bak and wrote "AMXX
    // second". A backup made again now would put "AMXX second" into .bak and lose the first
    // version.
    QCOMPARE(last.value(plugins + "MyMenu.amxx.bak"),
             QByteArray::fromStdString(*first.compiled)); // unchanged files: no new .bak
    QVERIFY(InstallReport(again, plugin).contains(QStringLiteral("plugins/MyMenu.amxx — не изменился")));
}

void TestServerDelivery::missingConfigsFolderIsCreated()
{
    QTemporaryDir folder;
    const QString game = folder.filePath(QStringLiteral("cstrike"));
    MakeGameFolder(game);
    QVERIFY(QDir(game + QStringLiteral("/addons/amxmodx/configs")).removeRecursively());
    QVERIFY(QDir(game + QStringLiteral("/addons/amxmodx/scripting")).removeRecursively());

    // Here the amxmodx folder itself is passed instead of the game folder, so this form of the
    // path is covered for a whole install as well.
    InstallPlugin(game + QStringLiteral("/addons/amxmodx"), TestPlugin());
    const FolderSnapshot after = Snapshot(game);
    QCOMPARE(after.value(QStringLiteral("addons/amxmodx/configs/plugins-brastel.ini")),
             QByteArray::fromStdString(MergePluginList(std::nullopt, "MyMenu.amxx")));
    QVERIFY(after.contains(QStringLiteral("addons/amxmodx/scripting/MyMenu.sma")));
    QVERIFY(!after.contains(QStringLiteral("addons/amxmodx/configs/plugins.ini"))); // never made either
}

void TestServerDelivery::readOnlyFolderChangesNothing()
{
    QTemporaryDir folder;
    const QString game = folder.filePath(QStringLiteral("cstrike"));
    MakeGameFolder(game);
    const ServerPlugin first = TestPlugin();
    InstallPlugin(game, first); // a plugin there already, to be replaced

    const QString amxModX = game + QStringLiteral("/addons/amxmodx");
    const QStringList folders{amxModX + "/plugins", amxModX + "/scripting", amxModX + "/configs", amxModX};
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
    // QTemporaryDir gives access to its owner only. Another user needs read and execute here to
    // reach the game folder; otherwise the install would fail for a reason other than the
    // read-only folders.
    QVERIFY(QFile::setPermissions(folder.path(), readOnly | QFile::WriteOwner)); // an ordinary user gets in
    for (const QString& path : folders)
        QVERIFY(QFile::setPermissions(path, readOnly));
    // Taken after the first install, so it holds the first plugin, which has to survive the failed
    // replacement.
    const FolderSnapshot before = Snapshot(game);

    ServerPlugin second = first;
    second.compiled = "AMXX second";
    QString message;
    {
        // Root may write into folders whatever their permission bits say, so the install has to
        // run as another user for them to matter. The block limits this to the one call.
        const OrdinaryUser user;
        if (!user.Bound())
            QSKIP("running as root without another user to become: folders cannot be read-only for it");
        message = Message([&] { InstallPlugin(game, second); });
    }
    // Write permission comes back before the checks, since a failed check returns at once and the
    // temporary folder could then not be removed.
    for (const QString& path : folders)
        QVERIFY(QFile::setPermissions(path, readOnly | QFile::WriteOwner));

    // The first file written is the copy of the plugin it would replace.
    QVERIFY2(message.startsWith(QStringLiteral("Файлы сервера не изменены. Не удаётся создать файл \"%1\". ")
                                    .arg(amxModX + QStringLiteral("/plugins/MyMenu.amxx.bak"))),
             qPrintable(message));
    QCOMPARE(Snapshot(game), before); // no .bak, no half-written file beside any
}

void TestServerDelivery::pluginWithoutAmxxIsRefused()
{
    QTemporaryDir folder;
    const QString game = folder.filePath(QStringLiteral("cstrike"));
    MakeGameFolder(game);
    const FolderSnapshot before = Snapshot(game);
    ServerPlugin plugin = TestPlugin();
    // The game folder is a good one, so the missing compiled part is the only ground for the
    // refusal, and the message is compared in full.
    plugin.compiled.reset();
    QCOMPARE(Message([&] { InstallPlugin(game, plugin); }),
             QStringLiteral("Плагин ещё не скомпилирован: установить можно только готовый плагин (.amxx)."));
    QCOMPARE(Snapshot(game), before);
}

// The tests open no window, so this main creates a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestServerDelivery)
#include "tst_server_delivery.moc"
