// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/server/ServerPlugin.h"
#include "qt/remote/RemoteSession.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brastel {

// A file the plugin puts on the server, by its path from the game folder
// ("addons/amxmodx/plugins/menu.amxx").
struct UploadFile {
    QString path;
    QByteArray bytes;
};

// What one upload does on the server.
struct UploadPlan {
    QList<UploadFile> files; // written whole, in this order
    // The plugin list that gets the plugin's line ("addons/amxmodx/configs/plugins-brastel.ini"),
    // written after the files; empty: none.
    QString listPath;
    // The list's new bytes from its old ones (none when the server has no such file yet).
    std::function<QByteArray(const std::optional<QByteArray>& old)> editList;
};

// The plan for a compiled plugin: its own files (PluginFiles) and its line in Brastel's plugin
// list. Throws Error (kind Usage) for a plugin that is not compiled: the list would name a
// file that is not there.
UploadPlan UploadPlanFor(const ServerPlugin& plugin);

// What an upload did, by path from the game folder.
struct UploadReport {
    QStringList added;     // there was no such file before
    QStringList replaced;  // the previous file is kept beside it as NAME.bak
    QStringList unchanged; // already as planned (the list that holds the line), not written
};

// Says what happens at each step, on the thread that runs the upload.
struct UploadObserver {
    std::function<void(const QString& step)> stepStarted;
    std::function<void(qint64 sent, qint64 total)> progress; // bytes of every file together
    std::function<void()> loggedIn;                          // the server accepted the login
};

// The names beside a file while it is replaced.
QString TemporaryName(const QString& name); // "menu.amxx.brastel-new"
QString BackupName(const QString& name);    // "menu.amxx.bak"

// Puts the plan on the server under gameFolder, which must hold addons/amxmodx, so that no file
// is ever half there: every file goes up under its temporary name first; only when all are up
// is each one swapped in, the old file renamed to NAME.bak (an older NAME.bak is removed) and
// the new one renamed over it; the plugin list comes last. A failure or a cancel while files go
// up removes what went up and changes nothing; a failure while swapping puts the file at hand
// back and stops. The RemoteError's message then says which files are new (with their .bak)
// and which are as they were, and names any temporary file that could not be removed.
UploadReport UploadToServer(RemoteSession& session, const RemotePath& gameFolder, const UploadPlan& plan,
                            const UploadObserver& observer);

// What the admin reads after a successful upload: which files are new, which replaced, and
// that the plugin starts with the next map.
QString UploadSummary(const QString& serverName, const UploadReport& report);

// The folders below the login folder that hold addons/amxmodx (game folders), looked for a
// few levels deep with a bounded number of listings; the login folder itself as ".".
// Failures of the login or of the server's identity are thrown; a name that cannot be listed
// is passed over.
QStringList FindGameFolders(RemoteSession& session);

} // namespace brastel
