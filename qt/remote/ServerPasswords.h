// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Error.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace brastel {

// The passwords of the server profiles, in the system's keyring and nowhere else: the Secret
// Service on Linux (GNOME Keyring, KWallet), the credential store on Windows, the keychain on
// macOS, through qtkeychain. Without a keyring nothing is stored and the failure says so; there
// is no fallback to a file. Each password is an entry of the service "Brastel" named after its
// profile's id.
//
// Every call is asynchronous on the calling thread's event loop: exactly one of its handlers
// is called, once, unless context is destroyed first.
using PasswordFound = std::function<void(const std::optional<QString>& password)>; // none stored
using PasswordDone = std::function<void()>;
using PasswordFailed = std::function<void(const Error& error)>;

void ReadServerPassword(QObject* context, const QString& profileId, PasswordFound found,
                        PasswordFailed failed);
void StoreServerPassword(QObject* context, const QString& profileId, const QString& password,
                         PasswordDone done, PasswordFailed failed);
// Removing a password that is not there succeeds.
void RemoveServerPassword(QObject* context, const QString& profileId, PasswordDone done,
                          PasswordFailed failed);

} // namespace brastel
