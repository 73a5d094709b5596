// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Unit2.h"
#include "app/UpdateService.h"
#include "qt/widgets/FailureReport.h"

#include "UpdateTestSupport.h"
#include "WindowTestSupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

using namespace brastel;
using namespace update_test;
using namespace std::chrono_literals;

namespace {

// Runs the main window against a test update server and compares its labels, button, progress bar
// and recorded error boxes with the expected state. Each test writes version.txt, sets up the
// server's routes, starts the server and only then builds a MainWindowRun with its address. show()
// starts the update check and waits for its end; download() does the same for a press of the
// button. The tests share files through the current directory, so init() and cleanup() renew
// workingFolder_ around every data row.
const QString NoConnection = QStringLiteral("Обновление...Нет соединения");
// Doubles as a marker in panelsShowTheCheck(): a row that expects this text, other than
// NewsRequestFails, must not have requested the news at all.
const QString NoNews = QStringLiteral("Новости...Нет соединения");
const QString NoUpdate = QStringLiteral("Обновления не обнаружены\nВаша версия - последняя");
// Stays on the label during a download and after it, whether it succeeded or failed; only a window
// started later shows NoUpdate.
const QString UpdateFound = QStringLiteral("Обнаружено обновление");

// The main window against an update server, with its error boxes recorded.
struct MainWindowRun {
    MessageBoxRecorder boxes; // first in, last out: it outlives the window
    std::unique_ptr<TForm2> window;

    // The time limit is set after construction but before show(), because showing the window is
    // what starts the check.
    explicit MainWindowRun(const QString& server, std::chrono::milliseconds timeLimit = 10s)
    {
        qputenv("BRASTEL_UPDATE_SERVER", server.toUtf8());
        window = std::make_unique<TForm2>();
        // Removed as soon as the window is built, so that the address does not leak into a window
        // created later in the same process.
        qunsetenv("BRASTEL_UPDATE_SERVER");
        window->Updates().SetTimeLimit(timeLimit);
    }

    // Shows the window, which runs its show handler, and waits for the check to end.
    bool show()
    {
        // The spy must exist before show(), since the check may end inside that call. wait()
        // reacts only to new signals, so an earlier one is looked for first; otherwise the test
        // would sit out the full 20 seconds. That wait is longer than the default limit of 10
        // seconds.
        QSignalSpy finished(&window->Updates(), &UpdateService::CheckFinished);
        window->show();
        return !finished.isEmpty() || finished.wait(20000);
    }

    void pressButton3() { QTest::mouseClick(button3(), Qt::LeftButton); }

    // True means that the download ended, not that it succeeded; callers tell the two apart by
    // failures() and the state of the button.
    bool download()
    {
        QSignalSpy finished(&window->Updates(), &UpdateService::DownloadFinished);
        pressButton3();
        return !finished.isEmpty() || finished.wait(20000);
    }

    QLabel* label2() const { return Child<QLabel>(window.get(), "Label2"); }
    QPushButton* button3() const { return Child<QPushButton>(window.get(), "Button3"); }
    QLabel* label1() const { return Child<QLabel>(window.get(), "Label1"); }
    QProgressBar* progressBar1() const { return Child<QProgressBar>(window.get(), "ProgressBar1"); }

    // The texts of the error boxes, each checked to be the program's failure report.
    QStringList failures() const
    {
        QStringList texts;
        // The list covers the window's whole life, so a box from a first attempt is still counted
        // after a second. A box of the wrong kind keeps its place in the count and gets a prefix
        // that shows up in the test's output.
        for (const MessageBoxRequest& box : boxes.boxes) {
            if (box.icon != QMessageBox::Critical || box.title != ProgramTitle)
                texts << QStringLiteral("<not a failure report> ") + box.text;
            else
                texts << box.text;
        }
        return texts;
    }
};

// Call it from a test body, not from a _data function: Qt Test runs the data function before
// init(), when the row's working folder is not yet set up. The tables therefore carry %1 and the
// tests fill it in.
QString FullPathHere(const QString& name)
{
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(name));
}

// What the server answers or the folder lacks during the check. The enum is scoped, so NoUpdate
// and UpdateFound here do not clash with the label texts of the same names.
enum class Scenario {
    NoUpdate,
    UpdateFound,
    VersionRequestFails,
    EmptyVersion,
    VersionFileMissing,
    NewsRequestFails,
    SilentServer,
    NoServer,
};

// The first four troubles come from the server's archive route. In the last two the server answers
// properly and a directory standing in the file's place causes the failure.
enum class DownloadTrouble {
    ConnectionDrops,
    StallsMidway,
    Status404,
    Redirect302,
    ArchiveCannotBeCreated,
    VersionFileCannotBeWritten,
};

} // namespace

// Lets the enums travel through QTest::addColumn and QFETCH. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Scenario)
Q_DECLARE_METATYPE(DownloadTrouble)

// The update and news panels of the main window, driven through a real server.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void panelsShowTheCheck_data();
    void panelsShowTheCheck();
    void newsShownAsPlainText_data();
    void newsShownAsPlainText();
    void downloadShowsItsProgress();
    void failedDownloadLeavesTheButtonEnabled_data();
    void failedDownloadLeavesTheButtonEnabled();

private:
    // Optional so that every row can build a new one and drop it again, while the test object
    // itself lives through the whole run.
    std::optional<WorkingFolder> workingFolder_;
};

void TestMainWindow::initTestCase()
{
    // Set before any window exists, so that the news rows without a charset do not depend on the
    // machine's own code page.
    qputenv("BRASTEL_CODEPAGE", "windows-1251");
}

void TestMainWindow::init()
{
    workingFolder_.emplace();
}

void TestMainWindow::cleanup()
{
    // Runs after a failed row too; by then the test's window and server, being local variables,
    // are already destroyed.
    workingFolder_.reset();
}

// A failure on the version side turns both panels to "no connection", even when the server is fine
// and only version.txt is missing. A failure of the news alone leaves the found update and its
// button usable.
void TestMainWindow::panelsShowTheCheck_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("canDownload");
    QTest::addColumn<QString>("news");
    // A part of the one error box's text, %1 standing for the full path of "version.txt"; empty: no box.
    QTest::addColumn<QString>("failure");

    const QString news = QStringLiteral("Новости дня\nвторая строка");
    QTest::newRow("no update") << Scenario::NoUpdate << NoUpdate << false << news << QString();
    QTest::newRow("update found") << Scenario::UpdateFound << UpdateFound << true << news << QString();
    QTest::newRow("version request fails")
        << Scenario::VersionRequestFails << NoConnection << false << NoNews << QStringLiteral("404");
    QTest::newRow("empty version") << Scenario::EmptyVersion << NoConnection << false << NoNews
                                   << QStringLiteral("empty version text");
    QTest::newRow("version file missing") << Scenario::VersionFileMissing << NoConnection << false << NoNews
                                          << QStringLiteral("Cannot open file \"%1\". ");
    QTest::newRow("news request fails")
        << Scenario::NewsRequestFails << UpdateFound << true << NoNews << QStringLiteral("404");
    QTest::newRow("silent server") << Scenario::SilentServer << NoConnection << false << NoNews
                                   << QStringLiteral("No answer");
    QTest::newRow("no server") << Scenario::NoServer << NoConnection << false << NoNews << QString();
}

void TestMainWindow::panelsShowTheCheck()
{
    QFETCH(Scenario, scenario);
    QFETCH(QString, status);
    QFETCH(bool, canDownload);
    QFETCH(QString, news);
    QFETCH(QString, failure);
    // Texts such as "404" have no marker, and arg() on them would print a warning.
    if (failure.contains(QStringLiteral("%1")))
        failure = failure.arg(FullPathHere(QStringLiteral("version.txt")));
    // The second line decides the outcome: the answer 1.2 has to count as current and 1.3 as new,
    // so reading only the first line, 1.0, would fail the "no update" row.
    if (scenario != Scenario::VersionFileMissing)
        WriteFile(QStringLiteral("version.txt"), "1.0\r\n1.2\r\n");
    UpdateTestServer server;
    switch (scenario) {
    case Scenario::NoUpdate:
    case Scenario::VersionFileMissing:
        server.Serve(VersionPath, 200, "text/plain", "1.2");
        break;
    case Scenario::UpdateFound:
    case Scenario::NewsRequestFails:
        server.Serve(VersionPath, 200, "text/plain", "1.3");
        break;
    case Scenario::VersionRequestFails:
        Misbehave(server, VersionPath, Misbehaviour::Status404);
        break;
    case Scenario::EmptyVersion:
        server.Serve(VersionPath, 200, "text/plain", "");
        break;
    case Scenario::SilentServer:
        server.Routes().Get(VersionPath,
                            [&server](const httplib::Request&, httplib::Response&) { server.Stall(); });
        break;
    case Scenario::NoServer:
        break;
    }
    // The route is registered even where no request is expected, so the count of zero at the end
    // comes from the window not asking.
    if (scenario == Scenario::NewsRequestFails)
        Misbehave(server, NewsPath, Misbehaviour::Status404);
    else
        server.Serve(NewsPath, 200, Utf8Text, QStringLiteral("Новости дня\r\nвторая строка").toUtf8());
    server.Start();

    // For NoServer the server runs all the same, but the window is not given its address.
    // SilentServer gets 300 ms, so that the row need not wait out the usual 10 seconds.
    MainWindowRun run(scenario == Scenario::NoServer ? QString() : server.Address(),
                      scenario == Scenario::SilentServer ? 300ms : 10s);
    QVERIFY(run.show());

    QCOMPARE(run.label2()->text(), status);
    QCOMPARE(run.label2()->textFormat(), Qt::PlainText);
    QCOMPARE(run.button3()->isEnabled(), canDownload);
    QCOMPARE(run.label1()->text(), news);
    QVERIFY(run.progressBar1()->isHidden());
    const QStringList failures = run.failures();
    // The empty case needs its own branch: every string contains an empty one, so contains() would
    // accept any box.
    if (failure.isEmpty()) {
        QCOMPARE(failures, QStringList());
    } else {
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures[0].contains(failure), qPrintable(failures[0]));
    }
    // The news is requested only after a usable version. NewsRequestFails is left out because its
    // request does reach the server and is refused there.
    if (news == NoNews && scenario != Scenario::NewsRequestFails)
        QCOMPARE(server.Hits(NewsPath), 0);
}

void TestMainWindow::newsShownAsPlainText_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");

    // These bytes are not valid UTF-8: the text opens with C2 FB, and FB cannot follow C2. Without
    // a charset they must be read in the code page, while the next row's valid UTF-8 must be
    // recognised as such.
    const QByteArray cp1251 = Cp1251(QStringLiteral("Вышла версия 1.1!"));
    QTest::newRow("no charset: windows-1251 read in the code page")
        << QByteArray("text/plain") << cp1251 << QStringLiteral("Вышла версия 1.1!");
    QTest::newRow("no charset: UTF-8")
        << QByteArray("text/plain") << QStringLiteral("Вышла версия 1.1!").toUtf8()
        << QStringLiteral("Вышла версия 1.1!");
    QTest::newRow("windows-1251 named")
        << QByteArray("text/plain; charset=windows-1251") << cp1251 << QStringLiteral("Вышла версия 1.1!");
    QTest::newRow("quoted koi8-r") << QByteArray("text/plain; charset=\"KOI8-R\"")
                                   << QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4") << QStringLiteral("Привет");
    // Each byte becomes one character, so the six letters, 12 bytes in UTF-8, are expected as 12
    // Latin-1 characters.
    QTest::newRow("ISO-8859-1 named wins over valid UTF-8")
        << QByteArray("text/plain; charset=ISO-8859-1") << QStringLiteral("Привет").toUtf8()
        << QString::fromLatin1(QStringLiteral("Привет").toUtf8());
    // An unknown name does not fall back to the code page, although these bytes would read
    // correctly in it.
    QTest::newRow("unknown charset as ISO-8859-1")
        << QByteArray("text/plain; charset=x-no-such-set") << cp1251 << QString::fromLatin1(cp1251);
    QTest::newRow("HTML shown literally")
        << QByteArray("text/html; charset=utf-8")
        << QByteArray("<b>Жирный</b> &amp; <a href=\"http://x\">ссылка</a><br><img src=x>")
        << QStringLiteral("<b>Жирный</b> &amp; <a href=\"http://x\">ссылка</a><br><img src=x>");
    // CR LF counts as one break, and the break at the end of the text is kept.
    QTest::newRow("CR LF, lone CR and lone LF break lines")
        << QByteArray("text/plain") << QByteArray("a\r\nb\rc\nd\r\n") << QStringLiteral("a\nb\nc\nd\n");
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the "b"
    // would become part of the number.
    QTest::newRow("U+000F drawn as nothing") << QByteArray("text/plain")
                                             << QByteArray("a\x0F"
                                                           "b")
                                             << QStringLiteral("ab");
    // An empty body is a valid answer: the label is empty, with no "no connection" text and no
    // error box.
    QTest::newRow("empty news") << QByteArray("text/plain") << QByteArray() << QString();
}

void TestMainWindow::newsShownAsPlainText()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    // File and server agree on the version, so only the news differs from row to row.
    WriteFile(QStringLiteral("version.txt"), "1.0\r\n");
    UpdateTestServer server;
    server.Serve(VersionPath, 200, "text/plain", "1.0");
    server.Serve(NewsPath, 200, contentType.toStdString(), body);
    server.Start();

    MainWindowRun run(server.Address());
    QVERIFY(run.show());

    QCOMPARE(run.failures(), QStringList());
    QCOMPARE(run.label1()->text(), shown);
    QCOMPARE(run.label1()->textFormat(), Qt::PlainText);
    // The label's geometry is in its parent's coordinates; the check fails if a text makes the
    // label grow out of its panel.
    QVERIFY(run.label1()->parentWidget()->rect().contains(run.label1()->geometry()));
}

void TestMainWindow::downloadShowsItsProgress()
{
    WriteFile(QStringLiteral("version.txt"), Cp1251(QStringLiteral("1.0\r\nбета\r\n")));
    // 786449 bytes, 17 more than three blocks of 256 KiB, so that the transfer does not end on a
    // round block boundary.
    const QByteArray archive = ArchiveBytes(3 * 256 * 1024 + 17);
    UpdateTestServer server;
    server.Serve(VersionPath, 200, "text/plain", "2.0\r\n");
    server.Serve(NewsPath, 200, "text/plain", "news");
    server.Serve(ArchivePath, 200, "application/octet-stream", archive);
    server.Start();

    MainWindowRun run(server.Address());
    QVERIFY(run.show());
    QCOMPARE(run.label2()->text(), UpdateFound);
    QVERIFY(run.button3()->isEnabled());

    QProgressBar* bar = run.progressBar1();
    // Once false it stays false, so a bar hidden for just one step of the progress is noticed,
    // which the checks after the end could not show.
    bool shownWhileRunning = true;
    QObject::connect(bar, &QProgressBar::valueChanged,
                     [&] { shownWhileRunning = shownWhileRunning && !bar->isHidden(); });
    // download() is not used here because the button and the bar must be checked between the click
    // and the end of the transfer.
    QSignalSpy finished(&run.window->Updates(), &UpdateService::DownloadFinished);
    run.pressButton3();
    QVERIFY(!run.button3()->isEnabled());
    QVERIFY(!bar->isHidden());
    QVERIFY(finished.wait(20000));

    QCOMPARE(run.failures(), QStringList());
    QCOMPARE(ReadFile(QStringLiteral("program.rar")), archive);
    QCOMPARE(run.label2()->text(), UpdateFound);
    QVERIFY(!run.button3()->isEnabled());
    QVERIFY(shownWhileRunning);
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->maximum(), int(archive.size()));
    QCOMPARE(bar->value(), int(archive.size()));

    // The server still offers 2.0, so a second window in the same folder reports no update only if
    // the download recorded the new version in version.txt.
    MainWindowRun nextStart(server.Address());
    QVERIFY(nextStart.show());
    QCOMPARE(nextStart.failures(), QStringList());
    QCOMPARE(nextStart.label2()->text(), NoUpdate);
    QVERIFY(!nextStart.button3()->isEnabled());
}

void TestMainWindow::failedDownloadLeavesTheButtonEnabled_data()
{
    QTest::addColumn<DownloadTrouble>("trouble");
    QTest::addColumn<QString>("failureStart"); // %1 for the full path of the blocked file; empty: any text

    QTest::newRow("connection drops midway") << DownloadTrouble::ConnectionDrops << QString();
    QTest::newRow("server stalls midway") << DownloadTrouble::StallsMidway << QString();
    QTest::newRow("404") << DownloadTrouble::Status404 << QString();
    QTest::newRow("302 not followed") << DownloadTrouble::Redirect302 << QString();
    QTest::newRow("archive cannot be created")
        << DownloadTrouble::ArchiveCannotBeCreated << QStringLiteral("Cannot create file \"%1\". ");
    QTest::newRow("version file cannot be written")
        << DownloadTrouble::VersionFileCannotBeWritten << QStringLiteral("Cannot create file \"%1\". ");
}

void TestMainWindow::failedDownloadLeavesTheButtonEnabled()
{
    QFETCH(DownloadTrouble, trouble);
    QFETCH(QString, failureStart);
    WriteFile(QStringLiteral("version.txt"), "1.0\r\n");
    const QByteArray archive = ArchiveBytes(512 * 1024);
    // False makes the archive route misbehave; the test sets it to true before the second attempt.
    // It is atomic and shared because the route's handler and the test both use it.
    const auto fixed = std::make_shared<std::atomic<bool>>(false);
    UpdateTestServer server;
    server.Serve(VersionPath, 200, "text/plain", "2.0");
    server.Serve(NewsPath, 200, "text/plain", "news");
    switch (trouble) {
    case DownloadTrouble::ConnectionDrops:
        ServeBrokenArchive(server, BrokenArchive::ConnectionDrops, archive, fixed);
        break;
    case DownloadTrouble::StallsMidway:
        ServeBrokenArchive(server, BrokenArchive::StallsMidway, archive, fixed);
        break;
    case DownloadTrouble::Status404:
        ServeBrokenArchive(server, BrokenArchive::Status404, archive, fixed);
        break;
    case DownloadTrouble::Redirect302:
        ServeBrokenArchive(server, BrokenArchive::Redirect302, archive, fixed);
        break;
    case DownloadTrouble::ArchiveCannotBeCreated:
    case DownloadTrouble::VersionFileCannotBeWritten:
        server.Serve(ArchivePath, 200, "application/octet-stream", archive);
        break;
    }
    server.Start();

    // Only the stalling server needs a short limit; the others fail at once.
    MainWindowRun run(server.Address(), trouble == DownloadTrouble::StallsMidway ? 500ms : 10s);
    QVERIFY(run.show());
    const QString blocked = trouble == DownloadTrouble::ArchiveCannotBeCreated ? QStringLiteral("program.rar")
                            : trouble == DownloadTrouble::VersionFileCannotBeWritten
                                ? QStringLiteral("version.txt")
                                : QString();
    // Done after the check, which has to read version.txt first. A directory of the same name
    // keeps the file from being created; an existing file must go before mkdir() can succeed,
    // while program.rar does not exist yet.
    if (!blocked.isEmpty()) {
        QFile::remove(blocked);
        QVERIFY(QDir::current().mkdir(blocked));
        failureStart = failureStart.arg(FullPathHere(blocked));
    }
    QVERIFY(run.download());

    QStringList failures = run.failures();
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures[0].startsWith(failureStart), qPrintable(failures[0]));
    QCOMPARE(run.label2()->text(), UpdateFound);
    QVERIFY(run.button3()->isEnabled());
    QVERIFY(run.progressBar1()->isHidden());

    // Pressing the button again starts over.
    *fixed = true;
    // Frees the name for the second attempt. version.txt is not put back, so in that row the
    // download has to create it anew.
    if (!blocked.isEmpty())
        QVERIFY(QDir::current().rmdir(blocked));
    QVERIFY(run.download());
    // Still the one box of the first attempt: the second added none.
    QCOMPARE(run.failures().size(), 1);
    QCOMPARE(ReadFile(QStringLiteral("program.rar")), archive);
    QCOMPARE(run.label2()->text(), UpdateFound);
    QVERIFY(!run.button3()->isEnabled());
    QVERIFY(run.progressBar1()->isHidden());
}

// The test class is declared in a source file, so its moc output has to be included after it for
// the slots to be compiled in.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
