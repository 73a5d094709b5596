// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real servers for the upload tests, each started by the test on 127.0.0.1 and a free port and
// killed with it: FTP and FTPS by Python's pyftpdlib (tests/desktop/servers/ftp_server.py), SFTP
// by OpenSSH's sshd as a plain process, and a Secret Service (GNOME Keyring) on a D-Bus session
// bus of the test's own. scripts/setup.sh test installs them all.

#include <sys/types.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace remote_test {

// The folder of ftp_server.py, from the build.
inline QString ServersFolder()
{
    return QStringLiteral(BRASTEL_TEST_SERVERS_DIR);
}

// Debian's Python, which has pyftpdlib, ahead of any other python3 on the path.
inline QString Python()
{
    const QString debian = QStringLiteral("/usr/bin/python3");
    return QFile::exists(debian) ? debian : QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Runs a program to its end; the output when it fails.
inline std::optional<QString> Run(const QString& program, const QStringList& arguments,
                                  const QByteArray& input = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return program + QStringLiteral(": ") + process.errorString();
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
    return std::nullopt;
}

// Every process below pid (sshd gives each connection a session of its own), deepest first.
inline QList<pid_t> Descendants(pid_t pid)
{
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const pid_t child = entry.toInt(&isNumber);
        if (!isNumber)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == pid) {
            found.append(Descendants(child));
            found.append(child);
        }
    }
    return found;
}

// A free TCP port on 127.0.0.1 at the moment of asking.
inline int FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        qFatal("no free port on 127.0.0.1");
    return probe.serverPort();
}

// A server process; killed (with whatever it started) when stopped or destroyed.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess()
    {
        Stop();
        Reap();
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    bool Running() const { return process_ && process_->state() == QProcess::Running; }

    // Kills the server at once, as a crash or a pulled cable would end it: no goodbye to the
    // connections. Safe from any thread that does not own the process object but waits for it.
    void Stop()
    {
        const pid_t pid = pid_.exchange(0);
        if (pid <= 0)
            return;
        for (const pid_t child : Descendants(pid))
            ::kill(child, SIGKILL);
        ::kill(pid, SIGKILL);
    }

    // Reaps the killed process; on the thread that started it.
    void Reap()
    {
        if (process_) {
            process_->waitForFinished(10000);
            process_.reset();
        }
    }

protected:
    // Starts program and waits until ready(output so far) says it listens.
    std::optional<QString> Launch(const QString& program, const QStringList& arguments,
                                  const std::function<bool(const QByteArray&)>& ready)
    {
        Stop();
        Reap();
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::MergedChannels);
        process_->start(program, arguments);
        if (!process_->waitForStarted(10000))
            return program + QStringLiteral(": ") + process_->errorString();
        pid_ = static_cast<pid_t>(process_->processId());
        QByteArray output;
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (process_->state() != QProcess::Running)
                break;
            process_->waitForReadyRead(100);
            output += process_->readAll();
            if (ready(output))
                return std::nullopt;
        }
        output += process_->readAll();
        return program + QStringLiteral(" did not start: ") + QString::fromLocal8Bit(output);
    }

    int port_ = 0;

private:
    std::unique_ptr<QProcess> process_;
    std::atomic<pid_t> pid_{0};
};

// pyftpdlib serving root to user, FTP or (with a certificate folder) FTPS.
class FtpServer : public ServerProcess {
public:
    // certificateFolder: where the server keeps its certificate (made there on first start);
    // empty for plain FTP. port 0: a free one.
    std::optional<QString> Start(const QString& root, const QString& user, const QString& password,
                                 const QString& certificateFolder = {}, int port = 0, bool readOnly = false)
    {
        QStringList arguments{ServersFolder() + QStringLiteral("/ftp_server.py"),
                              QStringLiteral("--root"),
                              root,
                              QStringLiteral("--user"),
                              user,
                              QStringLiteral("--password"),
                              password,
                              QStringLiteral("--port"),
                              QString::number(port)};
        if (!certificateFolder.isEmpty())
            arguments << QStringLiteral("--tls") << certificateFolder;
        if (readOnly)
            arguments << QStringLiteral("--read-only");
        return Launch(Python(), arguments, [this](const QByteArray& output) {
            const qsizetype end = output.indexOf('\n');
            bool isNumber = false;
            port_ = end > 0 ? output.left(end).trimmed().toInt(&isNumber) : 0;
            return isNumber && port_ > 0;
        });
    }
};

// OpenSSH's sshd offering SFTP alone to one local user with a password. Password logins need
// sshd to run as root and a real user of the system: the server makes one for the test (User(),
// with a random password and home) and removes it when destroyed.
class SftpServer : public ServerProcess {
public:
    // One user per test program ("brastel-server_upload"), so that programs that ctest runs at
    // the same time do not share one.
    static QString User()
    {
        return QStringLiteral("brastel-") +
               QCoreApplication::applicationName().remove(QStringLiteral("tst_"));
    }

    ~SftpServer()
    {
        Stop();
        Reap();
        if (userMade_)
            Run(QStringLiteral("userdel"), {User()});
    }

    // Null when this test may start it; else why not (for QSKIP).
    static std::optional<QString> CannotRun()
    {
        if (::geteuid() != 0)
            return QStringLiteral(
                "SFTP tests need root: sshd checks passwords only when run as root, for a real "
                "local user that the test makes");
        if (!QFile::exists(QStringLiteral("/usr/sbin/sshd")))
            return QStringLiteral(
                "/usr/sbin/sshd is missing (scripts/setup.sh test installs openssh-server)");
        return std::nullopt;
    }

    // The user's password, made anew for each server.
    QString Password() const { return password_; }

    // home: the user's home, which the login lands in; given to the user with everything in it.
    // keyFolder: where the host key is kept (made there on first start). port 0: a free one.
    std::optional<QString> Start(const QString& home, const QString& keyFolder, int port = 0)
    {
        if (std::optional<QString> problem = MakeUser(home))
            return problem;
        if (std::optional<QString> problem = GiveToUser(home))
            return problem;
        const QString key = keyFolder + QStringLiteral("/host_ed25519");
        if (!QFile::exists(key)) {
            if (std::optional<QString> problem = Run(QStringLiteral("ssh-keygen"),
                                                     {QStringLiteral("-q"), QStringLiteral("-t"),
                                                      QStringLiteral("ed25519"), QStringLiteral("-N"),
                                                      QString(), QStringLiteral("-f"), key}))
                return problem;
        }
        // sshd's privilege separation needs its empty folder.
        QDir().mkpath(QStringLiteral("/run/sshd"));
        port_ = port > 0 ? port : FreePort();
        const QString config = keyFolder + QStringLiteral("/sshd_config");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return config + QStringLiteral(": ") + file.errorString();
        file.write(QStringLiteral("ListenAddress 127.0.0.1\n"
                                  "Port %1\n"
                                  "HostKey %2\n"
                                  "PidFile none\n"
                                  "UsePAM no\n"
                                  "PasswordAuthentication yes\n"
                                  "KbdInteractiveAuthentication no\n"
                                  "PubkeyAuthentication no\n"
                                  "PermitRootLogin no\n"
                                  "AuthorizedKeysFile none\n"
                                  "StrictModes no\n"
                                  "AllowUsers %3\n"
                                  "Subsystem sftp internal-sftp\n"
                                  "ForceCommand internal-sftp\n"
                                  "MaxStartups 100\n")
                       .arg(port_)
                       .arg(key, User())
                       .toUtf8());
        file.close();
        return Launch(QStringLiteral("/usr/sbin/sshd"),
                      {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config},
                      [](const QByteArray& output) { return output.contains("Server listening on"); });
    }

    // Files the test wrote as root become the user's, so that the server may change them.
    static std::optional<QString> GiveToUser(const QString& path)
    {
        return Run(QStringLiteral("chown"), {QStringLiteral("-R"), User(), path});
    }

private:
    std::optional<QString> MakeUser(const QString& home)
    {
        const QString user = User();
        if (Run(QStringLiteral("id"), {QStringLiteral("-u"), user})) {
            if (std::optional<QString> problem =
                    Run(QStringLiteral("useradd"),
                        {QStringLiteral("--no-create-home"), QStringLiteral("--home-dir"), home,
                         QStringLiteral("--shell"), QStringLiteral("/bin/sh"), user}))
                return problem;
        } else if (std::optional<QString> problem = Run(QStringLiteral("usermod"),
                                                        {QStringLiteral("--home"), home, user})) {
            return problem;
        }
        userMade_ = true;
        password_ = QUuid::createUuid().toString(QUuid::Id128);
        return Run(QStringLiteral("chpasswd"), {}, (user + QLatin1Char(':') + password_).toUtf8());
    }

    QString password_;
    bool userMade_ = false;
};

// A D-Bus session bus and GNOME Keyring's Secret Service on it, with an unlocked "login"
// keyring in a folder of the test's own; the test process talks to it from then on.
class TestKeyring {
public:
    ~TestKeyring()
    {
        for (QProcess* process : {&keyring_, &bus_}) {
            if (process->state() == QProcess::Running) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    // Before anything in the process has used D-Bus.
    std::optional<QString> Start()
    {
        if (!folder_.isValid())
            return QStringLiteral("no temporary folder for the keyring");
        const QString busAddress = QStringLiteral("unix:path=") + folder_.filePath(QStringLiteral("bus"));
        bus_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1"), QStringLiteral("--address=") + busAddress});
        if (!bus_.waitForStarted(10000) || !bus_.waitForReadyRead(10000))
            return QStringLiteral("dbus-daemon did not start (scripts/setup.sh test installs dbus)");
        const QByteArray address = bus_.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QDir(folder_.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(folder_.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folder_.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder_.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.filePath(QStringLiteral("run")));
        keyring_.setProcessEnvironment(environment);
        keyring_.setProcessChannelMode(QProcess::ForwardedChannels);
        keyring_.start(QStringLiteral("gnome-keyring-daemon"),
                       {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                        QStringLiteral("--components=secrets")});
        if (!keyring_.waitForStarted(10000))
            return QStringLiteral(
                "gnome-keyring-daemon did not start (scripts/setup.sh test installs gnome-keyring)");
        // The new "login" keyring's own password, read once from the standard input.
        keyring_.write(QUuid::createUuid().toByteArray(QUuid::Id128));
        keyring_.closeWriteChannel();
        keyring_.waitForBytesWritten(5000);

        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(address),
                                                            QStringLiteral("test-keyring"));
        const QDeadlineTimer deadline(15000);
        while (!bus.interface() ||
               !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))) {
            if (deadline.hasExpired() || keyring_.state() != QProcess::Running)
                return QStringLiteral("GNOME Keyring's Secret Service did not come up on the test's bus");
            QThread::msleep(50);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("test-keyring"));
        return std::nullopt;
    }

private:
    QTemporaryDir folder_;
    QProcess bus_;
    QProcess keyring_;
};

} // namespace remote_test
