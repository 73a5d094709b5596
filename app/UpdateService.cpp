// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateService.h"

#include "app/UpdateSettings.h"
#include "app/VersionHistory.h"
#include "qt/files/QtMessageContext.h"

#include <optional>

namespace brastel {

namespace {

// Messages are written in English, with their Russian in the message catalogue.
constexpr QtMessageContext Tr("UpdateService");

// 1 MiB, the limit passed with both text requests, version and news; the archive goes through
// GetIntoDevice without it.
constexpr qint64 TextBodyLimit = 1024 * 1024;

// A relative name, so QFile looks for it in the current directory of the process.
const QString VersionFile = QStringLiteral("version.txt");
const QString ArchiveFile = QStringLiteral("program.rar");

// The server's text with blanks and line breaks trimmed is compared as one whole line; an empty
// or several-line text means a broken server, not an update.
std::optional<Error> VersionProblem(const QString& trimmedVersion, const QString& server)
{
    // The caller has already trimmed the text, so "1.2\r\n" arrives as "1.2" and passes, while
    // "1.2\r\n1.3" still holds an inner break and is refused. Such a text could never match, as
    // HistoryContains compares single lines.
    if (trimmedVersion.isEmpty())
        return Error(ErrorKind::Network, Tr("The update server %1 sent an empty version text").arg(server));
    if (trimmedVersion.contains(u'\r') || trimmedVersion.contains(u'\n'))
        return Error(ErrorKind::Network,
                     Tr("The update server %1 sent a version text of several lines").arg(server));
    return std::nullopt;
}

} // namespace

UpdateService::UpdateService(QObject* parent) : QObject(parent), server_(UpdateServer()) {}

QString UpdateService::NoUpdateText()
{
    // LabelDisplayText turns the CR into a line break and drops the U+000F, so the panel shows two
    // lines while Status() keeps both characters.
    return QStringLiteral("Обновления не обнаружены") + QChar(u'\r') + QChar(0x000F) +
           QStringLiteral("Ваша версия - последняя");
}

QString UpdateService::UpdateFoundText()
{
    return QStringLiteral("Обнаружено обновление");
}

void UpdateService::SetServer(const QString& server)
{
    // Used by the next ServerUrl call. A check that has already run is not repeated for the new
    // server.
    server_ = server.trimmed();
}

void UpdateService::SetTimeLimit(std::chrono::milliseconds limit)
{
    client_.SetTimeLimit(limit);
}

QUrl UpdateService::ServerUrl(const QString& path) const
{
    QString base = server_;
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base + path, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        throw Error(ErrorKind::Network,
                    Tr("The update server \"%1\" is no http or https address").arg(server_));
    return url;
}

void UpdateService::SetStatus(const QString& text)
{
    status_ = text;
    emit StatusChanged(status_);
}

void UpdateService::SetDownloadAvailable(bool available)
{
    // Only a change is announced. The flag starts as false, so a check that finds no update emits
    // nothing here, and a listener cannot count on a first signal.
    if (available == downloadAvailable_)
        return;
    downloadAvailable_ = available;
    emit DownloadAvailableChanged(available);
}

void UpdateService::CheckForUpdate()
{
    if (checkStarted_)
        return;
    // Never reset, so a check that failed or had no server also counts as the one run. With no
    // server, CheckFinished is emitted before this call returns; listeners must be connected by
    // then.
    checkStarted_ = true;
    if (server_.isEmpty())
        return EndCheck();
    // A bad address throws from ServerUrl before any request is made, whereas a failing request
    // reports through the callback later. Both ways end in FailCheck, so CheckFinished follows
    // either.
    try {
        client_.GetText(
            ServerUrl(QStringLiteral("/upd/vers.txt")), TextBodyLimit,
            [this](const QString& text) { OnVersionReceived(text); },
            [this](const Error& error) { FailCheck(error); });
    } catch (const Error& error) {
        FailCheck(error);
    }
}

void UpdateService::OnVersionReceived(const QString& text)
{
    const QString version = text.trimmed();
    if (const std::optional<Error> problem = VersionProblem(version, server_))
        return FailCheck(*problem);
    remoteVersion_ = version;

    // A version.txt that cannot be opened, a missing one included, ends the check here: no status
    // is set and the news is not requested.
    try {
        localVersions_ = ReadVersionHistory(VersionFile);
    } catch (const Error& error) {
        return FailCheck(error);
    }

    // A match on any line counts, not just the last, and versions are not ordered: with "1.1",
    // "1.2" and "1.3" on file, a server that sends "1.2" means no update.
    const bool found = HistoryContains(localVersions_, remoteVersion_);
    SetStatus(found ? NoUpdateText() : UpdateFoundText());
    SetDownloadAvailable(!found);

    // The news is requested whether or not an update was found. If that fails, the status and the
    // download flag set above stay as they are.
    try {
        client_.GetText(
            ServerUrl(QStringLiteral("/upd/news.txt")), TextBodyLimit,
            [this](const QString& news) { OnNewsReceived(news); },
            [this](const Error& error) { FailCheck(error); });
    } catch (const Error& error) {
        FailCheck(error);
    }
}

void UpdateService::OnNewsReceived(const QString& text)
{
    newsText_ = text;
    emit NewsChanged(newsText_);
    EndCheck();
}

void UpdateService::EndCheck()
{
    emit CheckFinished();
}

void UpdateService::FailCheck(const Error& error)
{
    emit Failed(error);
    EndCheck();
}

void UpdateService::Download()
{
    // archive_ doubles as the flag for a running download. Without a version from the server there
    // would be nothing to record afterwards.
    if (archive_ || remoteVersion_.isEmpty())
        return;
    QUrl url;
    try {
        url = ServerUrl(QStringLiteral("/upd/program.rar"));
    } catch (const Error& error) {
        return FailDownload(error);
    }
    // Held in a local until Open succeeds. Were archive_ set earlier, a failed Open would leave it
    // set and the guard above would turn down every later try.
    auto archive = std::make_unique<FileReplacement>(ArchiveFile);
    try {
        archive->Open();
    } catch (const Error& error) {
        return FailDownload(error);
    }
    archive_ = std::move(archive);
    SetDownloadAvailable(false);
    // With the total unknown, ShowProgress gives the bar the range 0 to 0, Qt's busy display,
    // until a real total arrives.
    emit DownloadProgress(0, -1);
    // The client gets a bare pointer; archive_ stays the owner until OnDownloadDone or
    // OnDownloadFailed takes the file over.
    client_.GetIntoDevice(
        url, archive_.get(),
        [this](qint64 received, qint64 total) { emit DownloadProgress(received, total); },
        [this] { OnDownloadDone(); }, [this](const Error& error) { OnDownloadFailed(error); });
}

void UpdateService::OnDownloadFailed(const Error& error)
{
    // Taking the file out of archive_ first marks the download as over before any signal goes out;
    // the local keeps the file alive to the end of this method.
    const std::unique_ptr<FileReplacement> archive = std::move(archive_);
    emit DownloadStopped();
    archive->Cancel();
    // A write that failed stopped the transfer: the file and the system's reason say more
    // than the transfer's own message.
    if (const std::optional<QString>& reason = archive->WriteFailure())
        return FailDownload(FileError(FileAction::Create, ArchiveFile, *reason));
    FailDownload(error);
}

void UpdateService::OnDownloadDone()
{
    const std::unique_ptr<FileReplacement> archive = std::move(archive_);
    emit DownloadStopped();
    try {
        // The version is recorded only after the archive is committed. If Commit throws, the
        // history stays untouched and the version remains on offer.
        archive->Commit();
    } catch (const Error& error) {
        return FailDownload(error);
    }

    // After a failed write the item is already there; a second try must not add it twice.
    if (!localVersions_.contains(remoteVersion_))
        localVersions_.append(remoteVersion_);
    try {
        // The whole list is written, not just the new line: "1.1" on file and "1.2" from the
        // server give "1.1\r\n1.2\r\n".
        WriteVersionHistory(VersionFile, localVersions_);
    } catch (const Error& error) {
        return FailDownload(error);
    }
    EndDownload();
}

void UpdateService::EndDownload()
{
    // After success there is nothing more to fetch.
    SetDownloadAvailable(false);
    emit DownloadFinished();
}

void UpdateService::FailDownload(const Error& error)
{
    // After a failure the user may try again.
    SetDownloadAvailable(true);
    // Listeners to Failed already find the download on offer again, and DownloadFinished comes
    // last. Failures before the transfer starts take this path too, without DownloadStopped.
    emit Failed(error);
    emit DownloadFinished();
}

} // namespace brastel
