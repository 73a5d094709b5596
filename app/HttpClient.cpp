// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HttpClient.h"

#include "qt/files/PluginFile.h"
#include "qt/files/QtMessageContext.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

#include <optional>
#include <utility>

namespace brastel {

namespace {

// Messages are written in English, with their Russian in the message catalogue.
constexpr QtMessageContext Tr("HttpClient");

// Returns an empty array both when no charset parameter exists and when its value is empty;
// DecodeHttpText treats the two alike. For text/plain; Charset="utf-8" the result is utf-8: the
// name is compared in lower case, and the value keeps its own case.
QByteArray CharsetOf(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    // Part 0 is the media type itself, so parameters start at index 1.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        // A lone quote both starts and ends the value; the size check keeps it from being taken
        // for a pair.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

std::optional<QString> DecodeValidUtf8(const QByteArray& body)
{
    // Stateless: a sequence cut off at the end is an error too, not kept for more input.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // decode() only returns a lazy object, and the bytes are converted when it becomes a QString.
    // hasError() therefore has to be asked after this assignment.
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

Error NetworkError(const QString& message)
{
    return Error(ErrorKind::Network, message);
}

Error StatusError(const QUrl& url, int status, const QByteArray& reason)
{
    // Reason and address go in through one arg() call, so a percent sequence in the reason text is
    // not mistaken for the placeholder of the address.
    QString text = Tr("The server answered \"%1 %2\" for %3")
                       .arg(status)
                       .arg(QString::fromLatin1(reason), url.toDisplayString());
    // PlainRequest keeps Qt from following redirections, so a 302, for example, arrives here as an
    // ordinary status outside 200..299.
    if (status >= 300 && status < 400)
        text += Tr("; redirections are not followed");
    return NetworkError(text);
}

// One request: watches the status, the length, the time without progress, and hands the
// body on as it arrives. Deletes itself after reporting once.
class Transfer : public QObject {
public:
    using Finished = std::function<void(Transfer&)>;

    // The network manager becomes the parent, so a transfer still running when the manager is
    // destroyed goes with it. The idle timer starts here and not at the first byte, which makes
    // the time limit cover connecting as well.
    Transfer(QNetworkReply* reply, std::chrono::milliseconds timeLimit, qint64 maxBytes, QIODevice* sink,
             HttpClient::ProgressHandler progress, Finished finished)
        : QObject(reply->manager()),
          reply_(reply),
          timeLimit_(timeLimit),
          maxBytes_(maxBytes),
          sink_(sink),
          progress_(std::move(progress)),
          finished_(std::move(finished))
    {
        idle_.setSingleShot(true);
        idle_.setInterval(timeLimit);
        connect(&idle_, &QTimer::timeout, this, &Transfer::OnIdle);
        connect(reply_, &QNetworkReply::metaDataChanged, this, &Transfer::OnHeaders);
        connect(reply_, &QNetworkReply::readyRead, this, &Transfer::OnReadyRead);
        connect(reply_, &QNetworkReply::downloadProgress, this, &Transfer::OnProgress);
        connect(reply_, &QNetworkReply::finished, this, &Transfer::OnFinished);
        idle_.start();
    }

    const QByteArray& Body() const { return body_; }
    // Set when the request failed.
    const std::optional<Error>& Failure() const { return failure_; }
    QByteArray ContentType() const { return reply_->rawHeader("Content-Type"); }

private:
    // Judges the answer as soon as its headers are in, so that a bad status or too large an
    // announced length ends the request before the body is fetched.
    void OnHeaders()
    {
        idle_.start();
        if (std::optional<Error> problem = HeaderProblem())
            Finish(std::move(problem));
    }

    void OnReadyRead()
    {
        idle_.start();
        if (done_)
            return;
        // Checked before reading, so that the body of an error page never reaches the sink.
        if (std::optional<Error> problem = HeaderProblem())
            return Finish(std::move(problem));
        const QByteArray chunk = reply_->readAll();
        received_ += chunk.size();
        // A body of exactly maxBytes_ passes and one byte more fails; the chunk that crosses the
        // limit is dropped whole. This running total is what stops an answer that announced no
        // length.
        if (maxBytes_ >= 0 && received_ > maxBytes_)
            return Finish(TooLong());
        if (!sink_) {
            // A short write and the -1 of a failed one both differ from the chunk size, so either
            // ends the request.
            body_ += chunk;
        } else if (sink_->write(chunk) != chunk.size()) {
            Finish(
                NetworkError(Tr("Cannot write the answer from %1. %2").arg(Address(), sink_->errorString())));
        }
    }

    void OnProgress(qint64 received, qint64 total)
    {
        idle_.start();
        // A total of zero or less is passed on as -1, the handler's value for unknown.
        if (!done_ && progress_)
            progress_(received, total > 0 ? total : -1);
    }

    void OnIdle()
    {
        // Dividing by 1000.0 keeps fractions: 1500 ms reads as 1.5 s.
        Finish(NetworkError(Tr("No answer from %1 within %2 s")
                                .arg(Address(), QString::number(timeLimit_.count() / 1000.0))));
    }

    void OnFinished()
    {
        if (done_)
            return;
        // Takes whatever is still buffered, so that the length check below sees the final count.
        // This call may itself finish the request, hence the second look at done_.
        OnReadyRead();
        if (done_)
            return;
        // The status is asked before Qt's own error, because Qt also reports statuses such as 404
        // as errors and the status message is the more precise one. The length is compared last,
        // when nothing else is wrong.
        std::optional<Error> problem = StatusProblem();
        if (!problem)
            problem = ErrorProblem();
        if (!problem)
            problem = TruncationProblem();
        Finish(std::move(problem));
    }

    // Qt may end a reply without an error when the server closes the connection before the
    // announced length has arrived; a body cut short must never count as complete.
    std::optional<Error> TruncationProblem() const
    {
        if (!reply_->rawHeader("Content-Encoding").isEmpty())
            return std::nullopt; // decoded bytes are not comparable with the announced length
        bool known = false;
        const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // Without an announced length there is nothing to compare. With 5000 announced and 4200
        // received the request fails.
        if (!known || received_ == announced)
            return std::nullopt;
        return NetworkError(
            Tr("The answer from %1 ended after %2 of %3 bytes").arg(Address()).arg(received_).arg(announced));
    }

    std::optional<Error> HeaderProblem() const
    {
        // No status means that no HTTP headers have arrived. That is not a failure yet: OnFinished
        // decides it through ErrorProblem.
        if (!reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            return std::nullopt;
        if (std::optional<Error> problem = StatusProblem())
            return problem;
        bool known = false;
        const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && maxBytes_ >= 0 && announced > maxBytes_)
            return TooLong();
        return std::nullopt;
    }

    std::optional<Error> StatusProblem() const
    {
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return std::nullopt;
        const int code = status.toInt();
        if (code >= 200 && code <= 299)
            return std::nullopt;
        return StatusError(reply_->url(), code,
                           reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    }

    std::optional<Error> ErrorProblem() const
    {
        if (reply_->error() != QNetworkReply::NoError)
            return NetworkError(Tr("Cannot get %1: %2").arg(Address(), reply_->errorString()));
        // Catches a reply that ended without an error and yet was not HTTP, such as one for a
        // file: address.
        if (!reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            return NetworkError(Tr("No HTTP answer from %1").arg(Address()));
        return std::nullopt;
    }

    Error TooLong() const
    {
        return NetworkError(Tr("The answer from %1 is longer than %2 bytes").arg(Address()).arg(maxBytes_));
    }

    QString Address() const { return reply_->url().toDisplayString(); }

    // Ends the request, with success when problem is empty.
    void Finish(std::optional<Error> problem)
    {
        if (done_)
            return;
        // Set before anything else, so that a later call cannot report a second time.
        done_ = true;
        failure_ = std::move(problem);
        idle_.stop();
        // Aborting makes the reply emit finished; without this disconnect that signal would come
        // back to OnFinished.
        disconnect(reply_, nullptr, this, nullptr);
        // Not aborted right here: this may run inside one of the reply's own signals, which
        // Qt does not expect the reply to be aborted from.
        QMetaObject::invokeMethod(
            reply_,
            [reply = reply_] {
                reply->abort();
                reply->deleteLater();
            },
            Qt::QueuedConnection);
        // Deletion is only posted, so the object, its body and the reply's headers can still be
        // read during the callback below. The callback must not keep the reference after it
        // returns.
        deleteLater();
        finished_(*this);
    }

    QNetworkReply* reply_;
    QTimer idle_;
    std::chrono::milliseconds timeLimit_;
    // Negative for no limit.
    qint64 maxBytes_;
    // Not owned; it must stay open until the transfer reports. When null, the body is gathered in
    // body_ instead.
    QIODevice* sink_;
    HttpClient::ProgressHandler progress_;
    Finished finished_;
    QByteArray body_;
    // Counts the bytes read for either destination, so it serves the limit and the length check
    // even when body_ stays empty.
    qint64 received_ = 0;
    std::optional<Error> failure_;
    bool done_ = false;
};

QNetworkRequest PlainRequest(QUrl url)
{
    // Drops a name and password written into the address, which Qt would otherwise use to log in.
    // The URL is a copy, so the caller's own stays as it was.
    url.setUserInfo({});
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // Skips any cached copy and also asks caches on the way for a fresh answer.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}

} // namespace

QString DecodeHttpText(const QByteArray& body, const QByteArray& contentType, const QString& codePage)
{
    const QByteArray charset = CharsetOf(contentType);
    if (!charset.isEmpty()) {
        // Which names are known depends on how Qt was built. Once the name is known, invalid bytes
        // become replacement characters and no other encoding is tried.
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
        return QString::fromLatin1(body);
    }
    if (std::optional<QString> text = DecodeValidUtf8(body))
        return *text;
    return DecodePluginText(body, codePage);
}

QString DecodeHttpText(const QByteArray& body, const QByteArray& contentType)
{
    return DecodeHttpText(body, contentType, PluginCodePage());
}

HttpClient::HttpClient(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this))
{
    // Without this the manager would use the application's proxy settings.
    manager_->setProxy(QNetworkProxy::NoProxy);
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // authenticationRequired stays unconnected: a server that asks for credentials fails with its 401.
}

// Each transfer copies the limit when it starts, so a change affects later requests only.
void HttpClient::SetTimeLimit(std::chrono::milliseconds limit)
{
    timeLimit_ = limit;
}

void HttpClient::GetText(const QUrl& url, qint64 maxBytes, TextHandler received, FailureHandler failed)
{
    QNetworkReply* reply = manager_->get(PlainRequest(url));
    new Transfer(reply, timeLimit_, maxBytes, nullptr, {},
                 [received = std::move(received), failed = std::move(failed)](Transfer& transfer) {
                     if (transfer.Failure())
                         return failed(*transfer.Failure());
                     QString text;
                     // Decoding can throw, and this runs from the event loop, where no caller
                     // could catch it. The received handler is called outside the try block, so an
                     // Error thrown by it does not lead to failed being called too.
                     try {
                         text = DecodeHttpText(transfer.Body(), transfer.ContentType());
                     } catch (const Error& error) {
                         return failed(error);
                     }
                     received(text);
                 });
}

void HttpClient::GetIntoDevice(const QUrl& url, QIODevice* sink, ProgressHandler progress, DoneHandler done,
                               FailureHandler failed)
{
    // The transfer gets no length limit and does not own sink, which the caller keeps open until
    // done or failed runs. done means that sink accepted every byte; flushing or committing it is
    // left to the caller.
    QNetworkReply* reply = manager_->get(PlainRequest(url));
    new Transfer(reply, timeLimit_, -1, sink, std::move(progress),
                 [done = std::move(done), failed = std::move(failed)](Transfer& transfer) {
                     if (transfer.Failure())
                         return failed(*transfer.Failure());
                     done();
                 });
}

} // namespace brastel
