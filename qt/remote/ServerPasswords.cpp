// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/remote/ServerPasswords.h"

#include "core/Messages.h"

#include <QObject>
#include <qt6keychain/keychain.h>

#include <utility>

namespace brastel {

namespace {

// Keeps one password per profile id in the system's keyring through qtkeychain jobs. Reading,
// storing and removing take the same path: NewJob prepares the job, a handler is connected to its
// finished signal, and only then is it started. The handler sorts the job's error into the success
// callback or, through KeyringError, the failure callback. The functions return before the result
// is known and share no state beyond the service name.
const QString ServiceName = QStringLiteral("Brastel");

QString EntryName(const QString& profileId)
{
    // Id "42" gives the entry "server/42". Passwords already stored are found by this exact form,
    // so changing it would lose them.
    return QStringLiteral("server/") + profileId;
}

Error KeyringError(const char* what, const QKeychain::Job& job)
{
    // The text in what is also the key for its translation; its %1 takes the keyring's own error
    // text.
    return Error(ErrorKind::Network,
                 QString::fromStdString(FormatMessage(TranslatedMessage("ServerPasswords", what),
                                                      {job.errorString().toStdString()})));
}

// A job of the service for one entry, never stored in the clear when the keyring is missing.
template <typename Job>
Job* NewJob(QObject* context, const QString& profileId)
{
    // The context becomes the job's parent, so destroying it also destroys a job still waiting.
    auto* job = new Job(ServiceName, context);
    // The job deletes itself after finished, so callers don't free it, and a handler may read it
    // but must not keep the pointer.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(EntryName(profileId));
    return job;
}

} // namespace

void ReadServerPassword(QObject* context, const QString& profileId, PasswordFound found,
                        PasswordFailed failed)
{
    auto* job = NewJob<QKeychain::ReadPasswordJob>(context, profileId);
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [job, found = std::move(found), failed = std::move(failed)](QKeychain::Job*) {
                         // Tested before the general error: a profile without a stored password is
                         // an ordinary answer, not a failure.
                         if (job->error() == QKeychain::EntryNotFound)
                             return found(std::nullopt);
                         if (job->error() != QKeychain::NoError)
                             return failed(
                                 KeyringError("The system's keyring cannot give the password: %1", *job));
                         found(job->textData());
                     });
    job->start();
}

void StoreServerPassword(QObject* context, const QString& profileId, const QString& password,
                         PasswordDone done, PasswordFailed failed)
{
    auto* job = NewJob<QKeychain::WritePasswordJob>(context, profileId);
    job->setTextData(password);
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [job, done = std::move(done), failed = std::move(failed)](QKeychain::Job*) {
                         // Here every error counts, including EntryNotFound, since anything but
                         // NoError means the password was not kept.
                         if (job->error() != QKeychain::NoError)
                             return failed(
                                 KeyringError("The system's keyring cannot keep the password: %1", *job));
                         done();
                     });
    job->start();
}

void RemoveServerPassword(QObject* context, const QString& profileId, PasswordDone done,
                          PasswordFailed failed)
{
    auto* job = NewJob<QKeychain::DeletePasswordJob>(context, profileId);
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [job, done = std::move(done), failed = std::move(failed)](QKeychain::Job*) {
                         // With the entry already gone the wanted state is reached, so a repeated
                         // removal ends in done as well.
                         if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
                             return failed(
                                 KeyringError("The system's keyring cannot remove the password: %1", *job));
                         done();
                     });
    job->start();
}

} // namespace brastel
