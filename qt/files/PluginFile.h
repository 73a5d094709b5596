// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/files/CodePage.h"
#include "qt/files/FileError.h"
#include "qt/files/PluginText.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

class QFile;
class QSaveFile;

namespace brastel {

struct PluginFileWriteResult {
    qsizetype replacedCharacters = 0; // characters the code page has no byte for, written as '?'
    QString codePage;
    qint64 bytes = 0; // the size of the file written
};

// A file written as a whole or not at all. A regular file (or a name not taken yet) gets a
// fresh file beside it that replaces it only once every byte is on disk: any failed write,
// flush, sync or rename leaves the old file byte for byte as it was and nothing else behind.
// Anything else that already has the name (a pipe, a terminal, /dev/null, /dev/stdout) is
// written straight into, since replacing it would put a regular file where a device was.
//
// Writes are unbuffered, so a full disk or a file-size limit shows at the write that hits it
// and not only at a final flush.
class FileReplacement : public QIODevice {
    Q_OBJECT

public:
    explicit FileReplacement(const QString& path);
    ~FileReplacement() override; // cancels what was not committed

    // Opens for writing. Throws the Error `Cannot create file "<absolute path>". <reason>`.
    void Open();
    // Makes the written bytes the file's content. Throws the same Error when any write or the
    // replace itself failed; the old file is then untouched.
    void Commit();
    // Drops what was written; the old file stays.
    void Cancel();

    const QString& Path() const { return path_; }
    // The system's reason for the first write that failed, if any.
    const std::optional<QString>& WriteFailure() const { return writeFailure_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void Fail(const QString& reason);

    QString path_;
    std::unique_ptr<QSaveFile> replacement_; // for a regular file or a new name
    std::unique_ptr<QFile> direct_;          // for a device or a pipe
    std::optional<QString> writeFailure_;
};

// Replaces the file at path by bytes in one step (FileReplacement): either the whole new
// content is there or the old file (if any) is untouched and no partial file is left. Throws
// the Error of FileError(FileAction::Create, ...), `Cannot create file "<absolute path>".
// <system reason>`, on failure.
void SavePluginBytes(const QString& path, const QByteArray& bytes);

// Writes text to path in the code page: every character converted, CR LF kept exactly where
// the text has it, no byte-order mark, nothing added or removed. An existing file is only
// replaced once the whole new content is on disk. Throws Error on any failure (unknown code
// page, file not writable); nothing is written then.
PluginFileWriteResult WritePluginFile(const QString& path, const QString& text,
                                      const QString& codePage = PluginCodePage());

} // namespace brastel
