// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/CodePage.h"
#include "core/files/FileError.h"
#include "core/files/PluginText.h"

#include <QByteArray>
#include <QString>

namespace brastel {

struct PluginFileWriteResult {
    qsizetype replacedCharacters = 0;  // characters the code page has no byte for, written as '?'
    QString codePage;
};

// Replaces the file at path by bytes in one step: either the whole new content is there or the
// old file (if any) is untouched and no partial file is left. Throws the Error of
// FileError(FileAction::Create, ...), `Cannot create file "<absolute path>". <system reason>`,
// on failure.
void SavePluginBytes(const QString& path, const QByteArray& bytes);

// Writes text to path in the code page: every character converted, CR LF kept exactly where
// the text has it, no byte-order mark, nothing added or removed. An existing file is only
// replaced once the whole new content is on disk. Throws Error on any failure (unknown code
// page, file not writable); nothing is written then.
PluginFileWriteResult WritePluginFile(const QString& path, const QString& text,
                                      const QString& codePage = PluginCodePage());

} // namespace brastel
