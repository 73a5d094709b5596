#include "app/HttpClient.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

#include <utility>

namespace brastel {

namespace {

QByteArray CharsetOf(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QString DescribeStatus(const QUrl& url, int status, const QByteArray& reason)
{
    QString text = QStringLiteral("The server answered \"%1 %2\" for %3")
                       .arg(status)
                       .arg(QString::fromLatin1(reason), url.toDisplayString());
    if (status >= 300 && status < 400)
        text += QStringLiteral("; redirections are not followed");
    return text;
}

// One request: watches the status, the length, the time without progress, and hands the
// body on as it arrives. Deletes itself after reporting once.
class Transfer : public QObject {
public:
    using Finished = std::function<void(Transfer&)>;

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
        connect(&idle_, &QTimer::timeout, this, &Transfer::onIdle);
        connect(reply_, &QNetworkReply::metaDataChanged, this, &Transfer::onHeaders);
        connect(reply_, &QNetworkReply::readyRead, this, &Transfer::onReadyRead);
        connect(reply_, &QNetworkReply::downloadProgress, this, &Transfer::onProgress);
        connect(reply_, &QNetworkReply::finished, this, &Transfer::onFinished);
        idle_.start();
    }

    const QByteArray& body() const { return body_; }
    const QString& failure() const { return failure_; }
    QByteArray contentType() const { return reply_->rawHeader("Content-Type"); }

private:
    void onHeaders()
    {
        idle_.start();
        if (const QString problem = headerProblem(); !problem.isEmpty())
            fail(problem);
    }

    void onReadyRead()
    {
        idle_.start();
        if (done_)
            return;
        if (const QString problem = headerProblem(); !problem.isEmpty())
            return fail(problem);
        const QByteArray chunk = reply_->readAll();
        received_ += chunk.size();
        if (maxBytes_ >= 0 && received_ > maxBytes_)
            return fail(tooLong());
        if (!sink_) {
            body_ += chunk;
        } else if (sink_->write(chunk) != chunk.size()) {
            fail(QStringLiteral("Cannot write the answer from %1. %2").arg(address(), sink_->errorString()));
        }
    }

    void onProgress(qint64 received, qint64 total)
    {
        idle_.start();
        if (!done_ && progress_)
            progress_(received, total > 0 ? total : -1);
    }

    void onIdle()
    {
        fail(QStringLiteral("No answer from %1 within %2 s")
                 .arg(address(), QString::number(timeLimit_.count() / 1000.0)));
    }

    void onFinished()
    {
        if (done_)
            return;
        onReadyRead();
        if (done_)
            return;
        QString problem = statusProblem();
        if (problem.isEmpty())
            problem = errorProblem();
        if (problem.isEmpty())
            problem = truncationProblem();
        finish(problem);
    }

    // Qt may end a reply without an error when the server closes the connection before the
    // announced length has arrived; a body cut short must never count as complete.
    QString truncationProblem() const
    {
        if (!reply_->rawHeader("Content-Encoding").isEmpty())
            return {};  // decoded bytes are not comparable with the announced length
        bool known = false;
        const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (!known || received_ == announced)
            return {};
        return QStringLiteral("The answer from %1 ended after %2 of %3 bytes")
            .arg(address())
            .arg(received_)
            .arg(announced);
    }

    QString headerProblem() const
    {
        if (!reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            return {};
        if (QString problem = statusProblem(); !problem.isEmpty())
            return problem;
        bool known = false;
        const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && maxBytes_ >= 0 && announced > maxBytes_)
            return tooLong();
        return {};
    }

    QString statusProblem() const
    {
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return {};
        const int code = status.toInt();
        if (code >= 200 && code <= 299)
            return {};
        return DescribeStatus(reply_->url(), code,
                              reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    }

    QString errorProblem() const
    {
        if (reply_->error() != QNetworkReply::NoError)
            return QStringLiteral("Cannot get %1: %2").arg(address(), reply_->errorString());
        if (!reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            return QStringLiteral("No HTTP answer from %1").arg(address());
        return {};
    }

    QString tooLong() const
    {
        return QStringLiteral("The answer from %1 is longer than %2 bytes").arg(address()).arg(maxBytes_);
    }

    QString address() const { return reply_->url().toDisplayString(); }

    void fail(const QString& problem) { finish(problem); }

    void finish(const QString& problem)
    {
        if (done_)
            return;
        done_ = true;
        failure_ = problem;
        idle_.stop();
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
        deleteLater();
        finished_(*this);
    }

    QNetworkReply* reply_;
    QTimer idle_;
    std::chrono::milliseconds timeLimit_;
    qint64 maxBytes_;
    QIODevice* sink_;
    HttpClient::ProgressHandler progress_;
    Finished finished_;
    QByteArray body_;
    qint64 received_ = 0;
    QString failure_;
    bool done_ = false;
};

} // namespace

QString DecodeHttpText(const QByteArray& body, const QByteArray& contentType)
{
    const QByteArray charset = CharsetOf(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromLatin1(body);
}

HttpClient::HttpClient(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this))
{
    manager_->setProxy(QNetworkProxy::NoProxy);
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // authenticationRequired stays unconnected: a server that asks for credentials fails with its 401.
}

void HttpClient::setTimeLimit(std::chrono::milliseconds limit)
{
    timeLimit_ = limit;
}

namespace {

QNetworkRequest PlainRequest(QUrl url)
{
    url.setUserInfo({});
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}

} // namespace

void HttpClient::getText(const QUrl& url, qint64 maxBytes, TextHandler done)
{
    QNetworkReply* reply = manager_->get(PlainRequest(url));
    new Transfer(reply, timeLimit_, maxBytes, nullptr, {}, [done = std::move(done)](Transfer& transfer) {
        HttpTextResult result;
        result.failure = transfer.failure();
        if (result.ok())
            result.text = DecodeHttpText(transfer.body(), transfer.contentType());
        done(result);
    });
}

void HttpClient::getIntoDevice(const QUrl& url, QIODevice* sink, ProgressHandler progress, DoneHandler done)
{
    QNetworkReply* reply = manager_->get(PlainRequest(url));
    new Transfer(reply, timeLimit_, -1, sink, std::move(progress),
                 [done = std::move(done)](Transfer& transfer) { done(transfer.failure()); });
}

} // namespace brastel
