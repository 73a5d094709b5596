#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QIODevice;
class QNetworkAccessManager;

namespace brastel {

// Outcome of a request for a text: failure is empty exactly when the request succeeded.
struct HttpTextResult {
    QString text;
    QString failure;
    bool ok() const { return failure.isEmpty(); }
};

// Plain GET requests on the event loop of the calling thread, never blocking it.
// HTTP/1.1, no proxy, no credentials, redirects not followed. Every status outside 200..299,
// a broken connection and a time limit without any progress are failures, each described
// in one sentence naming the address.
class HttpClient : public QObject {
    Q_OBJECT

public:
    using TextHandler = std::function<void(const HttpTextResult&)>;
    using ProgressHandler = std::function<void(qint64 received, qint64 total)>;  // total -1: unknown
    using DoneHandler = std::function<void(const QString& failure)>;             // empty: success

    explicit HttpClient(QObject* parent = nullptr);

    // A request fails when nothing arrives for this long: not connected, no answer, a stall.
    void setTimeLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds timeLimit() const { return timeLimit_; }

    // The body decoded by the charset of its Content-Type, ISO-8859-1 when it names none or
    // an unknown one. Bodies longer than maxBytes fail as soon as that is known.
    void getText(const QUrl& url, qint64 maxBytes, TextHandler done);

    // Writes the body into sink as it arrives. done is called once; on failure sink may hold
    // part of the body, and the caller throws it away.
    void getIntoDevice(const QUrl& url, QIODevice* sink, ProgressHandler progress, DoneHandler done);

private:
    QNetworkAccessManager* manager_;
    std::chrono::milliseconds timeLimit_{std::chrono::seconds(10)};
};

// The body decoded as getText does, for a Content-Type header value.
QString DecodeHttpText(const QByteArray& body, const QByteArray& contentType);

} // namespace brastel
