// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

namespace brastel {

// How the program talks to a rented server. FTPS is FTP with explicit TLS ("AUTH TLS" on the
// FTP port), the kind hosting panels offer; plain FTP sends the password unencrypted.
enum class ServerProtocol { Ftp, Ftps, Sftp };

// The port a protocol listens on unless the host says otherwise.
int DefaultPort(ServerProtocol protocol);

// "FTP", "FTPS", "SFTP": as the dialog and the messages name them.
QString ProtocolName(ServerProtocol protocol);

// Whether the protocol proves the server's identity (a TLS certificate, an SSH host key), which
// the program then pins on first use.
bool HasServerIdentity(ServerProtocol protocol);

// One server the admin uploads to. The password is no part of it: it lives in the system's
// keyring under the profile's id.
struct ServerProfile {
    QString id;   // stable for the profile's life; names its password in the keyring
    QString name; // what the admin calls it
    ServerProtocol protocol = ServerProtocol::Sftp;
    QString host;
    int port = DefaultPort(ServerProtocol::Sftp);
    QString user;
    // The game folder (the one that holds addons/), as the server lists it: relative to the
    // folder the login lands in, or absolute when it starts with "/". Empty: the login folder.
    QString gameFolder;

    friend bool operator==(const ServerProfile&, const ServerProfile&) = default;
};

// A new profile with a fresh id and the defaults above.
ServerProfile NewServerProfile();

// The profiles kept in the settings, in the order they were saved. Entries without an id or a
// host (an edited settings file) are left out.
QList<ServerProfile> LoadServerProfiles(QSettings& settings);
void SaveServerProfiles(QSettings& settings, const QList<ServerProfile>& profiles);

// The identity (a fingerprint) the admin accepted for the server at host:port over protocol;
// empty when none was accepted. Kept in the settings per server, not per profile, so that two
// profiles of one server share what was accepted.
QString TrustedIdentity(QSettings& settings, ServerProtocol protocol, const QString& host, int port);
void SetTrustedIdentity(QSettings& settings, ServerProtocol protocol, const QString& host, int port,
                        const QString& identity);
void ForgetTrustedIdentity(QSettings& settings, ServerProtocol protocol, const QString& host, int port);

// A path on the server: folders and a file name, joined by "/". Relative paths start from the
// folder the login lands in, absolute ones (a leading "/") from the server's root.
struct RemotePath {
    bool absolute = false;
    QStringList parts; // never empty strings, "." or ".."

    // Throws Error when a part is ".." or holds a control character: names that would leave
    // the folder or split a server command are not sent.
    static RemotePath Parse(const QString& path);

    RemotePath Child(const QString& relative) const; // relative parsed as above
    RemotePath Parent() const;
    QString Name() const; // the last part; empty for the start folder
    // As the admin reads it: "cstrike/addons", "/srv/cstrike", "." for the login folder.
    QString Display() const;

    friend bool operator==(const RemotePath&, const RemotePath&) = default;
};

} // namespace brastel
