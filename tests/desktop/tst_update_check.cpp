// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HttpClient.h"
#include "app/UpdateService.h"
#include "app/UpdateSettings.h"

#include "FileSizeLimit.h"
#include "UpdateTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace brastel;
using namespace update_test;
using namespace std::chrono_literals;

namespace {

// Runs the update service against a local HTTP server and checks what it announces and which files
// it leaves behind. A check compares the server's version with the lines of version.txt and asks
// for the news only once the version is usable; a download stores program.rar and then adds the
// new version to version.txt. ServiceRun records the signals and waits for an operation to end,
// and VerifyOutcome compares that record with one of three results. Files are named relative to
// the current folder, which init sets up afresh for every row.
enum class Outcome { NoUpdate, UpdateFound, NoConnection };

// An update service with everything it announces recorded.
struct ServiceRun {
    std::unique_ptr<UpdateService> service;
    QStringList statuses;                      // StatusChanged
    QList<bool> availability;                  // DownloadAvailableChanged
    QStringList news;                          // NewsChanged
    QList<std::pair<qint64, qint64>> progress; // DownloadProgress
    int stops = 0;                             // DownloadStopped
    QStringList failures;                      // Failed
    // Filled together with failures, so the same index means the same report.
    QList<ErrorKind> failureKinds;
    std::function<void()> onFailure; // runs inside the report, as a modal box would

    // The handlers keep this, so a ServiceRun must stay where it was built. They are connected
    // before the server and the time limit are set, so anything announced by those calls is
    // recorded too. The default limit of 10 s is below the 20 s that runUntil waits, so a stalled
    // request ends by the service's own limit first.
    explicit ServiceRun(const std::optional<QString>& server, std::chrono::milliseconds timeLimit = 10s)
        : service(std::make_unique<UpdateService>())
    {
        UpdateService* updates = service.get();
        // Connections without a receiver object are direct: each lambda runs while the signal is
        // emitted, so a record is complete as soon as the service has spoken.
        QObject::connect(updates, &UpdateService::StatusChanged,
                         [this](const QString& text) { statuses << text; });
        QObject::connect(updates, &UpdateService::DownloadAvailableChanged,
                         [this](bool available) { availability << available; });
        QObject::connect(updates, &UpdateService::NewsChanged, [this](const QString& text) { news << text; });
        QObject::connect(updates, &UpdateService::DownloadProgress,
                         [this](qint64 received, qint64 total) { progress.append({received, total}); });
        QObject::connect(updates, &UpdateService::DownloadStopped, [this] { ++stops; });
        QObject::connect(updates, &UpdateService::Failed, [this](const Error& error) {
            failures << ErrorMessage(error);
            failureKinds << error.Kind();
            // Called after both lists are filled, so a callback can already read the failure it is
            // called for.
            if (onFailure)
                onFailure();
        });
        // Without a server the service keeps the address it took from the environment when it was
        // built.
        if (server)
            service->SetServer(*server);
        service->SetTimeLimit(timeLimit);
    }

    // True means that the check ended, not that it succeeded: CheckFinished follows a failure as
    // well, so callers look at failures too.
    bool runCheck()
    {
        return runUntil(&UpdateService::CheckFinished, [this] { service->CheckForUpdate(); });
    }
    // As with runCheck, true also comes back after a failed download.
    bool download()
    {
        return runUntil(&UpdateService::DownloadFinished, [this] { service->Download(); });
    }

    template <typename Signal, typename Action>
    bool runUntil(Signal signal, Action action)
    {
        // The spy has to exist before the action, because the signal may already come during the
        // call. wait() only notices signals that arrive while it waits, so the count is looked at
        // first: one signal during action() returns true at once, none waits up to 20 s.
        QSignalSpy finished(service.get(), signal);
        action();
        return !finished.isEmpty() || finished.wait(20000);
    }
};

// What the update panel is told after the check.
void VerifyOutcome(const ServiceRun& run, Outcome outcome)
{
    // Whole lists are compared, so a repeated or additional announcement fails as well. That makes
    // this a check for the time between the check and a download, which adds to availability. A
    // failure returns from here only, and the calling test goes on.
    switch (outcome) {
    case Outcome::NoUpdate:
        QCOMPARE(run.statuses, QStringList{UpdateService::NoUpdateText()});
        QCOMPARE(run.service->Status(), QStringLiteral("Обновления не обнаружены\r\x0F"
                                                       "Ваша версия - последняя"));
        QVERIFY(!run.service->IsDownloadAvailable());
        QCOMPARE(run.availability, QList<bool>());
        break;
    // The news is left out on purpose of this case: an update can be found while the request for
    // the news fails.
    case Outcome::UpdateFound:
        QCOMPARE(run.statuses, QStringList{UpdateService::UpdateFoundText()});
        QCOMPARE(run.service->Status(), QStringLiteral("Обнаружено обновление"));
        QVERIFY(run.service->IsDownloadAvailable());
        QCOMPARE(run.availability, QList<bool>{true});
        break;
    // Covers every case without a comparison, a missing version.txt included: no status, no news
    // and nothing to download.
    case Outcome::NoConnection:
        QCOMPARE(run.statuses, QStringList());
        QVERIFY(run.service->Status().isEmpty());
        QVERIFY(!run.service->IsDownloadAvailable());
        QCOMPARE(run.availability, QList<bool>());
        QCOMPARE(run.news, QStringList());
        break;
    }
}

} // namespace

// Lets the enum travel through the test tables as a QVariant. The macro has to stand outside any
// namespace and before the first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(Outcome)

class TestUpdateCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionComparison_data();
    void versionComparison();
    void versionFileEncodings_data();
    void versionFileEncodings();
    void newsPassedOnAsDecoded_data();
    void newsPassedOnAsDecoded();
    void decodeHttpText_data();
    void decodeHttpText();
    void decodingNeedsAKnownCodePage();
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
    void archiveThatDoesNotFitKeepsFiles_data();
    void archiveThatDoesNotFitKeepsFiles();
    void versionFileCannotBeWritten();

private:
    // Optional, so that the folder can begin and end with each row and not with the test object.
    std::optional<WorkingFolder> workingFolder_;
};

void TestUpdateCheck::initTestCase()
{
    // Fixed so that version.txt is read and written in the same code page on every machine; the
    // expected bytes are made with Cp1251.
    qputenv("BRASTEL_CODEPAGE", "windows-1251");
}

void TestUpdateCheck::init()
{
    workingFolder_.emplace();
}

void TestUpdateCheck::cleanup()
{
    // By now the test's own server and service are gone, so nothing of the test still uses the
    // folder.
    workingFolder_.reset();
}

// remote is what the server sends and history is version.txt. The rule behind the rows: no update
// if the trimmed version equals a whole trimmed line, an update if it does not, and a failure if
// there is no single version to compare.
void TestUpdateCheck::versionComparison_data()
{
    QTest::addColumn<QByteArray>("remote");
    QTest::addColumn<QByteArray>("history");
    QTest::addColumn<Outcome>("outcome");

    QTest::newRow("listed among others")
        << QByteArray("1.2") << QByteArray("1.0\r\n1.2\r\n") << Outcome::NoUpdate;
    QTest::newRow("remote ends with CR LF")
        << QByteArray("1.2\r\n") << QByteArray("1.2\r\n") << Outcome::NoUpdate;
    QTest::newRow("remote ends with lone LF")
        << QByteArray("1.2\n") << QByteArray("1.2\r\n") << Outcome::NoUpdate;
    // Both sides are trimmed: " \t1.2 " and "  1.2\t" each become "1.2".
    QTest::newRow("blanks trimmed on both sides")
        << QByteArray(" \t1.2 ") << QByteArray("  1.2\t\r\n") << Outcome::NoUpdate;
    QTest::newRow("last line without break")
        << QByteArray("1.2") << QByteArray("1.0\r\n1.2") << Outcome::NoUpdate;
    // Three lines, 1.0, 1.2 and 1.1: a lone CR and a lone LF each end a line.
    QTest::newRow("lines broken at lone CR and LF")
        << QByteArray("1.2") << QByteArray("1.0\r1.2\n1.1") << Outcome::NoUpdate;
    // Three characters and MiB - 3 blanks make exactly 1 MiB, so the limit itself is still
    // accepted; the blanks are trimmed afterwards.
    QTest::newRow("1 MiB with blanks is still read")
        << QByteArray("1.2").append(QByteArray(MiB - 3, ' ')) << QByteArray("1.2\r\n") << Outcome::NoUpdate;
    // Served as plain "text/plain", as static servers do.
    QTest::newRow("windows-1251 without a charset")
        << Cp1251(QStringLiteral("2.0-бета")) << Cp1251(QStringLiteral("2.0-бета\r\n")) << Outcome::NoUpdate;
    // The bytes differ on the two sides, so the comparison has to be made on decoded text.
    QTest::newRow("UTF-8 without a charset")
        << QStringLiteral("2.0-бета").toUtf8() << Cp1251(QStringLiteral("2.0-бета\r\n")) << Outcome::NoUpdate;
    // "11.23" contains "1.2", so a plain substring search would wrongly find the version here.
    QTest::newRow("inside a longer line")
        << QByteArray("1.2") << QByteArray("11.23\r\n") << Outcome::UpdateFound;
    QTest::newRow("prefix of a line") << QByteArray("1.2") << QByteArray("1.2.1\r\n") << Outcome::UpdateFound;
    // Dropping the line breaks would join "1." and "0" into "1.0"; lines must be compared one by
    // one.
    QTest::newRow("across two lines")
        << QByteArray("1.0") << QByteArray("1.\r\n0\r\n") << Outcome::UpdateFound;
    QTest::newRow("case differs") << QByteArray("V1.2") << QByteArray("v1.2\r\n") << Outcome::UpdateFound;
    // An empty version.txt is a history without entries, unlike a missing one, which is a failure.
    QTest::newRow("empty history") << QByteArray("1.2") << QByteArray() << Outcome::UpdateFound;
    QTest::newRow("empty version") << QByteArray() << QByteArray("1.2\r\n") << Outcome::NoConnection;
    // Nothing is left after trimming, and that counts as a failed request and not as a new
    // version.
    QTest::newRow("only blanks and breaks")
        << QByteArray(" \r\n\t") << QByteArray("\r\n") << Outcome::NoConnection;
    // Trailing breaks are trimmed, but a break inside leaves two lines. That is refused even
    // though the first line, 1.2, is in the history.
    QTest::newRow("two lines split by LF")
        << QByteArray("1.2\n1.3") << QByteArray("1.2\r\n") << Outcome::NoConnection;
    QTest::newRow("two lines split by CR")
        << QByteArray("1.2\r1.3") << QByteArray("1.2\r\n") << Outcome::NoConnection;
}

void TestUpdateCheck::versionComparison()
{
    QFETCH(QByteArray, remote);
    QFETCH(QByteArray, history);
    QFETCH(Outcome, outcome);
    WriteFile(QStringLiteral("version.txt"), history);
    UpdateTestServer server;
    server.Serve(VersionPath, 200, "text/plain", remote);
    server.Serve(NewsPath, 200, Utf8Text, QByteArray("Новости дня"));
    server.Start();

    ServiceRun run(server.Address());
    QVERIFY(run.runCheck());

    VerifyOutcome(run, outcome);
    // An unusable version is reported as a network failure although the server answered with 200,
    // and the news is then not requested at all.
    if (outcome == Outcome::NoConnection) {
        QCOMPARE(run.failures.size(), 1);
        QCOMPARE(run.failureKinds, QList<ErrorKind>{ErrorKind::Network});
        QCOMPARE(server.Hits(NewsPath), 0);
    } else {
        QCOMPARE(run.failures, QStringList());
        QCOMPARE(run.news, QStringList{QStringLiteral("Новости дня")});
        QCOMPARE(run.service->NewsText(), QStringLiteral("Новости дня"));
    }
}

void TestUpdateCheck::versionFileEncodings_data()
{
    QTest::addColumn<QByteArray>("history");
    QTest::addColumn<Outcome>("outcome");

    // The Cyrillic letters make the encoding matter: plain digits would have the same bytes in
    // UTF-8 and windows-1251.
    const QString lines = QStringLiteral("0.9\r\n2.0-бета\r\n");
    QTest::newRow("UTF-16 LE mark")
        << QByteArray("\xFF\xFE").append(Encoded(QStringConverter::Utf16LE, lines)) << Outcome::NoUpdate;
    QTest::newRow("UTF-16 BE mark")
        << QByteArray("\xFE\xFF").append(Encoded(QStringConverter::Utf16BE, lines)) << Outcome::NoUpdate;
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF").append(lines.toUtf8()) << Outcome::NoUpdate;
    QTest::newRow("no mark: code page") << Cp1251(lines) << Outcome::NoUpdate;
    // Without a mark there is no guessing for the local file, unlike for HTTP bodies: the UTF-8
    // bytes of "бета" read as windows-1251 give other letters, so no line matches.
    QTest::newRow("UTF-8 without mark is read in the code page") << lines.toUtf8() << Outcome::UpdateFound;
}

void TestUpdateCheck::versionFileEncodings()
{
    QFETCH(QByteArray, history);
    QFETCH(Outcome, outcome);
    WriteFile(QStringLiteral("version.txt"), history);
    UpdateTestServer server;
    server.Serve(VersionPath, 200, Utf8Text, QStringLiteral("2.0-бета").toUtf8());
    server.Serve(NewsPath, 200, "text/plain", "news");
    server.Start();

    ServiceRun run(server.Address());
    QVERIFY(run.runCheck());

    QCOMPARE(run.failures, QStringList());
    VerifyOutcome(run, outcome);
}

// The news goes on exactly as decoded: line breaks and control characters are the panel's concern.
void TestUpdateCheck::newsPassedOnAsDecoded_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("news");

    const QByteArray cp1251 = Cp1251(QStringLiteral("Вышла версия 1.1!"));
    // The bytes are no valid UTF-8: "В" is C2, which would need a continuation byte, but "ы"
    // follows as FB. So the code page is used.
    QTest::newRow("no charset: windows-1251 bytes in the code page")
        << QByteArray("text/plain") << cp1251 << QStringLiteral("Вышла версия 1.1!");
    QTest::newRow("no charset: UTF-8")
        << QByteArray("text/plain") << QStringLiteral("Вышла версия 1.1!").toUtf8()
        << QStringLiteral("Вышла версия 1.1!");
    QTest::newRow("windows-1251 named")
        << QByteArray("text/plain; charset=windows-1251") << cp1251 << QStringLiteral("Вышла версия 1.1!");
    // A named character set is obeyed even if the body looks like UTF-8: the 12 bytes of "Привет"
    // become 12 Latin-1 characters.
    QTest::newRow("ISO-8859-1 named wins over valid UTF-8")
        << QByteArray("text/plain; charset=ISO-8859-1") << QStringLiteral("Привет").toUtf8()
        << QString::fromLatin1(QStringLiteral("Привет").toUtf8());
    QTest::newRow("CR LF, lone CR and lone LF kept")
        << QByteArray("text/plain") << QByteArray("a\r\nb\rc\nd\r\n") << QStringLiteral("a\r\nb\rc\nd\r\n");
    // The literal is split because "b" is a hex digit: in one piece, the escape would take it in
    // as \x0Fb.
    QTest::newRow("U+000F kept") << QByteArray("text/plain")
                                 << QByteArray("a\x0F"
                                               "b")
                                 << QStringLiteral("a\x0F"
                                                   "b");
    // An empty body is still news: it is announced once, as an empty text.
    QTest::newRow("empty news") << QByteArray("text/plain") << QByteArray() << QString();
}

void TestUpdateCheck::newsPassedOnAsDecoded()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, news);
    // The served version is already listed, so no update is found; the news has to arrive all the
    // same.
    WriteFile(QStringLiteral("version.txt"), "1.0\r\n");
    UpdateTestServer server;
    server.Serve(VersionPath, 200, "text/plain", "1.0");
    server.Serve(NewsPath, 200, contentType.toStdString(), body);
    server.Start();

    ServiceRun run(server.Address());
    QVERIFY(run.runCheck());

    QCOMPARE(run.failures, QStringList());
    QCOMPARE(run.news, QStringList{news});
    QCOMPARE(run.service->NewsText(), news);
}

void TestUpdateCheck::decodeHttpText_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("text");

    const QString russian = QStringLiteral("Вышла версия 1.1!");
    const QByteArray cp1251 = Cp1251(russian);
    const QByteArray koi8r("\xF0\xD2\xC9\xD7\xC5\xD4"); // "Привет"
    QTest::newRow("no charset: windows-1251")
        << QByteArray("text/plain") << cp1251 << "windows-1251" << russian;
    QTest::newRow("no charset: UTF-8")
        << QByteArray("text/plain") << russian.toUtf8() << "windows-1251" << russian;
    // The expected text has no U+FEFF in front, so the mark must not survive as a character.
    QTest::newRow("no charset: UTF-8 mark dropped")
        << QByteArray("text/plain") << QByteArray("\xEF\xBB\xBF").append(russian.toUtf8()) << "windows-1251"
        << russian;
    // F0 followed by D2 is not valid UTF-8, so the body falls to the code page passed in,
    // whichever that is.
    QTest::newRow("no charset: the given code page")
        << QByteArray("text/plain") << koi8r << "koi8-r" << QStringLiteral("Привет");
    // D0 starts a two-byte character whose second byte is missing. One such flaw sends the whole
    // body to the code page, where D0 is "Р".
    QTest::newRow("no charset: UTF-8 cut off inside a character is not UTF-8")
        << QByteArray("text/plain") << QByteArray("1.1 \xD0") << "windows-1251" << QStringLiteral("1.1 Р");
    QTest::newRow("no Content-Type at all") << QByteArray() << cp1251 << "windows-1251" << russian;
    // A charset without a value counts as none, so the body goes through the UTF-8 test and then
    // to the code page.
    QTest::newRow("empty charset") << QByteArray("text/plain; charset=") << cp1251 << "windows-1251"
                                   << russian;
    // The code page is deliberately another one, so the row passes only if the named character set
    // was used.
    QTest::newRow("windows-1251 named")
        << QByteArray("text/plain; charset=windows-1251") << cp1251 << "koi8-r" << russian;
    // Quotes around the name are dropped, and upper or lower case makes no difference.
    QTest::newRow("quoted koi8-r named") << QByteArray("text/plain; charset=\"KOI8-R\"") << koi8r
                                         << "windows-1251" << QStringLiteral("Привет");
    QTest::newRow("ISO-8859-1 named wins over valid UTF-8")
        << QByteArray("text/plain; charset=ISO-8859-1") << russian.toUtf8() << "windows-1251"
        << QString::fromLatin1(russian.toUtf8());
    // A name that is not known leads to ISO-8859-1 and not to the code page, which is only for
    // bodies that name nothing.
    QTest::newRow("unknown charset as ISO-8859-1") << QByteArray("text/plain; charset=x-no-such-set")
                                                   << cp1251 << "windows-1251" << QString::fromLatin1(cp1251);
    // Tags and entities come through as plain characters; the decoder does not interpret the
    // content type beyond its charset.
    QTest::newRow("HTML kept literally")
        << QByteArray("text/html; charset=utf-8")
        << QByteArray("<b>Жирный</b> &amp; <a href=\"http://x\">ссылка</a><br><img src=x>") << "windows-1251"
        << QStringLiteral("<b>Жирный</b> &amp; <a href=\"http://x\">ссылка</a><br><img src=x>");
}

void TestUpdateCheck::decodeHttpText()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, codePage);
    QFETCH(QString, text);
    QCOMPARE(DecodeHttpText(body, contentType, codePage), text);
}

void TestUpdateCheck::decodingNeedsAKnownCodePage()
{
    // Valid UTF-8 and a named character set never need the code page.
    QCOMPARE(DecodeHttpText("1.1", "text/plain", QStringLiteral("no-such-code-page")), QStringLiteral("1.1"));
    // E1 alone is not valid UTF-8, but the named set decides first, so the unknown code page is
    // not looked at.
    QCOMPARE(DecodeHttpText("\xE1", "text/plain; charset=windows-1251", QStringLiteral("no-such-code-page")),
             QStringLiteral("б"));
    // Only here is the code page needed: no charset is named and the byte is not UTF-8. Both the
    // kind and the text of the error are checked; an unknown code page is a fault of the settings,
    // not of the network.
    try {
        DecodeHttpText("\xE1", "text/plain", QStringLiteral("no-such-code-page"));
        QFAIL("a body in an unknown code page was decoded");
    } catch (const Error& error) {
        QCOMPARE(error.Kind(), ErrorKind::Settings);
        QVERIFY2(ErrorMessage(error).contains(QStringLiteral("no-such-code-page")),
                 qPrintable(ErrorMessage(error)));
    }
}

// mentioned is a piece of text that the report must contain, so the user can tell the cases apart.
void TestUpdateCheck::versionRequestFailures_data()
{
    QTest::addColumn<Misbehaviour>("misbehaviour");
    QTest::addColumn<QString>("mentioned");

    QTest::newRow("404") << Misbehaviour::Status404 << QStringLiteral("404");
    QTest::newRow("500") << Misbehaviour::Status500 << QStringLiteral("500");
    // Redirects end the request: the report names the status 301 or 302 itself and not what lies
    // behind it.
    QTest::newRow("301 not followed") << Misbehaviour::Redirect301 << QStringLiteral("301");
    QTest::newRow("302 not followed") << Misbehaviour::Redirect302 << QStringLiteral("302");
    QTest::newRow("announced length above 1 MiB") << Misbehaviour::LongerThanMiB << QStringLiteral("longer");
    // A chunked body announces no length, so the limit has to be noticed while the data arrives
    // and not from a header.
    QTest::newRow("chunked body above 1 MiB")
        << Misbehaviour::ChunkedLongerThanMiB << QStringLiteral("longer");
    QTest::newRow("nothing listens") << Misbehaviour::NothingListens << QStringLiteral("127.0.0.1");
    QTest::newRow("not an http address") << Misbehaviour::NotHttp << QStringLiteral("ftp://127.0.0.1");
}

void TestUpdateCheck::versionRequestFailures()
{
    QFETCH(Misbehaviour, misbehaviour);
    QFETCH(QString, mentioned);
    WriteFile(QStringLiteral("version.txt"), "0.9\r\n");
    UpdateTestServer server;
    Misbehave(server, VersionPath, misbehaviour);
    server.Serve(NewsPath, 200, "text/plain", "news");
    server.Start();

    ServiceRun run(AddressFor(server, misbehaviour));
    QVERIFY(run.runCheck());

    QCOMPARE(run.failures.size(), 1);
    QVERIFY2(run.failures[0].contains(mentioned), qPrintable(run.failures[0]));
    QCOMPARE(run.failureKinds, QList<ErrorKind>{ErrorKind::Network});
    // A failed version request leaves the panel as it was: no status text and no download on
    // offer.
    VerifyOutcome(run, Outcome::NoConnection);
    QCOMPARE(server.Hits(NewsPath), 0);
}

void TestUpdateCheck::newsRequestFailures_data()
{
    QTest::addColumn<Misbehaviour>("misbehaviour");

    QTest::newRow("404") << Misbehaviour::Status404;
    QTest::newRow("302 not followed") << Misbehaviour::Redirect302;
    QTest::newRow("announced length above 1 MiB") << Misbehaviour::LongerThanMiB;
    QTest::newRow("chunked body above 1 MiB") << Misbehaviour::ChunkedLongerThanMiB;
}

// A failure of the news alone must not undo the check: 1.0 is missing from a history of 0.9, so
// the update is still found and offered, with exactly one report about the news.
void TestUpdateCheck::newsRequestFailures()
{
    QFETCH(Misbehaviour, misbehaviour);
    WriteFile(QStringLiteral("version.txt"), "0.9\r\n");
    UpdateTestServer server;
    server.Serve(VersionPath, 200, "text/plain", "1.0");
    Misbehave(server, NewsPath, misbehaviour);
    server.Start();

    ServiceRun run(server.Address());
    QVERIFY(run.runCheck());

    QCOMPARE(run.failures.size(), 1);
    QCOMPARE(run.failureKinds, QList<ErrorKind>{ErrorKind::Network});
    VerifyOutcome(run, Outcome::UpdateFound);
    QCOMPARE(run.news, QStringList());
    QVERIFY(run.service->NewsText().isEmpty());
}

void TestUpdateCheck::silentServerFailsWhileEventsRun()
{
    WriteFile(QStringLiteral("version.txt"), "0.9\r\n");
    UpdateTestServer server;
    // The handler holds the request open without an answer, so only the service's time limit can
    // end it.
    server.Routes().Get(VersionPath,
                        [&server](const httplib::Request&, httplib::Response&) { server.Stall(); });
    server.Start();

    // The limit of 300 ms leaves ample room for the 20 ms timer below, which can fire before the
    // failure only if the event loop keeps running.
    ServiceRun run(server.Address(), 300ms);
    bool timerFired = false;
    bool timerFiredBeforeFailure = false;
    // Copies the flag at the moment of the report. Looking at timerFired after the wait would
    // prove nothing, as the timer would have fired by then anyway.
    run.onFailure = [&] { timerFiredBeforeFailure = timerFired; };
    QTimer::singleShot(20ms, [&] { timerFired = true; });

    // Done by hand and not with runCheck, because the state between the call and its end has to be
    // looked at.
    QSignalSpy finished(run.service.get(), &UpdateService::CheckFinished);
    run.service->CheckForUpdate();
    QVERIFY(run.failures.isEmpty()); // CheckForUpdate came back without waiting for the server
    QVERIFY(finished.wait(20000));

    QVERIFY(timerFiredBeforeFailure);
    QCOMPARE(run.failures.size(), 1);
    QVERIFY2(run.failures[0].contains(QStringLiteral("No answer")), qPrintable(run.failures[0]));
    VerifyOutcome(run, Outcome::NoConnection);
}

void TestUpdateCheck::missingVersionFile()
{
    // No version.txt is written: the folder is new for this test, so the file is missing.
    UpdateTestServer server;
    server.Serve(VersionPath, 200, "text/plain", "1.0");
    server.Serve(NewsPath, 200, "text/plain", "news");
    server.Start();

    ServiceRun run(server.Address());
    QVERIFY(run.runCheck());

    QCOMPARE(run.failures.size(), 1);
    QCOMPARE(run.failureKinds, QList<ErrorKind>{ErrorKind::File});
    // The path in the message is absolute and has the platform's separators, so the expected text
    // is built in the same way.
    const QString expectedStart = QStringLiteral("Cannot open file \"%1\". ")
                                      .arg(QDir::toNativeSeparators(
                                          QDir::current().absoluteFilePath("version.txt")));
    QVERIFY2(run.failures[0].startsWith(expectedStart), qPrintable(run.failures[0]));
    QVERIFY(run.failures[0].size() > expectedStart.size()); // the system's reason follows
    // The kind is File, yet the panel sees the same as without a connection, because nothing could
    // be compared.
    VerifyOutcome(run, Outcome::NoConnection);
    QCOMPARE(server.Hits(NewsPath), 0);
}

void TestUpdateCheck::noServerMeansNoRequest()
{
    WriteFile(QStringLiteral("version.txt"), "0.9\r\n");
    qputenv("BRASTEL_UPDATE_SERVER", "");
    // SetServer is not called, so the address comes from the environment. The service takes it
    // when it is built, and the variable can be removed right afterwards without reaching later
    // tests.
    ServiceRun run(std::nullopt);
    qunsetenv("BRASTEL_UPDATE_SERVER");
    QCOMPARE(run.service->Server(), QString());

    QVERIFY(run.runCheck());
    QTest::qWait(50); // nothing may come in later either

    QCOMPARE(run.failures, QStringList());
    VerifyOutcome(run, Outcome::NoConnection);
    run.service->Download();
    QVERIFY(!QFile::exists(QStringLiteral("program.rar")));
}

void TestUpdateCheck::serverFromEnvironment()
{
    qputenv("BRASTEL_UPDATE_SERVER", "http://updates.example.org:8080");
    const QString server = UpdateServer();
    // Built while the variable is set and asked after it is gone, which shows that the service
    // keeps the address and does not look it up again.
    UpdateService service;
    qunsetenv("BRASTEL_UPDATE_SERVER");
    QCOMPARE(server, QStringLiteral("http://updates.example.org:8080"));
    QCOMPARE(service.Server(), QStringLiteral("http://updates.example.org:8080"));
}

void TestUpdateCheck::successfulDownload_data()
{
    QTest::addColumn<QByteArray>("history");

    // The rows hold the same two versions in different encodings and with different line breaks;
    // all must end up as the same version.txt.
    const QString lines = QStringLiteral("1.0\r\nбета\r\n");
    QTest::newRow("code page") << Cp1251(lines);
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF").append(lines.toUtf8());
    QTest::newRow("UTF-16 LE mark")
        << QByteArray("\xFF\xFE").append(Encoded(QStringConverter::Utf16LE, lines));
    // The last line has no break, so simply adding the new version at the end would give
    // "бета2.0".
    QTest::newRow("lone LF, no final break") << Cp1251(QStringLiteral("1.0\nбета"));
}

void TestUpdateCheck::successfulDownload()
{
    QFETCH(QByteArray, history);
    WriteFile(QStringLiteral("version.txt"), history);
    WriteFile(QStringLiteral("program.rar"), "OLD");
    // 786449 bytes, 17 more than a multiple of 256 KiB, so a lost last partial block would show in
    // the comparison.
    const QByteArray archive = ArchiveBytes(3 * 256 * 1024 + 17);
    UpdateTestServer server;
    server.Serve(VersionPath, 200, "text/plain", "2.0\r\n");
    server.Serve(NewsPath, 200, "text/plain", "news");
    server.Serve(ArchivePath, 200, "application/octet-stream", archive);
    server.Start();

    ServiceRun run(server.Address());
    QVERIFY(run.runCheck());
    VerifyOutcome(run, Outcome::UpdateFound);

    // Starts true and can only turn false, so a single progress report after the stop is enough to
    // fail the check.
    bool progressBeforeStop = true;
    QObject::connect(run.service.get(), &UpdateService::DownloadProgress,
                     [&] { progressBeforeStop = progressBeforeStop && run.stops == 0; });
    // Set up by hand because the state right after Download() is checked before the end is
    // awaited.
    QSignalSpy finished(run.service.get(), &UpdateService::DownloadFinished);
    run.service->Download();
    // The offer is withdrawn as soon as the download starts, not when it ends.
    QVERIFY(!run.service->IsDownloadAvailable());
    // value(0) gives a pair of zeros for an empty list, so a missing first report fails the
    // comparison instead of reading out of range.
    QCOMPARE(run.progress.value(0), std::make_pair(qint64(0), qint64(-1))); // started, size not known yet
    QVERIFY(finished.wait(20000));

    QCOMPARE(run.failures, QStringList());
    QCOMPARE(ReadFile(QStringLiteral("program.rar")), archive);
    // Whatever the encoding was before, the file is written in the code page, without a mark and
    // with CR LF. The CR LF that the server sent after 2.0 is trimmed first, so only one break
    // follows.
    QCOMPARE(ReadFile(QStringLiteral("version.txt")), Cp1251(QStringLiteral("1.0\r\nбета\r\n2.0\r\n")));
    // The full list of files also shows that no temporary file is left over.
    QCOMPARE(FilesHere(), QStringList({QStringLiteral("program.rar"), QStringLiteral("version.txt")}));
    QCOMPARE(run.statuses, QStringList{UpdateService::UpdateFoundText()}); // the status stays
    QCOMPARE(run.availability, QList<bool>({true, false}));
    QVERIFY(!run.service->IsDownloadAvailable());
    QVERIFY(progressBeforeStop);
    QCOMPARE(run.stops, 1);
    // At the end received and total agree, both 786449, although the total was reported as -1 at
    // the start.
    QCOMPARE(run.progress.last(), std::make_pair(qint64(archive.size()), qint64(archive.size())));
    QCOMPARE(run.service->LocalVersions().last(), QStringLiteral("2.0"));

    // A second service in the same folder acts as the next start of the program: it must find 2.0
    // in the version.txt just written.
    ServiceRun nextStart(server.Address());
    QVERIFY(nextStart.runCheck());
    QCOMPARE(nextStart.failures, QStringList());
    VerifyOutcome(nextStart, Outcome::NoUpdate);
}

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
    // Switches the server from the broken archive to the whole one. It is atomic and shared
    // because the test sets it while the server's handlers run on other threads.
    const auto fixed = std::make_shared<std::atomic<bool>>(false);
    UpdateTestServer server;
    server.Serve(VersionPath, 200, "text/plain", "2.0");
    server.Serve(NewsPath, 200, "text/plain", "news");
    ServeBrokenArchive(server, broken, archive, fixed);
    server.Start();

    // Only the stalling server needs a short limit; the others fail at once.
    ServiceRun run(server.Address(), broken == BrokenArchive::StallsMidway ? 500ms : 10s);
    QVERIFY(run.runCheck());
    QVERIFY(run.download());

    QCOMPARE(run.failures.size(), 1);
    QCOMPARE(run.failureKinds, QList<ErrorKind>{ErrorKind::Network});
    // The old archive is still whole and no partial file lies beside it, so arriving data must not
    // go into program.rar before it is complete.
    QCOMPARE(ReadFile(QStringLiteral("program.rar")), QByteArray("OLD"));
    QCOMPARE(ReadFile(QStringLiteral("version.txt")), history);
    QCOMPARE(FilesHere(), QStringList({QStringLiteral("program.rar"), QStringLiteral("version.txt")}));
    QCOMPARE(run.statuses, QStringList{UpdateService::UpdateFoundText()});
    // True from the check, false when the download starts, true again after the failure so that it
    // can be retried.
    QCOMPARE(run.availability, QList<bool>({true, false, true}));
    QVERIFY(run.service->IsDownloadAvailable());
    QCOMPARE(run.stops, 1);

    // Starting again starts over.
    *fixed = true;
    QVERIFY(run.download());
    // Still the one failure of the first attempt; the second added none.
    QCOMPARE(run.failures.size(), 1);
    QCOMPARE(ReadFile(QStringLiteral("program.rar")), archive);
    QCOMPARE(ReadFile(QStringLiteral("version.txt")), Cp1251(QStringLiteral("1.0\r\n2.0\r\n")));
    QVERIFY(!run.service->IsDownloadAvailable());
    // One stop for each transfer that started, whether it failed or succeeded.
    QCOMPARE(run.stops, 2);
}

void TestUpdateCheck::archiveCannotBeCreated()
{
    const QByteArray history = Cp1251(QStringLiteral("1.0\r\n"));
    WriteFile(QStringLiteral("version.txt"), history);
    // A folder with the archive's name makes creating the file fail on every platform, without
    // touching permissions.
    QVERIFY(QDir::current().mkdir(QStringLiteral("program.rar")));
    UpdateTestServer server;
    server.Serve(VersionPath, 200, "text/plain", "2.0");
    server.Serve(NewsPath, 200, "text/plain", "news");
    server.Serve(ArchivePath, 200, "application/octet-stream", "archive");
    server.Start();

    ServiceRun run(server.Address());
    QVERIFY(run.runCheck());
    QVERIFY(run.download());

    QCOMPARE(run.failures.size(), 1);
    QCOMPARE(run.failureKinds, QList<ErrorKind>{ErrorKind::File});
    const QString expectedStart = QStringLiteral("Cannot create file \"%1\". ")
                                      .arg(QDir::toNativeSeparators(
                                          QDir::current().absoluteFilePath("program.rar")));
    QVERIFY2(run.failures[0].startsWith(expectedStart), qPrintable(run.failures[0]));
    QCOMPARE(ReadFile(QStringLiteral("version.txt")), history);
    QVERIFY(run.service->IsDownloadAvailable());
    QCOMPARE(run.progress.size(), 0); // no transfer started
    QCOMPARE(run.stops, 0);
    // The request is not even sent: the file has to be ready for writing first. That is also why
    // there is neither progress nor a stop to report.
    QCOMPARE(server.Hits(ArchivePath), 0);
}

void TestUpdateCheck::archiveThatDoesNotFitKeepsFiles_data()
{
    QTest::addColumn<int>("archiveSize");

    // A small archive fits a write buffer, a large one fails while it arrives.
    QTest::newRow("small archive") << 1000;
    // 524288 bytes, so writing fails during the transfer; with the small archive the failure may
    // come only when the buffer is written out at the end, and it must be noticed there too.
    QTest::newRow("large archive") << 512 * 1024;
}

void TestUpdateCheck::archiveThatDoesNotFitKeepsFiles()
{
#ifdef Q_OS_UNIX
    QFETCH(int, archiveSize);
    const QByteArray history = Cp1251(QStringLiteral("1.0\r\n"));
    WriteFile(QStringLiteral("version.txt"), history);
    WriteFile(QStringLiteral("program.rar"), "OLD");
    UpdateTestServer server;
    server.Serve(VersionPath, 200, "text/plain", "2.0");
    server.Serve(NewsPath, 200, "text/plain", "news");
    server.Serve(ArchivePath, 200, "application/octet-stream", ArchiveBytes(archiveSize));
    server.Start();

    ServiceRun run(server.Address());
    QVERIFY(run.runCheck());
    {
        // Set only after the check and lifted with the end of this block, so the download alone
        // runs under the limit and the files of the setup are written without it.
        const FileSizeLimit fullDisk(100);
        // If the limit could not be set, the test stops here and not at a later check that would
        // mislead.
        QVERIFY(fullDisk.active());
        QVERIFY(run.download());
    }

    QCOMPARE(run.failures.size(), 1);
    QCOMPARE(run.failureKinds, QList<ErrorKind>{ErrorKind::File});
    // The message speaks of creating the file even if the failure came later, while writing.
    const QString expectedStart = QStringLiteral("Cannot create file \"%1\". ")
                                      .arg(QDir::toNativeSeparators(
                                          QDir::current().absoluteFilePath("program.rar")));
    QVERIFY2(run.failures[0].startsWith(expectedStart), qPrintable(run.failures[0]));
    QVERIFY(run.failures[0].size() > expectedStart.size()); // the system's reason follows
    QCOMPARE(ReadFile(QStringLiteral("program.rar")), QByteArray("OLD"));
    QCOMPARE(ReadFile(QStringLiteral("version.txt")), history);
    // The part that had been written must be gone as well.
    QCOMPARE(FilesHere(), QStringList({QStringLiteral("program.rar"), QStringLiteral("version.txt")}));
    QVERIFY(run.service->IsDownloadAvailable());
#else
    QSKIP("needs a per-process file size limit to stand in for a full disk");
#endif
}

void TestUpdateCheck::versionFileCannotBeWritten()
{
    WriteFile(QStringLiteral("version.txt"), "1.0\r\n");
    const QByteArray archive = ArchiveBytes(1000);
    UpdateTestServer server;
    server.Serve(VersionPath, 200, "text/plain", "2.0");
    server.Serve(NewsPath, 200, "text/plain", "news");
    server.Serve(ArchivePath, 200, "application/octet-stream", archive);
    server.Start();

    ServiceRun run(server.Address());
    QVERIFY(run.runCheck());
    // Swapped for a folder only after the check, so the versions are already in memory and the
    // archive can be stored; the failure comes at the last step, when version.txt is written.
    QVERIFY(QFile::remove(QStringLiteral("version.txt")));
    QVERIFY(QDir::current().mkdir(QStringLiteral("version.txt")));
    QVERIFY(run.download());

    QCOMPARE(run.failures.size(), 1);
    QCOMPARE(run.failureKinds, QList<ErrorKind>{ErrorKind::File});
    const QString expectedStart = QStringLiteral("Cannot create file \"%1\". ")
                                      .arg(QDir::toNativeSeparators(
                                          QDir::current().absoluteFilePath("version.txt")));
    QVERIFY2(run.failures[0].startsWith(expectedStart), qPrintable(run.failures[0]));
    // The new archive stays although the version could not be recorded; the download remains on
    // offer so that the record can be made up for.
    QCOMPARE(ReadFile(QStringLiteral("program.rar")), archive);
    QVERIFY(run.service->IsDownloadAvailable());
    // The list in memory is ahead of the disk here: 2.0 is already in it.
    QCOMPARE(run.service->LocalVersions(), QStringList({QStringLiteral("1.0"), QStringLiteral("2.0")}));

    QVERIFY(QDir::current().rmdir(QStringLiteral("version.txt")));
    QVERIFY(run.download());
    QCOMPARE(run.failures.size(), 1);
    // The file no longer existed, so 1.0 can only come from memory: the whole list is written, not
    // just the new line. And 2.0 appears once, although it was already in the list before this
    // second download.
    QCOMPARE(ReadFile(QStringLiteral("version.txt")), QByteArray("1.0\r\n2.0\r\n"));
    QVERIFY(!run.service->IsDownloadAvailable());
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"
