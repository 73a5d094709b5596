// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Error.h"

#include <QString>

namespace brastel {

// An error's message for the Qt layers.
inline QString ErrorMessage(const Error& error)
{
    return QString::fromUtf8(error.what());
}

// What a file operation was doing when it failed; each has its own message.
enum class FileAction { Create, Open, Read };

// The file failure message, always with the absolute path, e.g.
// `Cannot create file "/home/admin/menu.sma". Permission denied`.
QString FileFailureMessage(FileAction action, const QString& path, const QString& reason);

// The reason for a file that cannot be written because its file system is mounted read-only.
QString ReadOnlyFileSystemReason();

// An Error of kind File with FileFailureMessage as its message.
Error FileError(FileAction action, const QString& path, const QString& reason);

} // namespace brastel
