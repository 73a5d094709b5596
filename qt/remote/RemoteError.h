// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Error.h"

#include <QMetaType>
#include <QString>

namespace brastel {

// What went wrong on the way to a server, so that the dialog can react to it: ask for the
// password again, or ask whether to trust a server it has not seen before.
enum class RemoteProblem {
    Other,
    WrongLogin,        // the server refused the user name or the password
    HostNotFound,      // the name does not resolve
    ConnectionRefused, // nothing listens on the port, or the host cannot be reached
    TimedOut,          // no answer within the time limit
    NoSuchFolder,
    PermissionDenied,
    DiskFull,
    ConnectionLost,  // the server went away in the middle
    UnknownIdentity, // a certificate or host key that was never accepted: Identity() has it
    ChangedIdentity, // not the one that was accepted: Identity() has the new one
    Cancelled,
};

// An Error of kind Network with the problem it describes. The message is whole (what failed,
// on which server, what the server said) and shown as plain text: it may quote the server.
class RemoteError : public Error {
public:
    RemoteError() : RemoteError(RemoteProblem::Other, QString()) {}
    RemoteError(RemoteProblem problem, const QString& message, const QString& identity = {})
        : Error(ErrorKind::Network, message), problem_(problem), identity_(identity)
    {
    }

    RemoteProblem Problem() const { return problem_; }
    // The fingerprint the server showed, for UnknownIdentity and ChangedIdentity.
    QString Identity() const { return identity_; }

private:
    RemoteProblem problem_;
    QString identity_;
};

} // namespace brastel

Q_DECLARE_METATYPE(brastel::RemoteError)
