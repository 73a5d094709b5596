// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads to real FTP, FTPS and SFTP servers on 127.0.0.1: what lands on the server, the .bak of
// a second upload, the plugin list's line, and that a failure, a cancel, a server that dies or a
// server with another identity leaves the server's files whole and says what it left.
#include "core/Messages.h"
#include "core/server/PluginList.h"
#include "core/server/ServerPlugin.h"
#include "qt/remote/ServerJob.h"

#include "RemoteTestSite.h"

#include <QRandomGenerator>
#include <QTest>

using namespace brastel;
using namespace remote_test;

// Runs real uploads through ServerJob, one test row per protocol, and judges them by comparing the
// full map of files on the server before and after. Each test makes a Site, skips the row if that
// server cannot run, opens it, prepares files and takes a snapshot; then a JobRun collects the
// outcome while the job works. Failures are provoked by wrong connection data, or from inside the
// job's own signals so that they strike at a known point. The two types declared here travel as
// test data columns, which needs them known to Qt's metatype system.
Q_DECLARE_METATYPE(brastel::ServerProtocol)
Q_DECLARE_METATYPE(brastel::RemoteProblem)

namespace {

// These paths are relative to the game folder and serve both as keys of Site::Files() and as text
// expected in messages. The order in which an upload swaps the files is the same: .amxx, .sma,
// then the list.
const QString Amxx = QStringLiteral("addons/amxmodx/plugins/brastel_test.amxx");
const QString Sma = QStringLiteral("addons/amxmodx/scripting/brastel_test.sma");
const QString List = QStringLiteral("addons/amxmodx/configs/plugins-brastel.ini");

// The name is fixed because the path constants above end in it; a plugin with another name would
// land in files that no check looks at.
ServerPlugin Plugin(const QByteArray& source, const QByteArray& compiled)
{
    return ServerPlugin{"brastel_test", source.toStdString(), compiled.toStdString(), std::nullopt};
}

// The seed is fixed, so each run and each call gives the same bytes for a size. The size must be a
// multiple of 4, because whole 32-bit words are filled: 2 MiB is 524288 words. That also makes it
// right to leave the array uninitialized first.
QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// The rows hold only the protocol, so a test that uses them must fetch a column named "protocol"
// and nothing else.
void AddProtocolRows()
{
    QTest::addColumn<ServerProtocol>("protocol");
    QTest::newRow("FTP") << ServerProtocol::Ftp;
    QTest::newRow("FTPS") << ServerProtocol::Ftps;
    QTest::newRow("SFTP") << ServerProtocol::Sftp;
}

// The game folder's files without the temporary files an upload may leave when its server died.
QMap<QString, QByteArray> WithoutTemporaryFiles(QMap<QString, QByteArray> files)
{
    // The map was taken by value, so the caller's copy keeps the temporary files and can still be
    // checked for them.
    files.removeIf([](const auto& file) { return file.key().endsWith(QLatin1String(".brastel-new")); });
    return files;
}

} // namespace

class TestServerUpload : public QObject {
    Q_OBJECT

private:
    // The run is attached to the job before the upload starts, so no early signal can be missed.
    // The tests declare the job before the run they get back, which means that the run is
    // destroyed first. One job may be used for several uploads, one after the other, as
    // uploadTwice does.
    static std::unique_ptr<JobRun> Upload(ServerJob& job, Site& site, const ServerPlugin& plugin)
    {
        auto run = std::make_unique<JobRun>(job);
        job.StartUpload(site.profile, site.password, site.identity, UploadPlanFor(plugin));
        return run;
    }

private slots:
    // The tests look for Russian fragments in messages and summaries, so the language has to be
    // set before the first job runs.
    void initTestCase() { SetMessageLanguage(MessageLanguage::Russian); }

    void uploadTwice_data() { AddProtocolRows(); }
    void uploadTwice()
    {
        QFETCH(ServerProtocol, protocol);
        Site site(protocol);
        // A protocol whose server cannot run on this machine skips its row with the reason in the
        // log. QSKIP leaves the function, so the optional is only read when it holds a text.
        if (std::optional<QString> reason = site.CannotRun())
            QSKIP(qPrintable(*reason));
        QVERIFY(OpenSite(site));
        // Taken after the site is open and before the job starts, so each later difference is the
        // upload's doing.
        const QMap<QString, QByteArray> before = site.Files();

        ServerJob job;
        std::unique_ptr<JobRun> first = Upload(job, site, Plugin("first source", "first binary"));
        QVERIFY(first->Wait());
        QVERIFY2(!first->failure, qPrintable(first->Message()));
        QVERIFY(first->loggedIn);
        QCOMPARE(site.Read(Amxx), QByteArray("first binary"));
        QCOMPARE(site.Read(Sma), QByteArray("first source")); // scripting/ did not exist
        // The expected list comes from the same merge function with no existing list, so this
        // checks that its result arrives unaltered and does not repeat the format here.
        QCOMPARE(site.Read(List),
                 QByteArray::fromStdString(MergePluginList(std::nullopt, "brastel_test.amxx")));
        QMap<QString, QByteArray> expected = before;
        expected.insert(Amxx, "first binary");
        expected.insert(Sma, "first source");
        // The list's content was compared just above, so it can be read back here; what the
        // whole-map comparison adds is that no other file appeared, vanished or changed.
        expected.insert(List, site.Read(List));
        QCOMPARE(site.Files(), expected); // nothing else: no temporary file, no .bak, plugins.ini as it was
        QVERIFY2(first->summary.contains(QStringLiteral("после смены карты")), qPrintable(first->summary));

        // The admin's own lines in the list, around the plugin's.
        const QByteArray adminList =
            "; my plugins\r\nfirst.amxx\r\nbrastel_test.amxx debug ; mine\r\nlast.amxx\r\n";
        // The plugin's line carries an option and a comment, and the lines end in CRLF. The merge
        // must still recognise brastel_test.amxx in it and leave the bytes alone; a plain search
        // for an identical line would add a second one.
        site.Write(List, adminList);
        std::unique_ptr<JobRun> second = Upload(job, site, Plugin("second source", "second binary"));
        QVERIFY(second->Wait());
        QVERIFY2(!second->failure, qPrintable(second->Message()));
        expected.insert(Amxx, "second binary");
        expected.insert(Amxx + QStringLiteral(".bak"), "first binary");
        expected.insert(Sma, "second source");
        expected.insert(Sma + QStringLiteral(".bak"), "first source");
        expected.insert(List, adminList); // already loads the plugin: neither doubled nor rewritten
        // There is also no .bak of the list in the expected map: a file that needs no change must
        // not be backed up.
        QCOMPARE(site.Files(), expected);
        QVERIFY2(second->summary.contains(QStringLiteral(".bak")), qPrintable(second->summary));

        // A third upload replaces the .bak of the first: one backup, the last one.
        std::unique_ptr<JobRun> third = Upload(job, site, Plugin("third source", "third binary"));
        QVERIFY(third->Wait());
        QVERIFY2(!third->failure, qPrintable(third->Message()));
        // After three uploads "third binary" is live and "second binary" is the backup, while
        // "first binary" is gone. The swap therefore has to cope with a .bak that already exists.
        QCOMPARE(site.Read(Amxx + QStringLiteral(".bak")), QByteArray("second binary"));
        QCOMPARE(site.Read(Amxx), QByteArray("third binary"));
    }

    // Failures before anything is written: nothing on the server changes, the message is Russian
    // and names the problem.
    void failuresChangeNothing_data()
    {
        // The columns must match the order of the values streamed into each row. "failure" is a
        // keyword that the test body turns into a fault; the other two say which problem and which
        // words must come of it. The loop gives six rows and the FTP-only cases two more.
        QTest::addColumn<ServerProtocol>("protocol");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<RemoteProblem>("problem");
        QTest::addColumn<QString>("says");
        for (const auto& [name, protocol] :
             {std::pair{"FTP", ServerProtocol::Ftp}, std::pair{"FTPS", ServerProtocol::Ftps},
              std::pair{"SFTP", ServerProtocol::Sftp}}) {
            QTest::addRow("%s, wrong password", name)
                << protocol << "password" << RemoteProblem::WrongLogin
                << QStringLiteral("не принял имя пользователя или пароль");
            QTest::addRow("%s, no such game folder", name)
                << protocol << "folder" << RemoteProblem::NoSuchFolder
                << QStringLiteral("нет addons/amxmodx");
        }
        QTest::newRow("FTP, no right to write")
            << ServerProtocol::Ftp << "read-only" << RemoteProblem::PermissionDenied
            << QStringLiteral("не разрешает");
        QTest::newRow("FTP, nothing listens on the port")
            << ServerProtocol::Ftp << "port" << RemoteProblem::ConnectionRefused
            << QStringLiteral("отказал в соединении");
    }
    void failuresChangeNothing()
    {
        QFETCH(ServerProtocol, protocol);
        QFETCH(QString, failure);
        QFETCH(RemoteProblem, problem);
        QFETCH(QString, says);
        Site site(protocol);
        if (std::optional<QString> reason = site.CannotRun())
            QSKIP(qPrintable(*reason));
        // This has to be set before the site is opened, because it concerns the server's side. The
        // other faults are applied after opening: they only spoil what the job is told, while the
        // server stays as it is.
        site.readOnly = failure == QLatin1String("read-only");
        QVERIFY(OpenSite(site));
        // The admin's list gives the snapshot a file that an upload would want to change, so a
        // write that slipped through would show.
        site.Write(List, "; the admin's list\r\n");
        const QMap<QString, QByteArray> before = site.Files();
        if (failure == QLatin1String("password"))
            site.password = QStringLiteral("wrong");
        // The path points one level too deep: the job looks for addons/amxmodx below the game
        // folder, and there is none below cstrike/addons.
        if (failure == QLatin1String("folder"))
            site.profile.gameFolder = QStringLiteral("cstrike/addons");
        if (failure == QLatin1String("port"))
            site.profile.port = FreePort();

        ServerJob job;
        std::unique_ptr<JobRun> run = Upload(job, site, Plugin("source", "binary"));
        QVERIFY(run->Wait());
        QVERIFY(run->failure);
        QCOMPARE(run->failure->Problem(), problem);
        QVERIFY2(run->Message().contains(says), qPrintable(run->Message()));
        // Login is expected for the missing folder and the missing right to write, as both are
        // noticed only after it. A wrong password or a refused connection must not report a login.
        QCOMPARE(run->loggedIn,
                 problem != RemoteProblem::WrongLogin && problem != RemoteProblem::ConnectionRefused);
        QCOMPARE(site.Files(), before);
    }

    // The server dies while a file goes up (nothing changed) or between the swaps of two files
    // (the first is new with its .bak, the rest as they were): the message says which.
    void serverStoppedMidway_data()
    {
        // Each protocol gets two rows, six in all; the flag chooses the signal from which the
        // server is stopped.
        QTest::addColumn<ServerProtocol>("protocol");
        QTest::addColumn<bool>("whileSwapping");
        for (const auto& [name, protocol] :
             {std::pair{"FTP", ServerProtocol::Ftp}, std::pair{"FTPS", ServerProtocol::Ftps},
              std::pair{"SFTP", ServerProtocol::Sftp}}) {
            QTest::addRow("%s, while uploading", name) << protocol << false;
            QTest::addRow("%s, while swapping", name) << protocol << true;
        }
    }
    void serverStoppedMidway()
    {
        QFETCH(ServerProtocol, protocol);
        QFETCH(bool, whileSwapping);
        Site site(protocol);
        if (std::optional<QString> reason = site.CannotRun())
            QSKIP(qPrintable(*reason));
        QVERIFY(OpenSite(site));
        // All three files exist beforehand and all three would change: the list has no line for
        // the plugin yet. So the message has to place each of them among the updated or the
        // untouched ones, and a swapped file has an old version to keep as .bak.
        site.Write(Amxx, "old binary");
        site.Write(Sma, "old source");
        site.Write(List, "; the admin's list\nadmin.amxx\n");
        const QMap<QString, QByteArray> before = site.Files();
        // 2 MiB leaves room for a progress report from the first half of the transfer, which is
        // where the server is to be stopped.
        const QByteArray binary = RandomBytes(2 * 1024 * 1024);

        ServerJob job;
        // Connected directly: the server dies on the job's thread, at that very point.
        if (whileSwapping) {
            // The counter lives in the connected lambda, hence "mutable", and counts only steps
            // that name the .sma. The first is its upload, the second its swap; at that moment the
            // .amxx has been swapped and the list has not.
            QObject::connect(
                &job, &ServerJob::StepStarted, &job,
                [&site, seen = 0](const QString& step) mutable {
                    // The .sma's second step is its swap, after the .amxx's.
                    if (step.contains(Sma) && ++seen == 2)
                        site.Server().Stop();
                },
                Qt::DirectConnection);
        } else {
            QObject::connect(
                &job, &ServerJob::Progress, &job,
                [&site](qint64 sent, qint64 total) {
                    // Some bytes must be on their way, but less than half. With a total of about 2
                    // MiB, a report of 64 KiB stops the server and one of 1.5 MiB does not. If no
                    // report fell in that range, the upload would succeed and the check for a
                    // failure below would fail.
                    if (sent > 0 && sent < total / 2)
                        site.Server().Stop();
                },
                Qt::DirectConnection);
        }
        std::unique_ptr<JobRun> run = Upload(job, site, Plugin("new source", binary));
        QVERIFY(run->Wait());
        QVERIFY(run->failure);
        const QString message = run->Message();
        // Read after the server has stopped, so this is what it left behind, temporary files
        // included.
        const QMap<QString, QByteArray> after = site.Files();
        // A temporary file that the dead server kept is named, so the admin can remove it.
        for (auto file = after.cbegin(); file != after.cend(); ++file) {
            // The message needs to contain only the file's name, without its folder.
            if (file.key().endsWith(QLatin1String(".brastel-new")))
                QVERIFY2(message.contains(QFileInfo(file.key()).fileName()), qPrintable(message));
        }
        if (!whileSwapping) {
            // No swap had begun, so apart from a leftover temporary file the folder must equal the
            // snapshot, with no .bak either.
            QCOMPARE(WithoutTemporaryFiles(after), before);
            QVERIFY2(message.contains(QStringLiteral("На сервере ничего не изменилось")),
                     qPrintable(message));
            return;
        }
        // Exactly one swap was completed: the new .amxx and its backup are added to the snapshot,
        // while the .sma and the list keep their old content.
        QMap<QString, QByteArray> expected = before;
        expected.insert(Amxx, binary);
        expected.insert(Amxx + QStringLiteral(".bak"), "old binary");
        QCOMPARE(WithoutTemporaryFiles(after), expected);
        QVERIFY2(
            message.contains(
                QStringLiteral("Уже обновлены на сервере: %1 (прежний — brastel_test.amxx.bak)").arg(Amxx)),
            qPrintable(message));
        // Both arguments go in with one call, in the order in which the files would have been
        // swapped.
        QVERIFY2(message.contains(QStringLiteral("Остались как были: %1, %2").arg(Sma, List)),
                 qPrintable(message));
    }

    // A cancel while a file goes up removes what went up: the server is as it was.
    void cancelLeavesServerAsItWas_data() { AddProtocolRows(); }
    void cancelLeavesServerAsItWas()
    {
        QFETCH(ServerProtocol, protocol);
        Site site(protocol);
        if (std::optional<QString> reason = site.CannotRun())
            QSKIP(qPrintable(*reason));
        QVERIFY(OpenSite(site));
        site.Write(Amxx, "old binary");
        const QMap<QString, QByteArray> before = site.Files();

        ServerJob job;
        // The direct connection makes Cancel() run on the emitting thread while the transfer is
        // under way. A queued call could arrive after the upload had finished, and there would be
        // nothing left to cancel.
        QObject::connect(
            &job, &ServerJob::Progress, &job,
            [&job](qint64 sent, qint64 total) {
                if (sent > 0 && sent < total / 2)
                    job.Cancel();
            },
            Qt::DirectConnection);
        std::unique_ptr<JobRun> run = Upload(job, site, Plugin("new source", RandomBytes(2 * 1024 * 1024)));
        QVERIFY(run->Wait());
        QVERIFY(run->failure);
        QCOMPARE(run->failure->Problem(), RemoteProblem::Cancelled);
        QVERIFY2(run->Message().contains(QStringLiteral("На сервере ничего не изменилось")),
                 qPrintable(run->Message()));
        // Unlike after a dead server, temporary files are not filtered out here: the connection
        // still works, so the job has to remove its own.
        QCOMPARE(site.Files(), before);
    }

    // A server that shows another certificate or host key than the accepted one gets nothing.
    void changedIdentityIsRefused_data()
    {
        QTest::addColumn<ServerProtocol>("protocol");
        QTest::newRow("FTPS") << ServerProtocol::Ftps;
        QTest::newRow("SFTP") << ServerProtocol::Sftp;
    }
    void changedIdentityIsRefused()
    {
        QFETCH(ServerProtocol, protocol);
        Site site(protocol);
        if (std::optional<QString> reason = site.CannotRun())
            QSKIP(qPrintable(*reason));
        QVERIFY(OpenSite(site));
        site.Write(Amxx, "old binary");
        const QMap<QString, QByteArray> before = site.Files();
        site.Server().Stop();
        site.Server().Reap();
        // The old server is stopped and reaped before the same site starts again with another
        // identity. site.identity keeps the value accepted earlier, and that is what the job
        // compares with.
        std::optional<QString> problem = site.Start(true);
        QVERIFY2(!problem, qPrintable(problem.value_or(QString())));

        ServerJob job;
        std::unique_ptr<JobRun> run = Upload(job, site, Plugin("new source", "new binary"));
        QVERIFY(run->Wait());
        QVERIFY(run->failure);
        QCOMPARE(run->failure->Problem(), RemoteProblem::ChangedIdentity);
        // The identity has to be checked before the login, so a server that fails the check never
        // gets as far as a successful one.
        QVERIFY(!run->loggedIn);
        const QString message = run->Message();
        QVERIFY2(message.contains(QStringLiteral("изменился")), qPrintable(message));
        // The message must show both the accepted identity and the one now presented, so the admin
        // can compare them. The check that the two differ makes sure that these are two separate
        // findings.
        QVERIFY2(message.contains(site.identity), qPrintable(message));
        QVERIFY2(message.contains(run->failure->Identity()), qPrintable(message));
        QVERIFY(run->failure->Identity() != site.identity);
        QCOMPARE(site.Files(), before);
    }

    // The game folders are found below the login folder, and only folders with AMX Mod X.
    void findsGameFolders_data() { AddProtocolRows(); }
    void findsGameFolders()
    {
        QFETCH(ServerProtocol, protocol);
        Site site(protocol);
        if (std::optional<QString> reason = site.CannotRun())
            QSKIP(qPrintable(*reason));
        // The tree is laid out under the login folder before the search. valve has addons without
        // amxmodx and must be left out, hlds/cstrike lies one level deeper and must be found, and
        // readme.txt is a plain file that the search has to pass over.
        QDir root(site.RootPath({}));
        root.mkpath(QStringLiteral("hlds/valve/addons/metamod")); // addons, but no AMX Mod X
        root.mkpath(QStringLiteral("hlds/cstrike/addons/amxmodx/plugins"));
        QFile(site.RootPath(QStringLiteral("readme.txt"))).open(QIODevice::WriteOnly);
        QVERIFY(OpenSite(site));

        ServerJob job;
        // A search does not go through the Upload helper, so the run is attached by hand, again
        // before the job starts.
        JobRun run(job);
        job.StartFolderSearch(site.profile, site.password, site.identity);
        QVERIFY(run.Wait());
        QVERIFY2(!run.failure, qPrintable(run.Message()));
        QVERIFY(run.loggedIn);
        // The order in which a server lists its folders is not fixed, so the result is sorted
        // before comparing. The paths are relative to the login folder.
        run.folders.sort();
        QCOMPARE(run.folders, (QStringList{QStringLiteral("cstrike"), QStringLiteral("hlds/cstrike")}));
    }
};

// Without a GUI application the tests need no display; the job works with the core event loop
// alone.
QTEST_GUILESS_MAIN(TestServerUpload)
#include "tst_server_upload.moc"
