#pragma once

#include <QString>

#include <stdexcept>

namespace brastel {

// A failure that is shown to the user as it stands, e.g. `Cannot create file "..." ...`.
class PluginFileError : public std::runtime_error {
public:
    explicit PluginFileError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The code page of plugin files: BRASTEL_CODEPAGE, else the system's ANSI code page on
// Windows and windows-1251 elsewhere.
QString PluginCodePage();

struct PluginFileWriteResult {
    qsizetype replacedCharacters = 0;  // characters the code page has no byte for, written as '?'
    QString codePage;
};

// Writes text to path in the code page: every character converted, CR LF kept exactly where
// the text has it, no byte-order mark, nothing added or removed. An existing file is only
// replaced once the whole new content is on disk. Throws PluginFileError on any failure
// (unknown code page, file not writable).
PluginFileWriteResult WritePluginFile(const QString& path, const QString& text,
                                      const QString& codePage = PluginCodePage());

} // namespace brastel
