// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The server package as a .zip file (libzip): the files of the plan (core/server/ServerPlugin.h)
// under their paths from the game folder, so that unpacking it into cstrike/ puts each in place.

#include "core/server/ServerPlugin.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace brastel {

// The bytes of a zip archive that holds files, in their order, each compressed (deflate) with
// the permissions of a plain file (rw-r--r--) and the time of now. Throws Error (kind File,
// `Cannot create file "<path>". <libzip's reason>`) when libzip fails.
QByteArray ZipServerFiles(const std::vector<ServerFile>& files, const QString& path);

// Writes the package of the plugin (ServerPackage) to path in one step: the old file, if any,
// stays byte for byte as it was until the whole archive is on disk. Throws Error on failure.
void WriteServerPackage(const QString& path, const ServerPlugin& plugin);

} // namespace brastel
