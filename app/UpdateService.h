// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/HttpClient.h"
#include "qt/files/FileError.h"
#include "qt/files/PluginFile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>

namespace brastel {

// Update check, news and program download of the main window. Every request runs on the
// event loop, so the caller stays responsive while the server is slow or silent. It paints
// nothing: whoever shows the update and news panels follows its signals.
class UpdateService : public QObject {
    Q_OBJECT

public:
    // The server comes from UpdateServer().
    explicit UpdateService(QObject* parent = nullptr);

    // Version check, then news. Runs once; later calls do nothing.
    void CheckForUpdate();
    // Downloads the program archive and records the new version. Does nothing unless a
    // download is available and none is running.
    void Download();

    // Scheme, host and optional port; empty: no request at all.
    void SetServer(const QString& server);
    QString Server() const { return server_; }
    // How long a request may go without any progress before it fails.
    void SetTimeLimit(std::chrono::milliseconds limit);

    // The state so far: the status text (empty until the check has a result), whether the
    // download may be started, the news as received (empty until then).
    const QString& Status() const { return status_; }
    bool IsDownloadAvailable() const { return downloadAvailable_; }
    const QString& NewsText() const { return newsText_; }
    const QString& RemoteVersion() const { return remoteVersion_; }
    const QStringList& LocalVersions() const { return localVersions_; }

    // The status texts, as the update panel shows them (CR and U+000F included).
    static QString NoUpdateText();
    static QString UpdateFoundText();

signals:
    // The result of the check, one of the two texts above; it stays so after a download.
    void StatusChanged(const QString& text);
    // Whether a download may be started now.
    void DownloadAvailableChanged(bool available);
    // The news text exactly as received.
    void NewsChanged(const QString& text);
    // Bytes of the archive so far; total -1 while unknown. The first comes as the download starts.
    void DownloadProgress(qint64 received, qint64 total);
    // The transfer of the archive has stopped, with or without success; no more progress follows.
    void DownloadStopped();
    // Something went wrong; emitted after the state that the failure leaves is announced.
    void Failed(const brastel::Error& error);
    // CheckForUpdate's work has ended: done, failed, or nothing to do.
    void CheckFinished();
    // Download's work has ended, with or without success.
    void DownloadFinished();

private:
    void OnVersionReceived(const QString& text);
    void OnNewsReceived(const QString& text);
    void OnDownloadDone();
    void OnDownloadFailed(const Error& error);
    void SetStatus(const QString& text);
    void SetDownloadAvailable(bool available);
    void EndCheck();
    void FailCheck(const Error& error);
    void EndDownload();
    void FailDownload(const Error& error);
    QUrl ServerUrl(const QString& path) const; // throws Error (kind Network) for a bad address

    QString server_;
    bool checkStarted_ = false;
    QString status_;
    bool downloadAvailable_ = false;
    QString remoteVersion_;
    QStringList localVersions_;
    QString newsText_;
    std::unique_ptr<FileReplacement> archive_; // set while a download runs
    HttpClient client_; // declared last, so destroyed first: no transfer outlives the archive
};

} // namespace brastel
