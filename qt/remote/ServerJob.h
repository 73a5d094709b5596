// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/remote/RemoteError.h"
#include "qt/remote/ServerProfile.h"
#include "qt/remote/ServerUpload.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QThread;

namespace brastel {

// Work on a server off the GUI thread: one upload or one search for game folders at a time, on
// a thread of its own. Its signals are emitted from that thread; receivers in the GUI thread get
// them queued (Qt's automatic connection), so the windows stay usable. Exactly one of the
// finishing signals (UploadDone, FoldersFound, Failed) ends each run.
class ServerJob : public QObject {
    Q_OBJECT

public:
    explicit ServerJob(QObject* parent = nullptr);
    // Cancels a run under way and waits for its thread to end.
    ~ServerJob() override;

    // The identity (fingerprint) of the server that the admin accepted; empty: none yet.
    void StartUpload(const ServerProfile& profile, const QString& password, const QString& trustedIdentity,
                     const UploadPlan& plan);
    void StartFolderSearch(const ServerProfile& profile, const QString& password,
                           const QString& trustedIdentity);

    // Asks the run under way to stop; it ends with Failed (RemoteProblem::Cancelled) once the
    // server is back as it was, or with what it finished first.
    void Cancel();
    bool IsRunning() const { return running_; }

    // The time limit of every step (RemoteSession::SetTimeLimit).
    void SetTimeLimit(std::chrono::seconds limit) { timeLimit_ = limit; }

signals:
    void StepStarted(const QString& step);
    void Progress(qint64 sent, qint64 total);
    // The server accepted the user name and the password.
    void LoggedIn();
    void UploadDone(const QString& summary);
    void FoldersFound(const QStringList& folders);
    void Failed(const brastel::RemoteError& error);

private:
    // work returns what emits its finishing signal.
    void Start(std::function<std::function<void()>(RemoteSession&)> work, const ServerProfile& profile,
               const QString& password, const QString& trustedIdentity);

    std::unique_ptr<QThread> thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> running_{false};
    std::chrono::seconds timeLimit_{30};
};

} // namespace brastel
