// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

namespace brastel {

// What went wrong, so that a caller can tell failures apart without parsing the message
// (brastel-gen maps each to its exit status).
enum class ErrorKind {
    File,      // a file could not be read or written
    Settings,  // settings that cannot be used: malformed JSON, unknown key, wrong type, range,
               // an unknown code page
    Network,   // a request to the update server failed
    Usage,     // a command line that cannot be used (brastel-gen)
};

// The one failure type of the program. Synchronous code throws it; asynchronous code passes
// it to its completion signal or callback. Its message is shown to the user as it stands.
class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const QString& message)
        : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

    ErrorKind Kind() const { return kind_; }
    const QString& Message() const { return message_; }

private:
    ErrorKind kind_;
    QString message_;
};

// What a file operation was doing when it failed; each has its own message.
enum class FileAction { Create, Open, Read };

// The file failure message, always with the absolute path, e.g.
// `Cannot create file "/home/admin/menu.sma". Permission denied`.
QString FileFailureMessage(FileAction action, const QString& path, const QString& reason);

// An Error of kind File with FileFailureMessage as its message.
Error FileError(FileAction action, const QString& path, const QString& reason);

} // namespace brastel
