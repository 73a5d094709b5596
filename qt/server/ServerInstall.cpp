// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/server/ServerInstall.h"

#include "core/Messages.h"
#include "core/server/PluginList.h"
#include "qt/files/FileError.h"
#include "qt/files/PluginFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace brastel {

namespace {

// Puts a compiled plugin's files and its line in the plugin list into an AMX Mod X folder on this
// computer, then words the result for the admin. InstallPlugin works in two phases. The first
// finds the folder, merges the list, compares each file with the one in place and writes the new
// bytes and the backups beside their targets. The second commits these one after the other, the
// list last. An Error in the first phase discards the pending files and the folders just made; one
// in the second stops there and reports what was installed and what was left. InstallReport reads
// only the returned result and the plugin's name.
QString Tr(std::string_view english)
{
    return QString::fromStdString(TranslatedMessage("ServerInstall", english));
}

// For message text only: the paths kept in the result stay with '/', which the suffix test in
// InstallReport relies on.
QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// One of the three is enough, so a folder that has "plugins" but no "configs/plugins.ini" still
// passes.
bool LooksLikeAmxModX(const QString& folder)
{
    return QFileInfo(folder + QStringLiteral("/dlls")).isDir() ||
           QFileInfo(folder + QStringLiteral("/plugins")).isDir() ||
           QFileInfo(folder + QStringLiteral("/configs/plugins.ini")).isFile();
}

// On Windows the path goes over as wide characters, because a narrow string would be read in the
// system's code page and could lose letters; elsewhere it takes the same byte encoding that QFile
// uses for names.
std::filesystem::path FileSystemPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// The old content of a file, or nothing when there is no file of that name.
std::optional<QByteArray> OldContent(const QString& path)
{
    // A missing file gives nullopt while an empty one gives empty bytes: the caller backs up the
    // second and treats the first as newly added.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FileAction::Open, path, file.errorString());
    QByteArray bytes = file.readAll();
    // readAll has no failure result of its own and may return just a part of the file; without
    // this test that part would be taken for the whole old content and end up as the backup.
    if (file.error() != QFileDevice::NoError)
        throw FileError(FileAction::Read, path, file.errorString());
    return bytes;
}

// A file's new bytes written beside it and, when it replaces one, the old bytes beside it as
// "<name>.bak"; nothing is in place until Commit.
class PendingFile {
public:
    PendingFile(InstalledFile file, const QByteArray& bytes, const std::optional<QByteArray>& old)
        : file_(std::move(file))
    {
        // An old file, even an empty one, makes this a replacement. For "menu.amxx" the backup is
        // "menu.amxx.bak", and it is written before the new bytes, so a backup that cannot be
        // written fails the install while nothing has moved.
        if (old) {
            file_.change = InstalledFile::Change::Replaced;
            file_.backup = file_.path + QStringLiteral(".bak");
            backup_ = Written(file_.backup, *old);
        }
        replacement_ = Written(file_.path, bytes);
    }

    void Commit()
    {
        // The backup goes into place first: if the second commit throws, the old bytes already
        // exist under the .bak name.
        if (backup_)
            backup_->Commit();
        replacement_->Commit();
    }

    const InstalledFile& File() const { return file_; }

private:
    static std::unique_ptr<FileReplacement> Written(const QString& path, const QByteArray& bytes)
    {
        auto file = std::make_unique<FileReplacement>(path);
        file->Open();
        if (file->write(bytes) != bytes.size())
            file->Commit(); // throws with the write's failure
        return file;
    }

    InstalledFile file_;
    std::unique_ptr<FileReplacement> backup_;
    std::unique_ptr<FileReplacement> replacement_;
};

// The folders that an install creates, removed again when it changes nothing after all.
class CreatedFolders {
public:
    // Runs newest first, so a folder made inside another goes before its parent. rmdir removes
    // only empty folders, so the pending files in them have to be gone by then.
    ~CreatedFolders()
    {
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
            QDir().rmdir(*folder);
    }

    // Creates one level only, so the parent must exist. A folder that is already there is not
    // recorded and is therefore never removed by the destructor.
    void Ensure(const QString& folder)
    {
        if (QFileInfo(folder).isDir())
            return;
        std::error_code error;
        std::filesystem::create_directory(FileSystemPath(folder), error);
        if (error)
            throw FileError(FileAction::Create, folder, QString::fromLocal8Bit(error.message()));
        folders_.push_back(folder);
    }

    // Forgets the list, which leaves the destructor nothing to remove.
    void Keep() { folders_.clear(); }

private:
    QStringList folders_;
};

// The file's path from the AMX Mod X folder ("plugins/menu.amxx"), as the messages name it.
QString InFolder(const InstallResult& result, const QString& path)
{
    return Native(QDir(result.amxModXFolder).relativeFilePath(path));
}

QString FileList(const InstallResult& result, const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(InFolder(result, path));
    return names.isEmpty() ? Tr("none") : names.join(QStringLiteral(", "));
}

} // namespace

QString FindAmxModXFolder(const QString& chosen)
{
    const QFileInfo info(chosen);
    if (chosen.isEmpty() || !info.isDir())
        throw Error(ErrorKind::File, Tr("There is no folder \"%1\".").arg(Native(info.absoluteFilePath())));
    const QDir folder(info.absoluteFilePath());
    // The order matters: a game folder with a "dlls" folder of its own would pass the test itself,
    // so its addons/amxmodx is tried before it. For a chosen "/srv/hlds" that holds only cstrike,
    // the first two candidates fail and "/srv/hlds/cstrike/addons/amxmodx" is returned.
    for (const QString& candidate : {folder.filePath(QStringLiteral("addons/amxmodx")), folder.path(),
                                     folder.filePath(QStringLiteral("cstrike/addons/amxmodx"))}) {
        if (LooksLikeAmxModX(candidate))
            return QDir::cleanPath(candidate);
    }
    throw Error(ErrorKind::File, Tr("There is no AMX Mod X in \"%1\". Choose the server's game folder "
                                    "(cstrike, which holds addons/amxmodx) or its addons/amxmodx folder.")
                                     .arg(Native(folder.path())));
}

InstallResult InstallPlugin(const QString& chosenFolder, const ServerPlugin& plugin)
{
    if (!plugin.compiled)
        throw Error(ErrorKind::Usage, Tr("The plugin is not compiled yet: only a compiled plugin (.amxx) "
                                         "can be installed."));
    InstallResult result;
    result.amxModXFolder = FindAmxModXFolder(chosenFolder);
    const QString prefix = QString::fromUtf8(AmxModXFolder.data(), qsizetype(AmxModXFolder.size())) + '/';
    // Swaps the server prefix for the real folder: "addons/amxmodx/plugins/menu.amxx" loses its
    // first 15 characters, the slash included, and becomes the chosen AMX Mod X folder plus
    // "/plugins/menu.amxx". The server path must begin with that prefix, which is cut by length
    // and not compared.
    const auto localPath = [&](const std::string& serverPath) {
        return result.amxModXFolder + '/' + QString::fromStdString(serverPath).mid(prefix.size());
    };

    std::vector<PendingFile> pending;
    CreatedFolders folders;
    try {
        std::vector<ServerFile> files = PluginFiles(plugin);
        const QString listPath = localPath(std::string(PluginListPath));
        const std::optional<QByteArray> oldList = OldContent(listPath);
        std::optional<std::string> oldListBytes;
        if (oldList)
            oldListBytes = oldList->toStdString();
        // The list joins the same vector as the last element, so it is compared, backed up and
        // committed like the others, and no line names a plugin whose file has not been moved in
        // yet.
        files.push_back(
            {std::string(PluginListPath), MergePluginList(oldListBytes, PluginListEntry(plugin.name))});

        for (const ServerFile& file : files) {
            InstalledFile installed{localPath(file.path), InstalledFile::Change::Added, {}};
            const QByteArray bytes = QByteArray::fromStdString(file.bytes);
            const std::optional<QByteArray> old = OldContent(installed.path);
            // nullopt never equals bytes, so a missing file is always written, even when its new
            // content is empty. Equal bytes skip the write and also leave an earlier .bak alone.
            if (old == bytes) {
                installed.change = InstalledFile::Change::Unchanged;
                result.files.push_back(installed);
                continue;
            }
            folders.Ensure(QFileInfo(installed.path).path());
            pending.emplace_back(installed, bytes, old);
            // Taken from the pending file and not from installed, because its constructor is what
            // sets Replaced and the backup path.
            result.files.push_back(pending.back().File());
        }
    } catch (const Error& error) {
        // This has to happen before the throw: folders is declared after pending and so destroyed
        // before it, and its rmdir would fail on a folder that still holds a pending file.
        pending.clear(); // the files written beside their places go
        throw Error(error.Kind(), Tr("Nothing was changed on the server. %1").arg(ErrorMessage(error)));
    }
    // From here on files move into these folders, so a later failure must not try to remove them.
    folders.Keep();

    QStringList done;
    for (std::size_t index = 0; index < pending.size(); ++index) {
        try {
            pending[index].Commit();
            done.append(pending[index].File().path);
        } catch (const Error& error) {
            QStringList left;
            // Starts at index, so the file whose commit failed is listed with those left. With
            // three files and a failure at index 1, the first is reported as installed and the
            // other two as left.
            for (std::size_t rest = index; rest < pending.size(); ++rest)
                left.append(pending[rest].File().path);
            // One arg call with three texts fills the places in a single pass, so a "%2" inside
            // the error message or a file name is not taken for a placeholder.
            throw Error(error.Kind(),
                        Tr("The install stopped: %1\nInstalled before that (the old files kept as "
                           ".bak): %2.\nLeft as they were: %3.")
                            .arg(ErrorMessage(error), FileList(result, done), FileList(result, left)));
        }
    }
    return result;
}

QString InstallReport(const InstallResult& result, const ServerPlugin& plugin)
{
    const QString name = QString::fromStdString(plugin.name);
    const QString entry = QString::fromStdString(PluginListEntry(plugin.name));
    const QString listPath = QString::fromUtf8(PluginListPath.data(), qsizetype(PluginListPath.size()));
    QStringList lines{Tr("Plugin %1 installed into \"%2\":").arg(name, Native(result.amxModXFolder))};
    for (const InstalledFile& file : result.files) {
        const QString path = InFolder(result, file.path);
        const QString backup = QFileInfo(file.backup).fileName();
        // The compared ending keeps its slash, "/plugins-brastel.ini", so a file whose name merely
        // ends in the list's name is not mistaken for it.
        const bool isList = file.path.endsWith(listPath.mid(listPath.lastIndexOf('/')));
        switch (file.change) {
        case InstalledFile::Change::Added:
            lines.append(isList ? Tr("%1: created with the line %2").arg(path, entry)
                                : Tr("%1: added").arg(path));
            break;
        case InstalledFile::Change::Replaced:
            lines.append(isList
                             ? Tr("%1: the line %2 added, the old list kept as %3").arg(path, entry, backup)
                             : Tr("%1: replaced, the old file kept as %2").arg(path, backup));
            break;
        case InstalledFile::Change::Unchanged:
            lines.append(isList ? Tr("%1: already loads %2, unchanged").arg(path, entry)
                                : Tr("%1: unchanged, it already was this file").arg(path));
            break;
        }
    }
    lines.append(Tr("plugins.ini was not touched. The plugin starts after the next map change (or a restart "
                    "of the server)."));
    return lines.join('\n');
}

} // namespace brastel
