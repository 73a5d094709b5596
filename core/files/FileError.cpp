// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/FileError.h"

#include <QCoreApplication>
#include <QDir>

namespace brastel {

namespace {

// The messages of creating and opening a file read the same in every language; the others are
// translated where the program installs a translator.
QString ActionText(FileAction action)
{
    switch (action) {
    case FileAction::Create: return QStringLiteral("Cannot create file");
    case FileAction::Open: return QStringLiteral("Cannot open file");
    case FileAction::Read: return QCoreApplication::translate("Error", "Cannot read file");
    }
    return QCoreApplication::translate("Error", "Cannot use file");
}

} // namespace

QString FileFailureMessage(FileAction action, const QString& path, const QString& reason)
{
    // Not cleaned: "missing/../x.sma" fails because "missing" does not exist, so it must show.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    return QStringLiteral("%1 \"%2\". %3").arg(ActionText(action), QDir::toNativeSeparators(absolute), reason);
}

Error FileError(FileAction action, const QString& path, const QString& reason)
{
    return Error(ErrorKind::File, FileFailureMessage(action, path, reason));
}

} // namespace brastel
