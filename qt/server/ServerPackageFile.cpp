// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/server/ServerPackageFile.h"

#include "qt/files/FileError.h"
#include "qt/files/PluginFile.h"

#include <ctime>
#include <memory>
#include <zip.h>

namespace brastel {

namespace {

// A regular file, rw-r--r--, as Unix keeps it in a zip entry's external attributes.
constexpr zip_uint32_t PlainFileAttributes = 0100644u << 16;

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourceHandle = std::unique_ptr<zip_source_t, SourceFree>;

struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveDiscard>;

[[noreturn]] void Fail(const QString& path, const char* reason)
{
    throw FileError(FileAction::Create, path, QString::fromUtf8(reason));
}

[[noreturn]] void Fail(const QString& path, zip_error_t& error)
{
    const QString reason = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    throw FileError(FileAction::Create, path, reason);
}

// The bytes that an in-memory source holds once its archive is closed.
QByteArray SourceBytes(zip_source_t* source, const QString& path)
{
    if (zip_source_open(source) < 0)
        Fail(path, zip_error_strerror(zip_source_error(source)));
    QByteArray bytes;
    zip_int64_t size = -1;
    if (zip_source_seek(source, 0, SEEK_END) == 0)
        size = zip_source_tell(source);
    if (size >= 0 && zip_source_seek(source, 0, SEEK_SET) == 0) {
        bytes.resize(qsizetype(size));
        if (zip_source_read(source, bytes.data(), zip_uint64_t(size)) != size)
            size = -1;
    }
    if (size < 0) {
        const QString reason = QString::fromUtf8(zip_error_strerror(zip_source_error(source)));
        zip_source_close(source);
        throw FileError(FileAction::Create, path, reason);
    }
    zip_source_close(source);
    return bytes;
}

} // namespace

QByteArray ZipServerFiles(const std::vector<ServerFile>& files, const QString& path)
{
    zip_error_t error;
    zip_error_init(&error);
    // The archive is written into this buffer; it is kept (zip_source_keep) past the archive's
    // close so that its bytes can be read.
    const SourceHandle buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        Fail(path, error);
    ArchiveHandle archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive)
        Fail(path, error);
    zip_source_keep(buffer.get());
    zip_error_fini(&error);

    const std::time_t now = std::time(nullptr);
    for (const ServerFile& file : files) {
        // The file's bytes are only read at zip_close, while files still holds them.
        zip_source_t* content = zip_source_buffer(archive.get(), file.bytes.data(), file.bytes.size(), 0);
        if (!content)
            Fail(path, zip_strerror(archive.get()));
        const zip_int64_t index = zip_file_add(archive.get(), file.path.c_str(), content, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(content); // still ours when the entry was not added
            Fail(path, zip_strerror(archive.get()));
        }
        const auto entry = zip_uint64_t(index);
        if (zip_set_file_compression(archive.get(), entry, ZIP_CM_DEFLATE, 9) < 0 ||
            zip_file_set_external_attributes(archive.get(), entry, 0, ZIP_OPSYS_UNIX, PlainFileAttributes) <
                0 ||
            zip_file_set_mtime(archive.get(), entry, now, 0) < 0)
            Fail(path, zip_strerror(archive.get()));
    }
    if (zip_close(archive.get()) < 0)
        Fail(path, zip_strerror(archive.get())); // the handle discards it
    archive.release();                           // closed and freed by zip_close
    return SourceBytes(buffer.get(), path);
}

void WriteServerPackage(const QString& path, const ServerPlugin& plugin)
{
    SavePluginBytes(path, ZipServerFiles(ServerPackage(plugin), path));
}

} // namespace brastel
