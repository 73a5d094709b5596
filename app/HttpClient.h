// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/files/FileError.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QIODevice;
class QNetworkAccessManager;

namespace brastel {

// Plain GET requests on the event loop of the calling thread, never blocking it.
// HTTP/1.1, no proxy, no credentials, redirects not followed. Every status outside 200..299,
// a broken connection and a time limit without any progress are failures: an Error of kind
// Network, described in one sentence naming the address.
class HttpClient : public QObject {
    Q_OBJECT

public:
    using TextHandler = std::function<void(const QString& text)>;
    using ProgressHandler = std::function<void(qint64 received, qint64 total)>; // total -1: unknown
    using DoneHandler = std::function<void()>;
    using FailureHandler = std::function<void(const Error& error)>;

    explicit HttpClient(QObject* parent = nullptr);

    // A request fails when nothing arrives for this long: not connected, no answer, a stall.
    void SetTimeLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds TimeLimit() const { return timeLimit_; }

    // The body decoded as DecodeHttpText does. Bodies longer than maxBytes fail as soon as that
    // is known. Exactly one of received and failed is called, once.
    void GetText(const QUrl& url, qint64 maxBytes, TextHandler received, FailureHandler failed);

    // Writes the body into sink as it arrives. Exactly one of done and failed is called, once;
    // on failure sink may hold part of the body, and the caller throws it away.
    void GetIntoDevice(const QUrl& url, QIODevice* sink, ProgressHandler progress, DoneHandler done,
                       FailureHandler failed);

private:
    QNetworkAccessManager* manager_;
    std::chrono::milliseconds timeLimit_{std::chrono::seconds(10)};
};

// A text body for its Content-Type header value. A character set named there and known wins;
// without one the body is UTF-8 when its bytes are valid UTF-8 (a leading byte-order mark
// dropped), else it is in codePage, so that a file saved by a Russian text editor and served
// as plain "text/plain" reads right. A named but unknown character set reads as ISO-8859-1.
// Throws Error (kind Settings) when the body needs codePage and no converter knows it.
QString DecodeHttpText(const QByteArray& body, const QByteArray& contentType, const QString& codePage);
QString DecodeHttpText(const QByteArray& body, const QByteArray& contentType); // in PluginCodePage()

} // namespace brastel
