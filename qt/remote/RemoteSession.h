// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/remote/RemoteError.h"
#include "qt/remote/ServerProfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace brastel {

// One login on one server over FTP, FTPS or SFTP (libcurl), kept open from one operation to the
// next. Every operation blocks until it is done, so a session belongs on a worker thread, and
// throws RemoteError when it fails.
//
// The server's identity is checked before the password is sent: the TLS certificate of FTPS
// (its SHA-256) and the SSH host key of SFTP (SHA256 as OpenSSH prints it) must equal the one
// the admin accepted; with none accepted yet the operation fails with UnknownIdentity and the
// fingerprint, and with another one with ChangedIdentity. Certificate authorities do not count:
// the admin's acceptance does, so a hosting company's own certificate works the same.
//
// Host, user and paths come from the admin and go into URLs percent-encoded and into server
// commands only as checked names (RemotePath), never through a shell.
class RemoteSession {
public:
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    // cancel: set from another thread to stop the operation under way (it fails with Cancelled)
    // and every later one; may be null.
    RemoteSession(const ServerProfile& profile, const QString& password, const QString& trustedIdentity,
                  const std::atomic<bool>* cancel);
    ~RemoteSession();
    RemoteSession(const RemoteSession&) = delete;
    RemoteSession& operator=(const RemoteSession&) = delete;

    // Connecting, each answer of the server and a transfer that moves no byte fail after this
    // long (RemoteProblem::TimedOut). Thirty seconds unless set.
    void SetTimeLimit(std::chrono::seconds limit);

    // Operations from here on no longer stop for the cancel flag: for putting things back after
    // a cancel.
    void IgnoreCancel();

    // True once the server accepted the login.
    bool LoggedIn() const;

    // The names in a folder, without "." and "..". Fails with NoSuchFolder when it is no folder.
    QStringList List(const RemotePath& folder);

    // A file's bytes; fails when it is longer than maxBytes.
    QByteArray Download(const RemotePath& file, qint64 maxBytes);

    // Writes the file whole, creating missing folders; progress is called as bytes go out.
    void Upload(const RemotePath& file, const QByteArray& bytes, const Progress& progress = {});

    // Renames a file within its folder. The new name must not exist (SFTP servers refuse it).
    void Rename(const RemotePath& file, const QString& newName);

    void Remove(const RemotePath& file);

    // "SFTP example.org:2222", for messages.
    QString ServerName() const;

    // The session's inside, defined where libcurl is (RemoteSession.cpp).
    struct State;

private:
    class Transfer;
    std::unique_ptr<State> state_;
};

// The fingerprints as the program shows and keeps them: "SHA-256 AB:CD:…" for a certificate
// given in DER, "ED25519 SHA256:base64" for an SSH host key blob of a type ("ED25519", "RSA").
QString CertificateFingerprint(const QByteArray& der);
QString HostKeyFingerprint(const QString& type, const QByteArray& blob);

} // namespace brastel
