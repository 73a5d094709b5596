// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A rented game server for the upload tests: a folder laid out like one (cstrike/addons/amxmodx)
// and a real server of one protocol serving it on 127.0.0.1, with the profile that reaches it.

#include "qt/remote/ServerJob.h"
#include "qt/remote/ServerProfile.h"

#include "RemoteTestServers.h"

#include <QDirIterator>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace remote_test {

inline const QString TestUser = QStringLiteral("admin");
inline const QString TestPassword = QStringLiteral("correct horse");

class Site {
public:
    explicit Site(brastel::ServerProtocol protocol) : protocol_(protocol)
    {
        profile.id = QStringLiteral("test-profile");
        profile.name = QStringLiteral("Тестовый сервер");
        profile.protocol = protocol;
        profile.host = QStringLiteral("127.0.0.1");
        profile.gameFolder = QStringLiteral("cstrike");
        Write(QStringLiteral("addons/amxmodx/configs/plugins.ini"), "; the admin's own list\nadmin.amxx\n");
        Write(QStringLiteral("addons/amxmodx/plugins/admin.amxx"), "admin's plugin");
    }

    // Null when the protocol's server cannot run here: for QSKIP.
    std::optional<QString> CannotRun() const
    {
        return protocol_ == brastel::ServerProtocol::Sftp ? SftpServer::CannotRun() : std::nullopt;
    }

    // Starts the server, on the port it had when restarted; newIdentity gives it a new
    // certificate or host key.
    std::optional<QString> Start(bool newIdentity = false)
    {
        if (newIdentity)
            keys_ = std::make_unique<QTemporaryDir>();
        const int port = profile.port > 0 && started_ ? profile.port : 0;
        std::optional<QString> problem;
        if (protocol_ == brastel::ServerProtocol::Sftp) {
            if (!sftp_)
                sftp_ = std::make_unique<SftpServer>();
            problem = sftp_->Start(root_.path(), keys_->path(), port);
            profile.user = SftpServer::User();
            password = sftp_->Password();
        } else {
            if (!ftp_)
                ftp_ = std::make_unique<FtpServer>();
            const QString certificates = protocol_ == brastel::ServerProtocol::Ftps ? keys_->path()
                                                                                    : QString();
            problem = ftp_->Start(root_.path(), TestUser, TestPassword, certificates, port, readOnly);
            profile.user = TestUser;
            password = TestPassword;
        }
        if (!problem) {
            profile.port = Server().Port();
            started_ = true;
        }
        return problem;
    }

    ServerProcess& Server() { return sftp_ ? static_cast<ServerProcess&>(*sftp_) : *ftp_; }

    // The game folder's files by path, for comparing the server before and after.
    QMap<QString, QByteArray> Files() const
    {
        QMap<QString, QByteArray> files;
        const QDir game(GamePath({}));
        QDirIterator it(game.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                files.insert(game.relativeFilePath(file.fileName()), file.readAll());
        }
        return files;
    }

    QByteArray Read(const QString& path) const
    {
        QFile file(GamePath(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(GamePath(path)).path());
        QFile file(GamePath(path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test server's file %s", qPrintable(path));
        file.close();
        if (protocol_ == brastel::ServerProtocol::Sftp && ::geteuid() == 0)
            SftpServer::GiveToUser(root_.path());
    }

    // A path in the login folder (the FTP root, the SFTP user's home).
    QString RootPath(const QString& path) const { return root_.filePath(path); }
    QString GamePath(const QString& path) const { return root_.filePath(QStringLiteral("cstrike/") + path); }

    brastel::ServerProfile profile;
    QString password;
    QString identity;      // the fingerprint the test accepted
    bool readOnly = false; // FTP: the user may not write (set before Start)

private:
    brastel::ServerProtocol protocol_;
    QTemporaryDir root_;
    std::unique_ptr<QTemporaryDir> keys_ = std::make_unique<QTemporaryDir>();
    std::unique_ptr<FtpServer> ftp_;
    std::unique_ptr<SftpServer> sftp_;
    bool started_ = false;
};

// What one run of a job announced, until its end.
struct JobRun {
    bool finished = false;
    std::optional<brastel::RemoteError> failure;
    QString summary;
    QStringList folders;
    QStringList steps;
    bool loggedIn = false;

    explicit JobRun(brastel::ServerJob& job)
    {
        QObject::connect(&job, &brastel::ServerJob::StepStarted, &job,
                         [this](const QString& step) { steps << step; });
        QObject::connect(&job, &brastel::ServerJob::LoggedIn, &job, [this] { loggedIn = true; });
        QObject::connect(&job, &brastel::ServerJob::UploadDone, &job, [this](const QString& text) {
            summary = text;
            finished = true;
        });
        QObject::connect(&job, &brastel::ServerJob::FoldersFound, &job, [this](const QStringList& found) {
            folders = found;
            finished = true;
        });
        QObject::connect(&job, &brastel::ServerJob::Failed, &job, [this](const brastel::RemoteError& error) {
            failure = error;
            finished = true;
        });
    }

    // False when the job did not end within a minute.
    bool Wait()
    {
        return QTest::qWaitFor([this] { return finished; }, 60000);
    }

    QString Message() const { return failure ? QString::fromStdString(failure->Message()) : QString(); }
};

// Starts the site's server and learns its identity as the dialog does: a first contact that
// fails with the fingerprint to accept (none for plain FTP) before anything is sent.
inline bool OpenSite(Site& site)
{
    if (std::optional<QString> problem = site.Start()) {
        qWarning("%s", qPrintable(*problem));
        return false;
    }
    brastel::ServerJob job;
    JobRun run(job);
    job.StartFolderSearch(site.profile, site.password, {});
    if (!run.Wait())
        return false;
    if (!brastel::HasServerIdentity(site.profile.protocol))
        return !run.failure;
    if (!run.failure || run.failure->Problem() != brastel::RemoteProblem::UnknownIdentity ||
        run.failure->Identity().isEmpty()) {
        qWarning("first contact: %s", qPrintable(run.Message()));
        return false;
    }
    site.identity = run.failure->Identity();
    return !run.loggedIn;
}

} // namespace remote_test
