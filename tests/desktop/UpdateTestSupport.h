// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the update service's tests and the main window's update panel tests share: a working
// folder of their own, file helpers, and ways for the test server to misbehave.

#include "UpdateTestServer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

namespace update_test {

// A text failure is set up in two steps: Misbehave adds the route before the server starts, and
// AddressFor is asked afterwards, because the port is known only once Start() has run. A failing
// archive goes through ServeBrokenArchive, which answers at ArchivePath and passes partial
// downloads on to ServeHalfThenBreak. The handlers run on the server's threads, not the test's, so
// what they share with the test must be atomic or locked. The file helpers take names relative to
// the working folder, which WorkingFolder moves to a temporary one.
inline const std::string VersionPath = "/upd/vers.txt";
inline const std::string NewsPath = "/upd/news.txt";
inline const std::string ArchivePath = "/upd/program.rar";
inline const std::string Utf8Text = "text/plain; charset=utf-8";
constexpr qsizetype MiB = 1024 * 1024;

inline QByteArray Encoded(QStringConverter::Encoding encoding, const QString& text)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// The code page is looked up by name, as QStringConverter::Encoding has no value for it.
inline QByteArray Cp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// Replaces an existing file. A failed check returns from this helper only, so the calling test is
// marked failed but normally runs on.
inline void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives a marker instead of empty bytes, so it differs from an empty
// file.
inline QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Folders and hidden entries count too, so leftovers show up; sorting by name lets the list be
// compared directly.
inline QStringList FilesHere()
{
    return QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The fixed seed makes equal sizes give equal bytes, so a test can build the expected archive
// again.
inline QByteArray ArchiveBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(4711);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// An empty temporary folder as the working folder, for as long as it lives.
class WorkingFolder {
public:
    WorkingFolder() : previous_(QDir::currentPath())
    {
        // Aborts the run, since going on would let tests write into the real working folder.
        if (!folder_.isValid() || !QDir::setCurrent(folder_.path()))
            qFatal("cannot use a temporary working folder");
    }
    // Leaves the folder before folder_ is destroyed and deletes it; some systems refuse to remove
    // a current folder.
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QTemporaryDir folder_;
    QString previous_;
};

// How a request for a text goes wrong.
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

// The address to use as the update server: the test server, or one that cannot work.
inline QString AddressFor(const UpdateTestServer& server, Misbehaviour misbehaviour)
{
    if (misbehaviour == Misbehaviour::NotHttp)
        return QStringLiteral("ftp://127.0.0.1");
    if (misbehaviour != Misbehaviour::NothingListens)
        return server.Address();
    // Binding without a port number lets the system pick a free one; once closed, that port has no
    // listener of ours.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

inline void Misbehave(UpdateTestServer& server, const std::string& path, Misbehaviour misbehaviour)
{
    switch (misbehaviour) {
    case Misbehaviour::Status404:
        // The body is the same as in a good answer, so only the status shows the failure.
        return server.Serve(path, 404, "text/plain", "1.0");
    case Misbehaviour::Status500:
        return server.Serve(path, 500, "text/plain", "1.0");
    case Misbehaviour::Redirect301:
    case Misbehaviour::Redirect302:
        // The target would answer well: following it would hide the failure.
        server.Serve("/elsewhere.txt", 200, "text/plain", "1.0");
        server.Routes().Get(path, [misbehaviour](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/elsewhere.txt", misbehaviour == Misbehaviour::Redirect301 ? 301 : 302);
        });
        return;
    case Misbehaviour::LongerThanMiB:
        // 3 bytes plus 1048576 - 2 blanks make 1048577, one byte over the limit, and the length is
        // announced up front.
        return server.Serve(path, 200, "text/plain", QByteArray("1.0").append(QByteArray(MiB - 2, ' ')));
    case Misbehaviour::ChunkedLongerThanMiB:
        server.Routes().Get(path, [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                const std::string blanks(64 * 1024, ' ');
                // Sixteen blocks of 64 KiB bring offset to exactly 1048576, which is not yet
                // greater, so a seventeenth is sent and the body ends at 1114112 bytes. Chunked
                // answers carry no total length, so the client must count.
                if (offset > size_t(MiB))
                    sink.done();
                else
                    sink.write(blanks.data(), blanks.size());
                return true;
            });
        });
        return;
    // No route is needed: AddressFor sends these requests elsewhere.
    case Misbehaviour::NothingListens:
    case Misbehaviour::NotHttp:
        return;
    }
}

// How the download of the archive goes wrong.
enum class BrokenArchive { ConnectionDrops, StallsMidway, Status404, Redirect302 };

// Announces the full size but delivers only the first half. The provider runs after the handler
// has returned, so it holds its own copy of bytes.
inline void ServeHalfThenBreak(UpdateTestServer& server, BrokenArchive broken, const std::string& bytes,
                               httplib::Response& response)
{
    response.set_content_provider(bytes.size(), "application/octet-stream",
                                  [&server, broken, bytes](size_t offset, size_t length,
                                                           httplib::DataSink& sink) {
                                      const size_t half = bytes.size() / 2;
                                      // The length asked for is all that remains, so it is cut at
                                      // the half: of 1000 bytes the first call sends 500, and the
                                      // next, at offset 500, breaks off.
                                      if (offset < half)
                                          return sink.write(bytes.data() + offset,
                                                            std::min(length, half - offset));
                                      if (broken == BrokenArchive::StallsMidway)
                                          server.Stall();
                                      // Returning false makes the server drop the connection; a
                                      // stalled download gets here too, once Stall() returns.
                                      return false;
                                  });
}

// Serves half of body and then misbehaves, until fixed is set: then the whole body.
inline void ServeBrokenArchive(UpdateTestServer& server, BrokenArchive broken, const QByteArray& body,
                               const std::shared_ptr<std::atomic<bool>>& fixed)
{
    server.Routes().Get(ArchivePath,
                        [&server, broken, body, fixed](const httplib::Request&, httplib::Response& response) {
                            const std::string bytes = body.toStdString();
                            // Read anew for each request, so a test can set the flag while the
                            // server runs and a retry then succeeds.
                            if (*fixed) {
                                response.set_content(bytes, "application/octet-stream");
                            } else if (broken == BrokenArchive::Status404) {
                                response.status = 404;
                                response.set_content("not here", "text/plain");
                            } else if (broken == BrokenArchive::Redirect302) {
                                // Routes match without the query, so a client that followed this
                                // would land here again.
                                response.set_redirect("/upd/program.rar?again", 302);
                            } else {
                                ServeHalfThenBreak(server, broken, bytes, response);
                            }
                        });
}

} // namespace update_test

// Lets the enums be columns of data-driven tests; the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(update_test::Misbehaviour)
Q_DECLARE_METATYPE(update_test::BrokenArchive)
