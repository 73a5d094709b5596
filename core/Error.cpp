/*
 * Builds the message for a failed file operation from the action, the path made absolute and the
 * reason, and wraps it in an Error of kind File for the caller.
 */
#include "core/Error.h"

#include <QDir>

namespace brastel {

namespace {

QString ActionText(FileAction action)
{
    switch (action) {
    case FileAction::Create: return QStringLiteral("Cannot create file");
    case FileAction::Open: return QStringLiteral("Cannot open file");
    case FileAction::Read: return QStringLiteral("Cannot read file");
    }
    return QStringLiteral("Cannot use file");
}

} // namespace

QString FileFailureMessage(FileAction action, const QString& path, const QString& reason)
{
    // Not cleaned: "missing/../x.sma" fails because "missing" does not exist, so it must show.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    // One arg() call with three texts fills the places in a single pass, so a "%3" inside the path
    // stays as it is.
    return QStringLiteral("%1 \"%2\". %3").arg(ActionText(action), QDir::toNativeSeparators(absolute), reason);
}

Error FileError(FileAction action, const QString& path, const QString& reason)
{
    return Error(ErrorKind::File, FileFailureMessage(action, path, reason));
}

} // namespace brastel
