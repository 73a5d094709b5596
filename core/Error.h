// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace brastel {

// What went wrong, so that a caller can tell failures apart without parsing the message
// (brastel-gen maps each to its exit status).
enum class ErrorKind {
    File,     // a file could not be read or written
    Settings, // settings that cannot be used: malformed JSON, unknown key, wrong type, range,
              // an unknown code page
    Network,  // a request to a server failed (the update server, an upload), or the keyring
    Usage,    // a command line that cannot be used (brastel-gen)
    Compiler, // the AMX Mod X compiler is missing or broken, or gave no valid plugin
};

// The one failure type of the program. Synchronous code throws it; asynchronous code passes
// it to its completion signal or callback. Its message (UTF-8) is shown to the user as it stands.
class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    // The Qt layers pass their QString messages as they are.
    template <typename Text, typename = decltype(std::string(std::declval<const Text&>().toStdString()))>
    Error(ErrorKind kind, const Text& message) : Error(kind, message.toStdString())
    {
    }

    ErrorKind Kind() const { return kind_; }
    std::string Message() const { return what(); }

private:
    ErrorKind kind_;
};

} // namespace brastel
