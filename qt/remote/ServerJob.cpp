// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/remote/ServerJob.h"

#include "core/Messages.h"

#include <QThread>

#include <optional>
#include <utility>

namespace brastel {

// Runs one server task at a time on a thread made for that run. StartUpload and StartFolderSearch
// wrap their task in a function and pass it to Start, which opens the session on the new thread,
// runs the task and turns its result or exception into the one signal that ends the run. The
// session polls cancel_ by address, so this object has to outlive the thread. A second start
// blocks its caller until the previous thread has ended; it does not cancel it.
ServerJob::ServerJob(QObject* parent) : QObject(parent)
{
    // A queued connection stores a copy of the signal's argument, so Qt has to know this type
    // before Failed can cross threads.
    qRegisterMetaType<brastel::RemoteError>();
}

ServerJob::~ServerJob()
{
    // The flag goes up before the wait, which has no timeout: otherwise closing would last as long
    // as the task.
    cancel_ = true;
    if (thread_)
        thread_->wait();
}

void ServerJob::StartUpload(const ServerProfile& profile, const QString& password,
                            const QString& trustedIdentity, const UploadPlan& plan)
{
    Start(
        [this, profile, plan](RemoteSession& session) {
            UploadObserver observer;
            observer.stepStarted = [this](const QString& step) { emit StepStarted(step); };
            observer.progress = [this](qint64 sent, qint64 total) { emit Progress(sent, total); };
            observer.loggedIn = [this] { emit LoggedIn(); };
            const UploadReport report = UploadToServer(session, RemotePath::Parse(profile.gameFolder), plan,
                                                       observer);
            // The summary is made now, while the session exists; Start calls the returned function
            // after its try block has destroyed the session.
            return
                [this, summary = UploadSummary(session.ServerName(), report)] { emit UploadDone(summary); };
        },
        profile, password, trustedIdentity);
}

void ServerJob::StartFolderSearch(const ServerProfile& profile, const QString& password,
                                  const QString& trustedIdentity)
{
    Start(
        [this](RemoteSession& session) {
            emit StepStarted(
                QString::fromStdString(TranslatedMessage("ServerUpload", "Looking for game folders")));
            const QStringList folders = FindGameFolders(session);
            emit LoggedIn();
            return [this, folders] { emit FoldersFound(folders); };
        },
        profile, password, trustedIdentity);
}

void ServerJob::Cancel()
{
    cancel_ = true;
}

void ServerJob::Start(std::function<std::function<void()>(RemoteSession&)> work, const ServerProfile& profile,
                      const QString& password, const QString& trustedIdentity)
{
    // The previous run has emitted its last signal and is at most returning.
    if (thread_)
        thread_->wait();
    // Cleared only after the wait, because the previous run reads the same flag and would lose its
    // cancel request.
    cancel_ = false;
    // Set before the thread starts, so IsRunning has no false gap while the thread gets going.
    running_ = true;
    thread_.reset(QThread::create([this, work = std::move(work), profile, password, trustedIdentity] {
        std::function<void()> finish;
        try {
            RemoteSession session(profile, password, trustedIdentity, &cancel_);
            session.SetTimeLimit(timeLimit_);
            finish = work(session);
        } catch (const RemoteError& error) {
            // Passed on as it is, with its own problem; the two handlers below wrap their errors
            // as RemoteProblem::Other.
            finish = [this, error] { emit Failed(error); };
        } catch (const Error& error) {
            finish = [this,
                      error = RemoteError(RemoteProblem::Other, QString::fromStdString(error.Message()))] {
                emit Failed(error);
            };
        } catch (const std::exception& error) {
            finish = [this, error = RemoteError(RemoteProblem::Other, QString::fromUtf8(error.what()))] {
                emit Failed(error);
            };
        }
        // Not running any more by the time a receiver hears the end.
        running_ = false;
        finish();
    }));
    thread_->start();
}

} // namespace brastel
