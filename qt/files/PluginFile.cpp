// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/files/PluginFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace brastel {

namespace {

// A name that something other than a regular file or a folder already has: a pipe, a device,
// a socket, or a link to one of them (/dev/stdout).
bool IsSpecialFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

// Forces the written bytes to the disk, where a delayed failure (a full disk on a network or
// copy-on-write file system) shows; QSaveFile::commit syncs too but does not say whether it worked.
std::optional<QString> SyncFailure(QSaveFile& file)
{
#ifdef Q_OS_UNIX
    const int descriptor = file.handle();
    while (::fsync(descriptor) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EINVAL || errno == EROFS) // the file system cannot sync: nothing to wait for
            return std::nullopt;
        return QString::fromLocal8Bit(std::strerror(errno));
    }
#else
    Q_UNUSED(file);
#endif
    return std::nullopt;
}

// Why path cannot be opened for writing: on a file system mounted read-only, that, and not Qt's
// "Existing file ... is not writable", which blames the file's own protection.
QString OpenFailure(const QString& path, const QString& reason)
{
#ifdef Q_OS_UNIX
    const QFileInfo info(path);
    const QByteArray place = QFile::encodeName(info.exists() ? info.absoluteFilePath() : info.absolutePath());
    if (::access(place.constData(), W_OK) != 0 && errno == EROFS)
        return ReadOnlyFileSystemReason();
#endif
    return reason;
}

} // namespace

FileReplacement::FileReplacement(const QString& path) : path_(path) {}

FileReplacement::~FileReplacement()
{
    Cancel();
}

void FileReplacement::Fail(const QString& reason)
{
    Cancel();
    throw FileError(FileAction::Create, path_, reason);
}

void FileReplacement::Open()
{
    writeFailure_.reset();
    if (IsSpecialFile(path_)) {
        direct_ = std::make_unique<QFile>(path_);
        if (!direct_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            Fail(OpenFailure(path_, direct_->errorString()));
    } else {
        replacement_ = std::make_unique<QSaveFile>(path_);
        if (!replacement_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            Fail(OpenFailure(path_, replacement_->errorString()));
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 FileReplacement::readData(char*, qint64)
{
    return -1;
}

qint64 FileReplacement::writeData(const char* data, qint64 size)
{
    if (writeFailure_)
        return -1;
    QFileDevice* target = replacement_ ? static_cast<QFileDevice*>(replacement_.get()) : direct_.get();
    if (!target)
        return -1;
    if (target->write(data, size) != size) {
        writeFailure_ = target->errorString();
        setErrorString(*writeFailure_);
        return -1;
    }
    return size;
}

void FileReplacement::Commit()
{
    if (writeFailure_)
        Fail(*writeFailure_);
    if (direct_) {
        if (!direct_->flush())
            Fail(direct_->errorString());
        direct_->close();
        if (direct_->error() != QFileDevice::NoError)
            Fail(direct_->errorString());
        direct_.reset();
    } else if (replacement_) {
        // Unbuffered, but flushed anyway: commit would not report a failing flush.
        if (!replacement_->flush())
            Fail(replacement_->errorString());
        if (const std::optional<QString> failure = SyncFailure(*replacement_))
            Fail(*failure);
        if (!replacement_->commit())
            Fail(replacement_->errorString());
        replacement_.reset();
    }
    QIODevice::close();
}

void FileReplacement::Cancel()
{
    if (replacement_)
        replacement_->cancelWriting();
    replacement_.reset();
    direct_.reset();
    if (isOpen())
        QIODevice::close();
}

void SavePluginBytes(const QString& path, const QByteArray& bytes)
{
    FileReplacement file(path);
    file.Open();
    file.write(bytes);
    file.Commit(); // names the write's failure, if there was one
}

PluginFileWriteResult WritePluginFile(const QString& path, const QString& text, const QString& codePage)
{
    const EncodedPluginText encoded = EncodeInCodePage(text, codePage);
    SavePluginBytes(path, encoded.bytes);
    return {encoded.replacedCharacters, codePage, qint64(encoded.bytes.size())};
}

} // namespace brastel
