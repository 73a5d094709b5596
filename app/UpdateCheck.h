#pragma once

#include "app/HttpClient.h"

#include <QObject>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace brastel {

// The controls of the main window that the update check and the news feed drive.
struct UpdatePanelWidgets {
    QLabel* label2 = nullptr;          // update state text
    QPushButton* button3 = nullptr;    // "Обновить"
    QLabel* label1 = nullptr;          // news text
    QProgressBar* progress = nullptr;  // download progress, hidden while idle
};

// Update check, news and program download of the main window. Every request runs on the
// event loop; the window stays responsive while the server is slow or silent.
class UpdateCheck : public QObject {
    Q_OBJECT

public:
    using FailureReporter = std::function<void(const QString& description)>;

    // The server comes from UpdateServer(); reportFailure is called once for each failure,
    // after the panels show the state that the failure leaves.
    UpdateCheck(UpdatePanelWidgets widgets, FailureReporter reportFailure, QObject* parent = nullptr);

    // The main window's show handler: version check, then news. Runs once; later calls do nothing.
    void FormShow();
    // Button3's click: download the program archive and record the new version.
    void Button3Click();

    // Scheme, host and optional port; empty: no request at all.
    void setServer(const QString& server);
    QString server() const { return server_; }
    // How long a request may go without any progress before it fails.
    void setTimeLimit(std::chrono::milliseconds limit);

signals:
    // FormShow's work has ended: done, failed, or nothing to do.
    void checkFinished();
    // Button3Click's download has ended, with or without success.
    void downloadFinished();

private:
    void onVersionReceived(const HttpTextResult& result);
    void onNewsReceived(const HttpTextResult& result);
    void onDownloadProgress(qint64 received, qint64 total);
    void onDownloadEnded(const QString& failure);
    void endCheck(const QString& failure = {});
    void endDownload(const QString& failure = {});
    std::optional<QUrl> serverUrl(const QString& path, QString* problem) const;

    UpdatePanelWidgets widgets_;
    FailureReporter reportFailure_;
    QString server_;
    bool checkStarted_ = false;
    QString remoteVersion_;
    QStringList localVersions_;
    QString newsText_;
    std::unique_ptr<QSaveFile> archive_;  // set while a download runs
    HttpClient client_;  // declared last, so destroyed first: no transfer outlives the archive
};

} // namespace brastel
