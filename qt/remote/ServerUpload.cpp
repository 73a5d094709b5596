// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/remote/ServerUpload.h"

#include "core/Messages.h"
#include "core/server/PluginList.h"

#include <QHash>
#include <QQueue>
#include <QSet>

#include <optional>
#include <vector>

namespace brastel {

namespace {

QString Tr(const char* text)
{
    return QString::fromStdString(TranslatedMessage("ServerUpload", text));
}

// The plugin list is a short text; a longer one is no plugin list.
constexpr qint64 ListSizeLimit = 1024 * 1024;

// FTP answers a folder it cannot enter as missing, SFTP sometimes as forbidden: for looking
// around, both mean "not a folder to use".
bool MeansNoFolder(const RemoteError& error)
{
    return error.Problem() == RemoteProblem::NoSuchFolder ||
           error.Problem() == RemoteProblem::PermissionDenied;
}

// A file of the plan on its way to the server.
struct Item {
    QString path; // from the game folder, for messages
    RemotePath target;
    QByteArray bytes;
    bool exists = false;       // the server has the file now
    bool backupExists = false; // and a NAME.bak beside it
    bool sent = false;         // its temporary file is on its way up, maybe in part
    bool uploaded = false;     // its temporary file is up
    bool swapped = false;      // the new file is in place
    bool stuck = false;        // neither is: the old file is NAME.bak, the new one the temporary

    RemotePath Temporary() const { return target.Parent().Child(TemporaryName(target.Name())); }
    RemotePath Backup() const { return target.Parent().Child(BackupName(target.Name())); }
};

class Upload {
public:
    Upload(RemoteSession& session, const RemotePath& gameFolder, const UploadObserver& observer)
        : session_(session), game_(gameFolder), observer_(observer)
    {
    }

    UploadReport Run(const UploadPlan& plan)
    {
        Step(Tr("Connecting to %1").arg(session_.ServerName()));
        try {
            CheckGameFolder();
        } catch (const RemoteError&) {
            if (session_.LoggedIn() && observer_.loggedIn)
                observer_.loggedIn();
            throw;
        }
        if (observer_.loggedIn)
            observer_.loggedIn();
        for (const UploadFile& file : plan.files)
            Add(file.path, file.bytes);
        if (!plan.listPath.isEmpty())
            AddList(plan);
        SendAll();
        SwapAll();
        UploadReport report = report_;
        for (const Item& item : items_)
            (item.exists ? report.replaced : report.added).append(item.path);
        return report;
    }

private:
    void Step(const QString& text)
    {
        if (observer_.stepStarted)
            observer_.stepStarted(text);
    }

    void CheckGameFolder()
    {
        try {
            session_.List(game_.Child(QStringLiteral("addons/amxmodx")));
        } catch (const RemoteError& error) {
            if (error.Problem() != RemoteProblem::NoSuchFolder)
                throw;
            throw RemoteError(
                RemoteProblem::NoSuchFolder,
                Tr("%1 has no addons/amxmodx in the folder %2: choose the game folder (the one that "
                   "holds addons, usually cstrike) in the server's settings")
                    .arg(session_.ServerName(), game_.Display()));
        }
    }

    // The names in a folder, listed once; a folder that is not there yet is empty (the upload
    // creates it).
    const QSet<QString>& Names(const RemotePath& folder)
    {
        const QString key = folder.Display();
        if (auto found = names_.constFind(key); found != names_.cend())
            return *found;
        QSet<QString> names;
        try {
            const QStringList listed = session_.List(folder);
            names = QSet<QString>(listed.begin(), listed.end());
        } catch (const RemoteError& error) {
            if (error.Problem() != RemoteProblem::NoSuchFolder)
                throw;
        }
        return *names_.insert(key, names);
    }

    Item& Add(const QString& path, const QByteArray& bytes)
    {
        Item item;
        item.path = path;
        item.target = game_.Child(path);
        item.bytes = bytes;
        const QSet<QString>& names = Names(item.target.Parent());
        item.exists = names.contains(item.target.Name());
        item.backupExists = names.contains(BackupName(item.target.Name()));
        items_.push_back(item);
        return items_.back();
    }

    void AddList(const UploadPlan& plan)
    {
        const RemotePath target = game_.Child(plan.listPath);
        std::optional<QByteArray> old;
        if (Names(target.Parent()).contains(target.Name())) {
            Step(Tr("Reading %1").arg(plan.listPath));
            old = session_.Download(target, ListSizeLimit);
        }
        const QByteArray edited = plan.editList(old);
        if (edited == old) {
            report_.unchanged.append(plan.listPath);
            return;
        }
        Add(plan.listPath, edited);
    }

    // Every file up under its temporary name; on failure, none.
    void SendAll()
    {
        qint64 total = 0;
        for (const Item& item : items_)
            total += item.bytes.size();
        qint64 before = 0;
        try {
            for (Item& item : items_) {
                Step(Tr("Uploading %1").arg(item.path));
                item.sent = true;
                session_.Upload(item.Temporary(), item.bytes, [&](qint64 sent, qint64) {
                    if (observer_.progress)
                        observer_.progress(before + sent, total);
                });
                item.uploaded = true;
                before += item.bytes.size();
                if (observer_.progress)
                    observer_.progress(before, total);
            }
        } catch (const RemoteError& error) {
            throw Stopped(error);
        }
    }

    void SwapAll()
    {
        for (Item& item : items_) {
            Step(Tr("Replacing %1").arg(item.path));
            try {
                Swap(item);
            } catch (const RemoteError& error) {
                throw Stopped(error);
            }
        }
    }

    // The old file to NAME.bak, the new one into its place; if the second rename fails, the
    // first is undone, and when even that fails the item is stuck.
    void Swap(Item& item)
    {
        if (item.backupExists)
            session_.Remove(item.Backup());
        if (item.exists)
            session_.Rename(item.target, item.Backup().Name());
        try {
            session_.Rename(item.Temporary(), item.target.Name());
        } catch (const RemoteError&) {
            if (item.exists) {
                try {
                    session_.IgnoreCancel();
                    session_.Rename(item.Backup(), item.target.Name());
                } catch (const RemoteError&) {
                    item.stuck = true;
                }
            }
            throw;
        }
        item.swapped = true;
    }

    // The failure with what the server holds now: removes the temporary files that are still
    // up, then says which files are new and which are as they were.
    RemoteError Stopped(const RemoteError& error)
    {
        session_.IgnoreCancel();
        QStringList lines{QString::fromStdString(error.Message())};
        QStringList newFiles;
        QStringList oldFiles;
        QStringList leftovers;
        for (const Item& item : items_) {
            if (item.swapped) {
                newFiles.append(
                    item.exists ? Tr("%1 (the old one is %2)").arg(item.path, BackupName(item.target.Name()))
                                : item.path);
            } else if (item.stuck) {
                lines.append(Tr("%1 is missing: the old file is %2, the new one %3.")
                                 .arg(item.path, item.Backup().Display(), item.Temporary().Display()));
            } else {
                oldFiles.append(item.path);
                if (item.sent && !RemoveQuietly(item.Temporary()))
                    leftovers.append(item.Temporary().Display());
            }
        }
        if (newFiles.isEmpty() && lines.size() == 1) {
            lines.append(Tr("Nothing on the server was changed."));
        } else {
            if (!newFiles.isEmpty())
                lines.append(Tr("Already new on the server: %1.").arg(newFiles.join(QStringLiteral(", "))));
            if (!oldFiles.isEmpty())
                lines.append(Tr("As they were: %1.").arg(oldFiles.join(QStringLiteral(", "))));
        }
        if (!leftovers.isEmpty())
            lines.append(Tr("Temporary files that could not be removed: %1.")
                             .arg(leftovers.join(QStringLiteral(", "))));
        return RemoteError(error.Problem(), lines.join(QLatin1Char('\n')), error.Identity());
    }

    // False when the server did not remove the file: the caller names it.
    bool RemoveQuietly(const RemotePath& file)
    {
        try {
            session_.Remove(file);
            return true;
        } catch (const RemoteError&) {
            return false;
        }
    }

    RemoteSession& session_;
    RemotePath game_;
    const UploadObserver& observer_;
    std::vector<Item> items_;
    QHash<QString, QSet<QString>> names_;
    UploadReport report_;
};

// Folder names that hold no game folder below them: the game's own content.
bool WorthLookingInto(const QString& name)
{
    static const QSet<QString> content{QStringLiteral("addons"),  QStringLiteral("maps"),
                                       QStringLiteral("models"),  QStringLiteral("sound"),
                                       QStringLiteral("sprites"), QStringLiteral("gfx"),
                                       QStringLiteral("logs"),    QStringLiteral("overviews")};
    // Names with a dot are mostly files (server.cfg, hlds_run.sh); hidden names are not game folders.
    return !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('.')) &&
           !content.contains(name.toLower());
}

} // namespace

UploadPlan UploadPlanFor(const ServerPlugin& plugin)
{
    // The list's line without the .amxx would make AMX Mod X report a bad load at each map.
    if (!plugin.compiled) {
        throw Error(ErrorKind::Usage, Tr("The plugin is not compiled yet: only a compiled plugin (.amxx) "
                                         "can be uploaded."));
    }
    UploadPlan plan;
    for (const ServerFile& file : PluginFiles(plugin))
        plan.files.append({QString::fromStdString(file.path), QByteArray::fromStdString(file.bytes)});
    plan.listPath = QString::fromUtf8(PluginListPath);
    plan.editList = [entry = PluginListEntry(plugin.name)](const std::optional<QByteArray>& old) {
        std::optional<std::string> bytes;
        if (old)
            bytes = old->toStdString();
        return QByteArray::fromStdString(MergePluginList(bytes, entry));
    };
    return plan;
}

QString TemporaryName(const QString& name)
{
    return name + QStringLiteral(".brastel-new");
}

QString BackupName(const QString& name)
{
    return name + QStringLiteral(".bak");
}

UploadReport UploadToServer(RemoteSession& session, const RemotePath& gameFolder, const UploadPlan& plan,
                            const UploadObserver& observer)
{
    return Upload(session, gameFolder, observer).Run(plan);
}

QString UploadSummary(const QString& serverName, const UploadReport& report)
{
    QStringList lines{Tr("Uploaded to %1.").arg(serverName)};
    if (!report.added.isEmpty())
        lines.append(Tr("New: %1.").arg(report.added.join(QStringLiteral(", "))));
    if (!report.replaced.isEmpty())
        lines.append(
            Tr("Replaced (the old ones kept as .bak): %1.").arg(report.replaced.join(QStringLiteral(", "))));
    if (!report.unchanged.isEmpty())
        lines.append(
            Tr("Already had the plugin's line: %1.").arg(report.unchanged.join(QStringLiteral(", "))));
    lines.append(Tr("The plugin starts after the next map change."));
    return lines.join(QLatin1Char('\n'));
}

QStringList FindGameFolders(RemoteSession& session)
{
    constexpr int MaxListings = 40;
    constexpr int MaxDepth = 3;
    QStringList found;
    int listings = 0;
    QQueue<std::pair<RemotePath, int>> waiting;
    waiting.enqueue({RemotePath{}, 0});
    while (!waiting.isEmpty() && listings < MaxListings) {
        const auto [folder, depth] = waiting.dequeue();
        QStringList names;
        try {
            ++listings;
            names = session.List(folder);
        } catch (const RemoteError& error) {
            if (!MeansNoFolder(error))
                throw;
            continue;
        }
        if (names.contains(QStringLiteral("addons"))) {
            try {
                ++listings;
                session.List(folder.Child(QStringLiteral("addons/amxmodx")));
                found.append(folder.Display());
            } catch (const RemoteError& error) {
                if (!MeansNoFolder(error))
                    throw;
            }
        }
        if (depth == MaxDepth)
            continue;
        // cstrike first: it is the game folder by name.
        std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return (a == QLatin1String("cstrike")) > (b == QLatin1String("cstrike"));
        });
        for (const QString& name : names) {
            if (WorthLookingInto(name))
                waiting.enqueue({folder.Child(name), depth + 1});
        }
    }
    return found;
}

} // namespace brastel
