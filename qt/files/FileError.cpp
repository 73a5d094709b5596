// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/files/FileError.h"

#include "core/Messages.h"

#include <QDir>

#include <string_view>

namespace brastel {

namespace {

// What the program was doing, from the one catalogue (core/Messages.h): Russian in the desktop
// program, English or Russian in brastel-gen by its locale.
QString ActionText(FileAction action)
{
    const auto text = [](std::string_view english) {
        return QString::fromStdString(TranslatedMessage("FileError", english));
    };
    switch (action) {
    case FileAction::Create:
        return text("Cannot create file");
    case FileAction::Open:
        return text("Cannot open file");
    case FileAction::Read:
        return text("Cannot read file");
    }
    return text("Cannot use file");
}

} // namespace

QString FileFailureMessage(FileAction action, const QString& path, const QString& reason)
{
    // Not cleaned: "missing/../x.sma" fails because "missing" does not exist, so it must show.
    const QString absolute = QDir::isAbsolutePath(path) ? path
                                                        : QDir::currentPath() + QLatin1Char('/') + path;
    return QStringLiteral("%1 \"%2\". %3")
        .arg(ActionText(action), QDir::toNativeSeparators(absolute), reason);
}

QString ReadOnlyFileSystemReason()
{
    return QString::fromStdString(TranslatedMessage("FileError", "Read-only file system"));
}

Error FileError(FileAction action, const QString& path, const QString& reason)
{
    return Error(ErrorKind::File, FileFailureMessage(action, path, reason));
}

} // namespace brastel
