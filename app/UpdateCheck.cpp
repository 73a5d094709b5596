/*
 * Asks a server for its current version, compares it with a local version history, shows the
 * verdict and the news in two labels, and downloads the program archive on request. The check is a
 * chain of callbacks: FormShow requests the version, its answer leads to the news request, and
 * every path ends in endCheck. A download runs from Button3Click through the progress and end
 * handlers to endDownload, and needs the version that the check stored. A non-null archive_ marks
 * a running download. Failures reach the user through reportFailure_, and the finishing signals
 * are emitted either way.
 */
#include "app/UpdateCheck.h"

#include "app/UpdateSettings.h"
#include "app/VersionHistory.h"
#include "core/PluginFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <climits>

namespace brastel {

namespace {

constexpr qint64 kTextBodyLimit = 1024 * 1024;

// Relative names, so both files are looked up in the current working directory.
const QString kVersionFile = QStringLiteral("version.txt");
const QString kArchiveFile = QStringLiteral("program.rar");

QString NoUpdateText()
{
    return QStringLiteral("Обновления не обнаружены") + QChar(u'\r') + QChar(0x000F)
           + QStringLiteral("Ваша версия - последняя");
}

QString UpdateFoundText()
{
    return QStringLiteral("Обнаружено обновление");
}

// A label breaks lines at CR LF, a lone CR or a lone LF and draws U+000F as nothing; a plain
// text QLabel only knows LF, so the text is brought into that form for display.
QString LabelDisplayText(QString text)
{
    // CR LF has to go first; otherwise the next step would turn each pair into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    text.remove(QChar(0x000F));
    return text;
}

void ShowPlainText(QLabel* label, const QString& text)
{
    // Plain text keeps markup in the server's news from being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setText(LabelDisplayText(text));
    label->adjustSize();
}

QString CannotCreate(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason);
}

// The server's text with blanks and line breaks trimmed is compared as one whole line; an empty
// or several-line text means a broken server, not an update.
QString VersionProblem(const QString& trimmedVersion, const QString& server)
{
    if (trimmedVersion.isEmpty())
        return QStringLiteral("The update server %1 sent an empty version text").arg(server);
    // Trimming took the outer breaks away, so one found here lies between two lines of text.
    if (trimmedVersion.contains(u'\r') || trimmedVersion.contains(u'\n'))
        return QStringLiteral("The update server %1 sent a version text of several lines").arg(server);
    return {};
}

} // namespace

UpdateCheck::UpdateCheck(UpdatePanelWidgets widgets, FailureReporter reportFailure, QObject* parent)
    : QObject(parent), widgets_(widgets), reportFailure_(std::move(reportFailure)), server_(UpdateServer())
{
    widgets_.label1->setTextFormat(Qt::PlainText);
    widgets_.label2->setTextFormat(Qt::PlainText);
}

void UpdateCheck::setServer(const QString& server)
{
    server_ = server.trimmed();
}

void UpdateCheck::setTimeLimit(std::chrono::milliseconds limit)
{
    client_.setTimeLimit(limit);
}

// Joins the server address and an absolute path; returns nothing and fills problem when the result
// is not a usable address. Problem must not be null and is left alone on success.
std::optional<QUrl> UpdateCheck::serverUrl(const QString& path, QString* problem) const
{
    QString base = server_;
    // Each path begins with a slash, so those at the end of the base are removed to avoid a double
    // one.
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base + path, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        *problem = QStringLiteral("The update server \"%1\" is no http or https address").arg(server_);
        return std::nullopt;
    }
    return url;
}

void UpdateCheck::FormShow()
{
    if (checkStarted_)
        return;
    checkStarted_ = true;
    // With no server set the check ends quietly: nothing is reported, but checkFinished is still
    // emitted.
    if (server_.isEmpty())
        return endCheck();
    QString problem;
    const std::optional<QUrl> url = serverUrl(QStringLiteral("/upd/vers.txt"), &problem);
    if (!url)
        return endCheck(problem);
    client_.getText(*url, kTextBodyLimit, [this](const HttpTextResult& result) { onVersionReceived(result); });
}

void UpdateCheck::onVersionReceived(const HttpTextResult& result)
{
    if (!result.ok())
        return endCheck(result.failure);
    const QString version = result.text.trimmed();
    if (const QString problem = VersionProblem(version, server_); !problem.isEmpty())
        return endCheck(problem);
    // Stored only after the text passed its checks, because Button3Click takes a non-empty value
    // as leave to download.
    remoteVersion_ = version;

    try {
        localVersions_ = ReadVersionHistory(kVersionFile);
    } catch (const Error& error) {
        return endCheck(error.Message());
    }

    // Any entry of the history counts, not just the newest one.
    if (HistoryContains(localVersions_, remoteVersion_)) {
        ShowPlainText(widgets_.label2, NoUpdateText());
        widgets_.button3->setEnabled(false);
    } else {
        ShowPlainText(widgets_.label2, UpdateFoundText());
        widgets_.button3->setEnabled(true);
    }

    QString problem;
    const std::optional<QUrl> newsUrl = serverUrl(QStringLiteral("/upd/news.txt"), &problem);
    if (!newsUrl)
        return endCheck(problem);
    // Requested after the verdict is shown, so a failure to get the news leaves that verdict and
    // the button's state in place.
    client_.getText(*newsUrl, kTextBodyLimit, [this](const HttpTextResult& news) { onNewsReceived(news); });
}

void UpdateCheck::onNewsReceived(const HttpTextResult& result)
{
    if (!result.ok())
        return endCheck(result.failure);
    newsText_ = result.text;
    ShowPlainText(widgets_.label1, newsText_);
    endCheck();
}

void UpdateCheck::endCheck(const QString& failure)
{
    if (!failure.isEmpty())
        reportFailure_(failure);
    emit checkFinished();
}

void UpdateCheck::Button3Click()
{
    // Does nothing while a download runs or before a version is known.
    if (archive_ || remoteVersion_.isEmpty())
        return;
    QString problem;
    const std::optional<QUrl> url = serverUrl(QStringLiteral("/upd/program.rar"), &problem);
    if (!url)
        return endDownload(problem);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // download leaves an earlier archive untouched.
    auto archive = std::make_unique<QSaveFile>(kArchiveFile);
    if (!archive->open(QIODevice::WriteOnly))
        return endDownload(CannotCreate(kArchiveFile, archive->errorString()));
    // Handed over only once the file is open, so a failed open does not look like a running
    // download. The client writes into it until onDownloadEnded.
    archive_ = std::move(archive);
    widgets_.button3->setEnabled(false);
    widgets_.progress->show();
    // An empty range makes the bar a busy indicator until the total is known.
    widgets_.progress->setRange(0, 0);
    widgets_.progress->setValue(0);
    client_.getIntoDevice(
        *url, archive_.get(), [this](qint64 received, qint64 total) { onDownloadProgress(received, total); },
        [this](const QString& failure) { onDownloadEnded(failure); });
}

void UpdateCheck::onDownloadProgress(qint64 received, qint64 total)
{
    QProgressBar* bar = widgets_.progress;
    if (total <= 0) {
        bar->setRange(0, 0);
        return;
    }
    // QProgressBar counts in int: larger archives are shown in coarser units.
    int shift = 0;
    // A total of 5000000000 needs a shift of 2 and is shown as 1250000000; a shift of 1 would
    // still exceed INT_MAX.
    while ((total >> shift) > INT_MAX)
        ++shift;
    bar->setRange(0, int(total >> shift));
    bar->setValue(int(std::min(received, total) >> shift));
}

void UpdateCheck::onDownloadEnded(const QString& failure)
{
    // Moving it out clears archive_, which allows another try, and closes the file on every return
    // below.
    const std::unique_ptr<QSaveFile> archive = std::move(archive_);
    widgets_.progress->hide();
    if (!failure.isEmpty()) {
        archive->cancelWriting();
        return endDownload(failure);
    }
    // The history is written after the commit, so a version is recorded only when its archive is
    // in place.
    if (!archive->commit())
        return endDownload(CannotCreate(kArchiveFile, archive->errorString()));

    // After a failed write the item is already there; a second try must not add it twice.
    if (!localVersions_.contains(remoteVersion_))
        localVersions_.append(remoteVersion_);
    try {
        WriteVersionHistory(kVersionFile, localVersions_);
    } catch (const Error& error) {
        return endDownload(error.Message());
    }
    endDownload();
}

// An empty failure means success, and it alone decides whether the button is enabled again.
void UpdateCheck::endDownload(const QString& failure)
{
    // After a failure the user may try again; after success there is nothing more to fetch.
    widgets_.button3->setEnabled(!failure.isEmpty());
    if (!failure.isEmpty())
        reportFailure_(failure);
    emit downloadFinished();
}

} // namespace brastel
