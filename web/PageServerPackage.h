// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The server package for the page, in plain C++ (no emscripten): the files that brastel-gen
// --package writes for the same settings and code page, which the page packs into a zip itself.

#include "core/server/ServerPlugin.h"

#include <cstddef>
#include <string>
#include <vector>

namespace brastel::page {

struct ServerPackageEntry {
    std::string name;              // the plugin's name on the server (ServerPluginName)
    std::vector<ServerFile> files; // in the package's order (ServerPackage)
    std::size_t replaced = 0;      // characters the code page lacks, written as "?"
};

// The package of the plugin text code (UTF-8, the code area's text with CR LF line breaks) in
// the code page, for a kind's settings as the settings file's JSON holds them (the name comes
// from them). Throws the core's Error for an unknown kind or code page or bad settings.
ServerPackageEntry ServerPackageOf(const std::string& kind, const std::string& settingsJson,
                                   const std::string& code, const std::string& codePage);

} // namespace brastel::page
