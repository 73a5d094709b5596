// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Installing a plugin into a server folder on this computer (a local or LAN test server): the
// plugin's files into AMX Mod X's folders and its line into configs/plugins-brastel.ini, each file
// replaced in one step, the old one kept as ".bak" first; plugins.ini is never touched.

#include "core/server/ServerPlugin.h"

#include <QString>

#include <vector>

namespace brastel {

// The AMX Mod X folder (addons/amxmodx) of a folder the admin chose: the game folder (cstrike)
// that holds addons/amxmodx, the addons/amxmodx folder itself, or the server's folder that holds
// cstrike. A folder is AMX Mod X's when it holds "dlls" or "plugins" or "configs/plugins.ini".
// The chosen text is only ever a path. Throws Error (kind File) with a message that says what to
// choose when the folder is none of these.
QString FindAmxModXFolder(const QString& chosen);

// What an install did to one file.
struct InstalledFile {
    enum class Change {
        Added,     // there was no such file
        Replaced,  // the old one is kept as backup
        Unchanged, // it already had these bytes (the list: it already loads the plugin)
    };
    QString path; // absolute
    Change change = Change::Added;
    QString backup; // the old file's copy, for Replaced
};

struct InstallResult {
    QString amxModXFolder;
    std::vector<InstalledFile> files; // the plugin's files (PluginFiles), then the plugin list
};

// Installs a compiled plugin into the AMX Mod X folder of the chosen folder. Every new file is
// written beside its place first; only once all are complete (and every old one copied to
// "<name>.bak") are they moved into place, one after the other, the plugin list last. Throws
// Error: before anything moved, with "nothing was changed" and the file that failed; after some
// moved, with the files installed and those left as they were. A plugin without its .amxx is
// refused (AMX Mod X would report the listed file missing at every map).
InstallResult InstallPlugin(const QString& chosenFolder, const ServerPlugin& plugin);

// What the install did, for the admin: each file and what became of it, and that the plugin
// starts after the next map change.
QString InstallReport(const InstallResult& result, const ServerPlugin& plugin);

} // namespace brastel
