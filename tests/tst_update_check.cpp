/*
 * Runs an update check from end to end: real widgets, a local HTTP server and a temporary current
 * directory that holds version.txt and program.rar. A test writes the local history, sets up the
 * server's routes, starts it and then builds Panels, which wires four widgets and a failure
 * callback to an UpdateCheck. FormShow starts the check and Button3Click the download; both report
 * their end by a signal, for which the tests spin the event loop. Results are read from the
 * labels, the button, the progress bar, the collected failure texts, the request counts and the
 * files left on disk. Since file names are relative, the tests depend on init() having changed the
 * current directory first.
 */
#include "app/UpdateCheck.h"
#include "app/UpdateSettings.h"

#include "UpdateTestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

using namespace brastel;
using namespace std::chrono_literals;

namespace {

// These two are also the texts the labels start with, so a failed check looks the same as a panel
// nobody touched. Tests therefore count the reported failures besides comparing the text.
const QString kNoConnection = QStringLiteral("Обновление...Нет соединения");
const QString kNoNews = QStringLiteral("Новости...Нет соединения");
const QString kNoUpdate = QStringLiteral("Обновления не обнаружены\nВаша версия - последняя");
const QString kUpdateFound = QStringLiteral("Обнаружено обновление");

const std::string kVersionPath = "/upd/vers.txt";
const std::string kNewsPath = "/upd/news.txt";
const std::string kArchivePath = "/upd/program.rar";
const std::string kUtf8Text = "text/plain; charset=utf-8";
// Bodies are built around this limit: exactly 1 MiB must still be read, one byte more must be
// refused.
constexpr qsizetype kMiB = 1024 * 1024;

// What the update panel shows in the end. NoConnection also stands for a malformed version text,
// an unreadable history and having no server at all, not just for network errors.
enum class Outcome { NoUpdate, UpdateFound, NoConnection };

// The encoder writes no byte order mark by default, so callers that want one put it in front
// themselves.
QByteArray Encoded(QStringConverter::Encoding encoding, const QString& text)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// Asks for the encoding by name, because QStringConverter::Encoding has no entry for windows-1251.
// The Qt build in use has to know that name.
QByteArray Cp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// Creates the file or replaces its whole content. A failed check in here returns from this helper
// alone: the test is marked as failed, but its next lines still run.
void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives a marker text instead of an empty array, so a missing file
// cannot pass for an empty one in a comparison.
QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Hidden entries are included so that a leftover temporary file shows up, and sorting by name lets
// the result be compared with a fixed list.
QStringList FilesHere()
{
    return QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The fixed seed gives the same bytes on every run, and the values span 0 to 255, so a lost,
// repeated or text-converted piece shows up in the comparison. The array may start uninitialized
// because the loop writes each byte.
QByteArray ArchiveBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(4711);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// The update and news panels as the main window builds them, with their design texts.
struct Panels {
    // Parent and owner of the four widgets below, hence declared before them. It is not shown by
    // the tests, which matters for how visibility is checked.
    QWidget window;
    QLabel* label2 = new QLabel(kNoConnection, &window);
    QPushButton* button3 = new QPushButton(QStringLiteral("Обновить"), &window);
    QLabel* label1 = new QLabel(kNoNews, &window);
    QProgressBar* progress = new QProgressBar(&window);
    // Failure texts in the order they were reported. Tests compare the count, so a failure
    // reported twice is noticed too.
    QStringList failures;
    std::function<void()> onFailure;  // runs inside the report, as a modal box would
    std::unique_ptr<UpdateCheck> check;

    // Without a server argument, setServer() is not called and the check keeps the address it
    // chose when it was built. Button and progress bar are put into their starting state before
    // the check gets hold of them.
    explicit Panels(const std::optional<QString>& server, std::chrono::milliseconds timeLimit = 10s)
    {
        button3->setEnabled(false);
        progress->hide();
        check = std::make_unique<UpdateCheck>(UpdatePanelWidgets{label2, button3, label1, progress},
                                              [this](const QString& failure) {
                                                  // The text is stored before onFailure runs, so the
                                                  // hook already finds it in failures.
                                                  failures << failure;
                                                  if (onFailure)
                                                      onFailure();
                                              });
        if (server)
            check->setServer(*server);
        check->setTimeLimit(timeLimit);
    }

    // The check holds pointers to the widgets, and its callback uses failures and onFailure, so it
    // goes first, while all of them still exist.
    ~Panels() { check.reset(); }

    // Both helpers return false when the signal has not come within 20 seconds, so callers wrap
    // them in QVERIFY.
    bool runCheck() { return runUntil(&UpdateCheck::checkFinished, [this] { check->FormShow(); }); }
    bool download() { return runUntil(&UpdateCheck::downloadFinished, [this] { check->Button3Click(); }); }

    template <typename Signal, typename Action>
    bool runUntil(Signal signal, Action action)
    {
        // The spy has to exist before the action, which may emit the signal before it returns.
        // wait() reacts just to emissions made after it is called, so an early one is looked for
        // first; otherwise the helper would sit out the whole 20 seconds.
        QSignalSpy finished(check.get(), signal);
        action();
        return !finished.isEmpty() || finished.wait(20000);
    }
};

// Checks label, button and, for NoConnection, the news label as well, because news must stay
// untouched when the check fails. For the other outcomes the news text depends on the test, which
// compares it itself.
void VerifyUpdatePanel(const Panels& panels, Outcome outcome)
{
    switch (outcome) {
    case Outcome::NoUpdate:
        QCOMPARE(panels.label2->text(), kNoUpdate);
        QVERIFY(!panels.button3->isEnabled());
        break;
    case Outcome::UpdateFound:
        QCOMPARE(panels.label2->text(), kUpdateFound);
        QVERIFY(panels.button3->isEnabled());
        break;
    case Outcome::NoConnection:
        QCOMPARE(panels.label2->text(), kNoConnection);
        QVERIFY(!panels.button3->isEnabled());
        QCOMPARE(panels.label1->text(), kNoNews);
        break;
    }
}

} // namespace

// Lets the enum travel through QVariant in the data tables. The macro specializes a Qt template
// and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Outcome)

class TestUpdateCheck : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once and the next two around each data row. A slot ending in
    // _data fills the table for the slot of the same name without that ending, so the two must be
    // renamed together.
    void initTestCase();
    void init();
    void cleanup();

    void versionComparison_data();
    void versionComparison();
    void versionFileEncodings_data();
    void versionFileEncodings();
    void newsShownAsPlainText_data();
    void newsShownAsPlainText();
    void versionRequestFailures_data();
    void versionRequestFailures();
    void newsRequestFailures_data();
    void newsRequestFailures();
    void silentServerFailsWhileEventsRun();
    void missingVersionFile();
    void noServerMeansNoRequest();
    void serverFromEnvironment();
    void successfulDownload_data();
    void successfulDownload();
    void failedDownloadKeepsFiles_data();
    void failedDownloadKeepsFiles();
    void archiveCannotBeCreated();
    void versionFileCannotBeWritten();

private:
    // Optional so that init() can make a new directory for each run and cleanup() can delete it at
    // a chosen moment.
    std::optional<QTemporaryDir> workDir_;
    QString previousDir_;
};

// Fixes the code page for the whole run, so that results do not depend on the machine. Expected
// bytes made with Cp1251() rely on it.
void TestUpdateCheck::initTestCase()
{
    qputenv("BRASTEL_CODEPAGE", "windows-1251");
}

void TestUpdateCheck::init()
{
    workDir_.emplace();
    QVERIFY(workDir_->isValid());
    previousDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workDir_->path()));
}

// Leaves the directory before deleting it: Windows refuses to remove the current directory of a
// running process.
void TestUpdateCheck::cleanup()
{
    QDir::setCurrent(previousDir_);
    workDir_.reset();
}

// A version counts as known when it equals a whole line of the history after blanks are trimmed,
// with case respected. The remote text itself must come down to one line that is not empty.
void TestUpdateCheck::versionComparison_data()
{
    QTest::addColumn<QByteArray>("remote");
    QTest::addColumn<QByteArray>("history");
    QTest::addColumn<Outcome>("outcome");

    QTest::newRow("listed among others") << QByteArray("1.2") << QByteArray("1.0\r\n1.2\r\n") << Outcome::NoUpdate;
    QTest::newRow("remote ends with CR LF") << QByteArray("1.2\r\n") << QByteArray("1.2\r\n") << Outcome::NoUpdate;
    QTest::newRow("remote ends with lone LF") << QByteArray("1.2\n") << QByteArray("1.2\r\n") << Outcome::NoUpdate;
    QTest::newRow("blanks trimmed on both sides") << QByteArray(" \t1.2 ") << QByteArray("  1.2\t\r\n") << Outcome::NoUpdate;
    QTest::newRow("last line without break") << QByteArray("1.2") << QByteArray("1.0\r\n1.2") << Outcome::NoUpdate;
    QTest::newRow("lines broken at lone CR and LF") << QByteArray("1.2") << QByteArray("1.0\r1.2\n1.1") << Outcome::NoUpdate;
    // 3 bytes of version and 1048573 blanks make exactly 1048576 bytes, the longest body that is
    // accepted.
    QTest::newRow("1 MiB with blanks is still read")
        << QByteArray("1.2").append(QByteArray(kMiB - 3, ' ')) << QByteArray("1.2\r\n") << Outcome::NoUpdate;
    // "11.23" contains "1.2" from its second character on, so a plain substring search would
    // wrongly report no update.
    QTest::newRow("inside a longer line") << QByteArray("1.2") << QByteArray("11.23\r\n") << Outcome::UpdateFound;
    QTest::newRow("prefix of a line") << QByteArray("1.2") << QByteArray("1.2.1\r\n") << Outcome::UpdateFound;
    // Dropping the break between "1." and "0" would form "1.0"; lines must be compared one by one.
    QTest::newRow("across two lines") << QByteArray("1.0") << QByteArray("1.\r\n0\r\n") << Outcome::UpdateFound;
    QTest::newRow("case differs") << QByteArray("V1.2") << QByteArray("v1.2\r\n") << Outcome::UpdateFound;
    QTest::newRow("empty history") << QByteArray("1.2") << QByteArray() << Outcome::UpdateFound;
    QTest::newRow("empty version") << QByteArray() << QByteArray("1.2\r\n") << Outcome::NoConnection;
    // Trimming leaves nothing, while the history has an empty line that would match. The emptiness
    // must therefore be detected before the comparison.
    QTest::newRow("only blanks and breaks") << QByteArray(" \r\n\t") << QByteArray("\r\n") << Outcome::NoConnection;
    // The first line is listed in the history, yet the text is refused as a whole rather than cut
    // at the break.
    QTest::newRow("two lines split by LF") << QByteArray("1.2\n1.3") << QByteArray("1.2\r\n") << Outcome::NoConnection;
    QTest::newRow("two lines split by CR") << QByteArray("1.2\r1.3") << QByteArray("1.2\r\n") << Outcome::NoConnection;
}

void TestUpdateCheck::versionComparison()
{
    QFETCH(QByteArray, remote);
    QFETCH(QByteArray, history);
    QFETCH(Outcome, outcome);
    WriteFile(QStringLiteral("version.txt"), history);
    UpdateTestServer server;
    server.serve(kVersionPath, 200, "text/plain", remote);
    server.serve(kNewsPath, 200, kUtf8Text, QByteArray("Новости дня"));
    server.start();

    Panels panels(server.address());
    QVERIFY(panels.runCheck());

    VerifyUpdatePanel(panels, outcome);
    if (outcome == Outcome::NoConnection) {
        QCOMPARE(panels.failures.size(), 1);
        // News is requested after the version has been accepted, so a refused version must leave
        // the news path without a request.
        QCOMPARE(server.hits(kNewsPath), 0);
    } else {
        QCOMPARE(panels.failures, QStringList());
        QCOMPARE(panels.label1->text(), QStringLiteral("Новости дня"));
    }
}

void TestUpdateCheck::versionFileEncodings_data()
{
    QTest::addColumn<QByteArray>("history");
    QTest::addColumn<Outcome>("outcome");

    // The Cyrillic suffix makes the encodings differ. With a purely ASCII version, UTF-8 and the
    // code page would give the same bytes and the rows would prove nothing.
    const QString lines = QStringLiteral("0.9\r\n2.0-бета\r\n");
    QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE").append(Encoded(QStringConverter::Utf16LE, lines))
                                    << Outcome::NoUpdate;
    QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF").append(Encoded(QStringConverter::Utf16BE, lines))
                                    << Outcome::NoUpdate;
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF").append(lines.toUtf8()) << Outcome::NoUpdate;
    QTest::newRow("no mark: code page") << Cp1251(lines) << Outcome::NoUpdate;
    // The four letters take eight bytes in UTF-8, which the code page reads as eight other
    // characters, so the line no longer equals the remote version.
    QTest::newRow("UTF-8 without mark is read in the code page") << lines.toUtf8() << Outcome::UpdateFound;
}

void TestUpdateCheck::versionFileEncodings()
{
    QFETCH(QByteArray, history);
    QFETCH(Outcome, outcome);
    WriteFile(QStringLiteral("version.txt"), history);
    UpdateTestServer server;
    // The remote version names its charset, which leaves the encoding of the local file as the one
    // thing that varies between rows.
    server.serve(kVersionPath, 200, kUtf8Text, QStringLiteral("2.0-бета").toUtf8());
    server.serve(kNewsPath, 200, "text/plain", "news");
    server.start();

    Panels panels(server.address());
    QVERIFY(panels.runCheck());

    QCOMPARE(panels.failures, QStringList());
    VerifyUpdatePanel(panels, outcome);
}

void TestUpdateCheck::newsShownAsPlainText_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");

    const QByteArray cp1251 = Cp1251(QStringLiteral("Привет"));
    // Without a charset each byte becomes the character of the same number, so the expected text
    // is made by fromLatin1() from the same bytes and is not readable Russian.
    QTest::newRow("no charset: bytes as ISO-8859-1")
        << QByteArray("text/plain") << cp1251 << QString::fromLatin1(cp1251);
    QTest::newRow("windows-1251 named") << QByteArray("text/plain; charset=windows-1251") << cp1251
                                        << QStringLiteral("Привет");
    // The charset name comes in quotes and in upper case; both must be accepted.
    QTest::newRow("quoted koi8-r") << QByteArray("text/plain; charset=\"KOI8-R\"")
                                   << QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4") << QStringLiteral("Привет");
    QTest::newRow("unknown charset as ISO-8859-1")
        << QByteArray("text/plain; charset=x-no-such-set") << cp1251 << QString::fromLatin1(cp1251);
    QTest::newRow("HTML shown literally")
        << QByteArray("text/html; charset=utf-8")
        << QByteArray("<b>Жирный</b> &amp; <a href=\"http://x\">ссылка</a><br><img src=x>")
        << QStringLiteral("<b>Жирный</b> &amp; <a href=\"http://x\">ссылка</a><br><img src=x>");
    // CR LF counts as a single break: the text has four breaks, not six.
    QTest::newRow("CR LF, lone CR and lone LF break lines")
        << QByteArray("text/plain") << QByteArray("a\r\nb\rc\nd\r\n") << QStringLiteral("a\nb\nc\nd\n");
    // The literal is split because a hex escape takes in as many hex digits as follow, and "b" is
    // one of them.
    QTest::newRow("U+000F drawn as nothing") << QByteArray("text/plain") << QByteArray("a\x0F" "b")
                                             << QStringLiteral("ab");
    // Empty news is a success: it replaces the starting text with nothing instead of leaving it
    // there.
    QTest::newRow("empty news") << QByteArray("text/plain") << QByteArray() << QString();
}

// Local and remote version are equal here, so these rows also show that news is fetched when there
// is no update.
void TestUpdateCheck::newsShownAsPlainText()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    WriteFile(QStringLiteral("version.txt"), "1.0\r\n");
    UpdateTestServer server;
    server.serve(kVersionPath, 200, "text/plain", "1.0");
    server.serve(kNewsPath, 200, contentType.toStdString(), body);
    server.start();

    Panels panels(server.address());
    QVERIFY(panels.runCheck());

    QCOMPARE(panels.failures, QStringList());
    QCOMPARE(panels.label1->text(), shown);
    // With the default automatic format, QLabel would render the HTML row as rich text although
    // text() returned the same string.
    QCOMPARE(panels.label1->textFormat(), Qt::PlainText);
}

namespace {

// The first six are acted out by the server's routes in Misbehave(), the last two by the address
// that AddressFor() returns.
enum class Misbehaviour {
    Status404,
    Status500,
    Redirect301,
    Redirect302,
    LongerThanMiB,
    ChunkedLongerThanMiB,
    NothingListens,
    NotHttp,
};

QString AddressFor(const UpdateTestServer& server, Misbehaviour misbehaviour)
{
    if (misbehaviour == Misbehaviour::NotHttp)
        return QStringLiteral("ftp://127.0.0.1");
    if (misbehaviour != Misbehaviour::NothingListens)
        return server.address();
    // The system picks a free port; closing the socket again leaves a port number on which nothing
    // listens.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// Registers the faulty route for one path. The error statuses carry "1.0", a valid version, so a
// client that ignored the status would appear to succeed.
void Misbehave(UpdateTestServer& server, const std::string& path, Misbehaviour misbehaviour)
{
    switch (misbehaviour) {
    case Misbehaviour::Status404:
        return server.serve(path, 404, "text/plain", "1.0");
    case Misbehaviour::Status500:
        return server.serve(path, 500, "text/plain", "1.0");
    case Misbehaviour::Redirect301:
    case Misbehaviour::Redirect302:
        // The target would answer well: following it would hide the failure.
        server.serve("/elsewhere.txt", 200, "text/plain", "1.0");
        server.routes().Get(path, [misbehaviour](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/elsewhere.txt", misbehaviour == Misbehaviour::Redirect301 ? 301 : 302);
        });
        return;
    case Misbehaviour::LongerThanMiB:
        // 3 + (1048576 - 2) = 1048577 bytes, one more than the limit, and the length is announced
        // in the header.
        return server.serve(path, 200, "text/plain", QByteArray("1.0").append(QByteArray(kMiB - 2, ' ')));
    case Misbehaviour::ChunkedLongerThanMiB:
        // A chunked answer announces no length, so the client has to count what arrives. Pieces of
        // 64 KiB are sent while offset is at most 1 MiB: after 16 pieces the offset equals the
        // limit, so a 17th follows, and the body ends at 1114112 bytes if the client reads that
        // far.
        server.routes().Get(path, [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                const std::string blanks(64 * 1024, ' ');
                if (offset > size_t(kMiB))
                    sink.done();
                else
                    sink.write(blanks.data(), blanks.size());
                return true;
            });
        });
        return;
    case Misbehaviour::NothingListens:
    case Misbehaviour::NotHttp:
        return;
    }
}

} // namespace

Q_DECLARE_METATYPE(Misbehaviour)

void TestUpdateCheck::versionRequestFailures_data()
{
    QTest::addColumn<Misbehaviour>("misbehaviour");
    // A fragment that the failure text must contain, so that a failure for some other reason does
    // not pass.
    QTest::addColumn<QString>("mentioned");

    QTest::newRow("404") << Misbehaviour::Status404 << QStringLiteral("404");
    QTest::newRow("500") << Misbehaviour::Status500 << QStringLiteral("500");
    QTest::newRow("301 not followed") << Misbehaviour::Redirect301 << QStringLiteral("301");
    QTest::newRow("302 not followed") << Misbehaviour::Redirect302 << QStringLiteral("302");
    QTest::newRow("announced length above 1 MiB") << Misbehaviour::LongerThanMiB << QStringLiteral("longer");
    QTest::newRow("chunked body above 1 MiB") << Misbehaviour::ChunkedLongerThanMiB << QStringLiteral("longer");
    QTest::newRow("nothing listens") << Misbehaviour::NothingListens << QStringLiteral("127.0.0.1");
    QTest::newRow("not an http address") << Misbehaviour::NotHttp << QStringLiteral("ftp://127.0.0.1");
}

void TestUpdateCheck::versionRequestFailures()
{
    QFETCH(Misbehaviour, misbehaviour);
    QFETCH(QString, mentioned);
    // Differs from the "1.0" that the faulty routes send. Were such a body accepted, the panel
    // would show a found update instead of no connection.
    WriteFile(QStringLiteral("version.txt"), "0.9\r\n");
    UpdateTestServer server;
    Misbehave(server, kVersionPath, misbehaviour);
    server.serve(kNewsPath, 200, "text/plain", "news");
    server.start();

    Panels panels(AddressFor(server, misbehaviour));
    QVERIFY(panels.runCheck());

    QCOMPARE(panels.failures.size(), 1);
    QVERIFY2(panels.failures[0].contains(mentioned), qPrintable(panels.failures[0]));
    VerifyUpdatePanel(panels, Outcome::NoConnection);
    QCOMPARE(server.hits(kNewsPath), 0);
}

// Only faults tied to a path appear here; a bad address would already make the version request
// fail.
void TestUpdateCheck::newsRequestFailures_data()
{
    QTest::addColumn<Misbehaviour>("misbehaviour");

    QTest::newRow("404") << Misbehaviour::Status404;
    QTest::newRow("302 not followed") << Misbehaviour::Redirect302;
    QTest::newRow("announced length above 1 MiB") << Misbehaviour::LongerThanMiB;
    QTest::newRow("chunked body above 1 MiB") << Misbehaviour::ChunkedLongerThanMiB;
}

void TestUpdateCheck::newsRequestFailures()
{
    QFETCH(Misbehaviour, misbehaviour);
    WriteFile(QStringLiteral("version.txt"), "0.9\r\n");
    UpdateTestServer server;
    server.serve(kVersionPath, 200, "text/plain", "1.0");
    Misbehave(server, kNewsPath, misbehaviour);
    server.start();

    Panels panels(server.address());
    QVERIFY(panels.runCheck());

    QCOMPARE(panels.failures.size(), 1);
    // Failing news must not undo the result of the version check: the update stays offered and the
    // button enabled.
    VerifyUpdatePanel(panels, Outcome::UpdateFound);
    QCOMPARE(panels.label1->text(), kNoNews);
}

void TestUpdateCheck::silentServerFailsWhileEventsRun()
{
    WriteFile(QStringLiteral("version.txt"), "0.9\r\n");
    UpdateTestServer server;
    // The handler stalls instead of filling in a response, so the client's time limit is what ends
    // the request.
    server.routes().Get(kVersionPath, [&server](const httplib::Request&, httplib::Response&) { server.stall(); });
    server.start();

    // The limit of 300 ms lies well above the 20 ms timer below. If the check blocked the event
    // loop, the timer could not fire before the failure is reported.
    Panels panels(server.address(), 300ms);
    bool timerFired = false;
    bool timerFiredBeforeFailure = false;
    panels.onFailure = [&] { timerFiredBeforeFailure = timerFired; };
    QTimer::singleShot(20ms, [&] { timerFired = true; });

    // runCheck() is not used because the state between the return of FormShow() and the end of the
    // check has to be looked at.
    QSignalSpy finished(panels.check.get(), &UpdateCheck::checkFinished);
    panels.check->FormShow();
    QVERIFY(panels.failures.isEmpty());  // FormShow came back without waiting for the server
    QVERIFY(finished.wait(20000));

    QVERIFY(timerFiredBeforeFailure);
    QCOMPARE(panels.failures.size(), 1);
    QVERIFY2(panels.failures[0].contains(QStringLiteral("No answer")), qPrintable(panels.failures[0]));
    VerifyUpdatePanel(panels, Outcome::NoConnection);
}

// The server answers properly, so the one cause of failure is the local history, which is not
// created here.
void TestUpdateCheck::missingVersionFile()
{
    UpdateTestServer server;
    server.serve(kVersionPath, 200, "text/plain", "1.0");
    server.serve(kNewsPath, 200, "text/plain", "news");
    server.start();

    Panels panels(server.address());
    QVERIFY(panels.runCheck());

    QCOMPARE(panels.failures.size(), 1);
    // Only the start is compared, since the system's reason varies with platform and language. The
    // path is expected with native separators, backslashes on Windows.
    const QString expectedStart = QStringLiteral("Cannot open file \"%1\". ")
                                      .arg(QDir::toNativeSeparators(QDir::current().absoluteFilePath("version.txt")));
    QVERIFY2(panels.failures[0].startsWith(expectedStart), qPrintable(panels.failures[0]));
    QVERIFY(panels.failures[0].size() > expectedStart.size());  // the system's reason follows
    VerifyUpdatePanel(panels, Outcome::NoConnection);
    QCOMPARE(server.hits(kNewsPath), 0);
}

void TestUpdateCheck::noServerMeansNoRequest()
{
    WriteFile(QStringLiteral("version.txt"), "0.9\r\n");
    qputenv("BRASTEL_UPDATE_SERVER", "");
    // The variable has to be set while the UpdateCheck is being built, because no address is
    // passed in. It is removed right after so that later tests do not see it.
    Panels panels(std::nullopt);
    qunsetenv("BRASTEL_UPDATE_SERVER");
    QCOMPARE(panels.check->server(), QString());

    QVERIFY(panels.runCheck());
    QTest::qWait(50);  // nothing may come in later either

    // Having no server is not an error: the check finishes and the panel shows no connection, but
    // nothing is reported.
    QCOMPARE(panels.failures, QStringList());
    VerifyUpdatePanel(panels, Outcome::NoConnection);
    // Calls the handler directly, past the disabled button, so the handler itself must cope with
    // having nothing to download.
    panels.check->Button3Click();
    QVERIFY(!QFile::exists(QStringLiteral("program.rar")));
}

void TestUpdateCheck::serverFromEnvironment()
{
    qputenv("BRASTEL_UPDATE_SERVER", "http://updates.example.org:8080");
    const QString server = UpdateServer();
    // Unset before the comparison, because a failing QCOMPARE returns at once and would leave the
    // variable set for the following tests.
    qunsetenv("BRASTEL_UPDATE_SERVER");
    QCOMPARE(server, QStringLiteral("http://updates.example.org:8080"));
}

// The rows hold the same two lines in different encodings and with different breaks; the rewritten
// file must come out the same for all of them.
void TestUpdateCheck::successfulDownload_data()
{
    QTest::addColumn<QByteArray>("history");

    const QString lines = QStringLiteral("1.0\r\nбета\r\n");
    QTest::newRow("code page") << Cp1251(lines);
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF").append(lines.toUtf8());
    QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE").append(Encoded(QStringConverter::Utf16LE, lines));
    QTest::newRow("lone LF, no final break") << Cp1251(QStringLiteral("1.0\nбета"));
}

void TestUpdateCheck::successfulDownload()
{
    QFETCH(QByteArray, history);
    WriteFile(QStringLiteral("version.txt"), history);
    WriteFile(QStringLiteral("program.rar"), "OLD");
    // 786449 bytes, which is no multiple of 256 KiB, so a short tail has to be written too.
    const QByteArray archive = ArchiveBytes(3 * 256 * 1024 + 17);
    UpdateTestServer server;
    server.serve(kVersionPath, 200, "text/plain", "2.0\r\n");
    server.serve(kNewsPath, 200, "text/plain", "news");
    server.serve(kArchivePath, 200, "application/octet-stream", archive);
    server.start();

    Panels panels(server.address());
    QVERIFY(panels.runCheck());
    VerifyUpdatePanel(panels, Outcome::UpdateFound);

    // Once false it stays false, so a single progress step with the bar hidden is enough to fail
    // the test.
    bool shownWhileRunning = true;
    QObject::connect(panels.progress, &QProgressBar::valueChanged, [&] {
        shownWhileRunning = shownWhileRunning && !panels.progress->isHidden();
    });
    QSignalSpy finished(panels.check.get(), &UpdateCheck::downloadFinished);
    // Clicked here instead of through download(), to see that the button is disabled and the bar
    // shown as soon as the handler returns.
    panels.check->Button3Click();
    QVERIFY(!panels.button3->isEnabled());
    // The window is not shown, so isVisible() would stay false; isHidden() follows the bar's own
    // show and hide calls.
    QVERIFY(!panels.progress->isHidden());
    QVERIFY(finished.wait(20000));

    QCOMPARE(panels.failures, QStringList());
    QCOMPARE(ReadFile(QStringLiteral("program.rar")), archive);
    // The history is rewritten as a whole: code page encoding, CR LF after each line and the new
    // version as the last line, even if the old file had a mark, lone LFs or no final break.
    QCOMPARE(ReadFile(QStringLiteral("version.txt")), Cp1251(QStringLiteral("1.0\r\nбета\r\n2.0\r\n")));
    // Nothing else may remain in the directory, such as a partly written copy.
    QCOMPARE(FilesHere(), QStringList({QStringLiteral("program.rar"), QStringLiteral("version.txt")}));
    QCOMPARE(panels.label2->text(), kUpdateFound);
    QVERIFY(!panels.button3->isEnabled());
    QVERIFY(shownWhileRunning);
    QVERIFY(panels.progress->isHidden());
    QCOMPARE(panels.progress->maximum(), int(archive.size()));
    QCOMPARE(panels.progress->value(), int(archive.size()));

    // Stands for the next program start: the server still offers 2.0, which the history now lists,
    // so no update is reported.
    Panels nextStart(server.address());
    QVERIFY(nextStart.runCheck());
    QCOMPARE(nextStart.failures, QStringList());
    VerifyUpdatePanel(nextStart, Outcome::NoUpdate);
}

namespace {

enum class BrokenArchive { ConnectionDrops, StallsMidway, Status404, Redirect302 };

void ServeHalfThenBreak(UpdateTestServer& server, BrokenArchive broken, const std::string& bytes,
                        httplib::Response& response);

// Serves half of body and then misbehaves, until fixed is set: then the whole body.
void ServeBrokenArchive(UpdateTestServer& server, BrokenArchive broken, const QByteArray& body,
                        const std::shared_ptr<std::atomic<bool>>& fixed)
{
    // The handler runs on the server's threads after this function has returned. So it copies body
    // and shares ownership of fixed, whose atomic lets the test switch it while the server is
    // running.
    server.routes().Get(kArchivePath, [&server, broken, body, fixed](const httplib::Request&, httplib::Response& response) {
        const std::string bytes = body.toStdString();
        if (*fixed) {
            response.set_content(bytes, "application/octet-stream");
        } else if (broken == BrokenArchive::Status404) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        } else if (broken == BrokenArchive::Redirect302) {
            // Points back to the same path with a query added, so a client that followed it would
            // be redirected again.
            response.set_redirect("/upd/program.rar?again", 302);
        } else {
            ServeHalfThenBreak(server, broken, bytes, response);
        }
    });
}

void ServeHalfThenBreak(UpdateTestServer& server, BrokenArchive broken, const std::string& bytes,
                        httplib::Response& response)
{
        // The full size is announced, but the provider delivers just the first half. For 524288
        // bytes, the call at offset 0 writes at most 262144; once offset reaches that, returning
        // false makes the library break off the connection. The client can tell by the missing
        // bytes that the archive is incomplete.
        response.set_content_provider(bytes.size(), "application/octet-stream",
                                      [&server, broken, bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                          const size_t half = bytes.size() / 2;
                                          if (offset < half)
                                              return sink.write(bytes.data() + offset, std::min(length, half - offset));
                                          // Here the connection stays open and silent first, so
                                          // the client's time limit has to end the download.
                                          if (broken == BrokenArchive::StallsMidway)
                                              server.stall();
                                          return false;
                                      });
}

} // namespace

Q_DECLARE_METATYPE(BrokenArchive)

void TestUpdateCheck::failedDownloadKeepsFiles_data()
{
    QTest::addColumn<BrokenArchive>("broken");

    QTest::newRow("connection drops midway") << BrokenArchive::ConnectionDrops;
    QTest::newRow("server stalls midway") << BrokenArchive::StallsMidway;
    QTest::newRow("404") << BrokenArchive::Status404;
    QTest::newRow("302 not followed") << BrokenArchive::Redirect302;
}

void TestUpdateCheck::failedDownloadKeepsFiles()
{
    QFETCH(BrokenArchive, broken);
    const QByteArray history = Cp1251(QStringLiteral("1.0\r\n"));
    WriteFile(QStringLiteral("version.txt"), history);
    WriteFile(QStringLiteral("program.rar"), "OLD");
    const QByteArray archive = ArchiveBytes(512 * 1024);
    // Switched later to let the same route serve the whole archive, without restarting the server.
    const auto fixed = std::make_shared<std::atomic<bool>>(false);
    UpdateTestServer server;
    server.serve(kVersionPath, 200, "text/plain", "2.0");
    server.serve(kNewsPath, 200, "text/plain", "news");
    ServeBrokenArchive(server, broken, archive, fixed);
    server.start();

    // Only the stalling server needs a short limit; the others fail at once.
    Panels panels(server.address(), broken == BrokenArchive::StallsMidway ? 500ms : 10s);
    QVERIFY(panels.runCheck());
    QVERIFY(panels.download());

    QCOMPARE(panels.failures.size(), 1);
    // The old archive must survive a download that broke off halfway, so new bytes may not replace
    // it before they are complete.
    QCOMPARE(ReadFile(QStringLiteral("program.rar")), QByteArray("OLD"));
    QCOMPARE(ReadFile(QStringLiteral("version.txt")), history);
    QCOMPARE(FilesHere(), QStringList({QStringLiteral("program.rar"), QStringLiteral("version.txt")}));
    QCOMPARE(panels.label2->text(), kUpdateFound);
    // Enabled again so that the user can retry without another check.
    QVERIFY(panels.button3->isEnabled());
    QVERIFY(panels.progress->isHidden());

    // Pressing the button again starts over.
    *fixed = true;
    QVERIFY(panels.download());
    // Still the one failure from the first attempt; the retry adds none.
    QCOMPARE(panels.failures.size(), 1);
    QCOMPARE(ReadFile(QStringLiteral("program.rar")), archive);
    // The version is listed once: the failed attempt must not have added a line.
    QCOMPARE(ReadFile(QStringLiteral("version.txt")), Cp1251(QStringLiteral("1.0\r\n2.0\r\n")));
    QVERIFY(!panels.button3->isEnabled());
}

void TestUpdateCheck::archiveCannotBeCreated()
{
    const QByteArray history = Cp1251(QStringLiteral("1.0\r\n"));
    WriteFile(QStringLiteral("version.txt"), history);
    // A directory under the archive's name makes creating the file fail on any platform, without
    // relying on file permissions.
    QVERIFY(QDir::current().mkdir(QStringLiteral("program.rar")));
    UpdateTestServer server;
    server.serve(kVersionPath, 200, "text/plain", "2.0");
    server.serve(kNewsPath, 200, "text/plain", "news");
    server.serve(kArchivePath, 200, "application/octet-stream", "archive");
    server.start();

    Panels panels(server.address());
    QVERIFY(panels.runCheck());
    QVERIFY(panels.download());

    QCOMPARE(panels.failures.size(), 1);
    const QString expectedStart = QStringLiteral("Cannot create file \"%1\". ")
                                      .arg(QDir::toNativeSeparators(QDir::current().absoluteFilePath("program.rar")));
    QVERIFY2(panels.failures[0].startsWith(expectedStart), qPrintable(panels.failures[0]));
    // The version may be recorded only after the archive is in place; otherwise the next check
    // would report no update although nothing was installed.
    QCOMPARE(ReadFile(QStringLiteral("version.txt")), history);
    QVERIFY(panels.button3->isEnabled());
    QVERIFY(panels.progress->isHidden());
}

void TestUpdateCheck::versionFileCannotBeWritten()
{
    WriteFile(QStringLiteral("version.txt"), "1.0\r\n");
    const QByteArray archive = ArchiveBytes(1000);
    UpdateTestServer server;
    server.serve(kVersionPath, 200, "text/plain", "2.0");
    server.serve(kNewsPath, 200, "text/plain", "news");
    server.serve(kArchivePath, 200, "application/octet-stream", archive);
    server.start();

    Panels panels(server.address());
    QVERIFY(panels.runCheck());
    // Swapped after the check, which needs to read the history; this way reading succeeds and the
    // later writing fails.
    QVERIFY(QFile::remove(QStringLiteral("version.txt")));
    QVERIFY(QDir::current().mkdir(QStringLiteral("version.txt")));
    QVERIFY(panels.download());

    QCOMPARE(panels.failures.size(), 1);
    const QString expectedStart = QStringLiteral("Cannot create file \"%1\". ")
                                      .arg(QDir::toNativeSeparators(QDir::current().absoluteFilePath("version.txt")));
    QVERIFY2(panels.failures[0].startsWith(expectedStart), qPrintable(panels.failures[0]));
    // The archive is stored before the history is written, and it stays when that second step
    // fails.
    QCOMPARE(ReadFile(QStringLiteral("program.rar")), archive);
    QVERIFY(panels.button3->isEnabled());

    // Removing the directory leaves no version.txt at all. That the retry still writes "1.0" shows
    // that the lines come from the history read during the check, not from the file at download
    // time.
    QVERIFY(QDir::current().rmdir(QStringLiteral("version.txt")));
    QVERIFY(panels.download());
    QCOMPARE(panels.failures.size(), 1);
    QCOMPARE(ReadFile(QStringLiteral("version.txt")), QByteArray("1.0\r\n2.0\r\n"));
    QVERIFY(!panels.button3->isEnabled());
}

// Creates a QApplication, which the widgets in Panels require; the variant without a GUI would not
// do.
QTEST_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"
