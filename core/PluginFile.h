#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace brastel {

// A failure that is shown to the user as it stands, e.g. `Cannot create file "..." ...`.
class PluginFileError : public Error {
public:
    explicit PluginFileError(const QString& message) : Error(ErrorKind::File, message) {}
    const QString& message() const { return Message(); }
};

// The code page of plugin files: BRASTEL_CODEPAGE, else the system's ANSI code page on
// Windows and windows-1251 elsewhere.
QString PluginCodePage();

struct PluginFileWriteResult {
    qsizetype replacedCharacters = 0;  // characters the code page has no byte for, written as '?'
    QString codePage;
};

// Throws PluginFileError naming the code page when no converter knows it.
void RequireKnownCodePage(const QString& codePage);

struct EncodedPluginText {
    QByteArray bytes;
    qsizetype replacedCharacters = 0;  // characters the code page has no byte for, written as '?'
};

// Converts text to the code page exactly as a plugin file holds it. A character the code page
// cannot represent (a surrogate pair counts as one character, a lone surrogate as one) becomes
// the code page's "?". Throws PluginFileError when the code page is unknown.
EncodedPluginText EncodePluginText(const QString& text, const QString& codePage = PluginCodePage());

// Reads bytes written in the code page (no byte-order mark handling; bytes the code page does
// not define become U+FFFD). Throws PluginFileError when the code page is unknown.
QString DecodePluginText(const QByteArray& bytes, const QString& codePage = PluginCodePage());

// Replaces the file at path by bytes in one step: either the whole new content is there or the
// old file (if any) is untouched and no partial file is left. Throws PluginFileError with the
// text `Cannot create file "<absolute path>". <system reason>` on failure.
void SavePluginBytes(const QString& path, const QByteArray& bytes);

// Writes text to path in the code page: every character converted, CR LF kept exactly where
// the text has it, no byte-order mark, nothing added or removed. An existing file is only
// replaced once the whole new content is on disk. Throws PluginFileError on any failure
// (unknown code page, file not writable).
PluginFileWriteResult WritePluginFile(const QString& path, const QString& text,
                                      const QString& codePage = PluginCodePage());

} // namespace brastel
