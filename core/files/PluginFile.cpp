// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/PluginFile.h"

#include <QSaveFile>

namespace brastel {

// QSaveFile writes to a temporary file and commit() moves it over path, so leaving by any throw
// keeps the old file.
void SavePluginBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(FileAction::Create, path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // The reason is copied first because cancelWriting() sets an error text of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(FileAction::Create, path, reason);
    }
    if (!file.commit())
        throw FileError(FileAction::Create, path, file.errorString());
}

PluginFileWriteResult WritePluginFile(const QString& path, const QString& text, const QString& codePage)
{
    // Text that is not valid UTF-16 (a lone surrogate) keeps Qt's per-character replacement.
    const EncodedPluginText encoded = text.isValidUtf16() ? EncodePluginUtf8(text.toStdString(), codePage)
                                                          : EncodePluginText(text, codePage);
    // The text is encoded before this, so an unknown code page throws while the disk is still
    // untouched.
    SavePluginBytes(path, encoded.bytes);
    return {encoded.replacedCharacters, codePage};
}

} // namespace brastel
