// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a plugin puts on a game server, decided once for every way it gets there (the package,
// the install into a server folder, the upload): the plugin's file name on the server, the files
// and their paths from the game folder (cstrike/), and the line that makes AMX Mod X load it.
// Plain standard C++: the desktop program, brastel-gen and the page take the same list.

#include "core/FieldPath.h"
#include "core/PluginKind.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brastel {

// AMX Mod X's folder inside the game folder, and its folders that a plugin uses.
inline constexpr std::string_view AmxModXFolder = "addons/amxmodx";
inline constexpr std::string_view PluginsFolder = "addons/amxmodx/plugins";
inline constexpr std::string_view ScriptingFolder = "addons/amxmodx/scripting";
inline constexpr std::string_view ConfigsFolder = "addons/amxmodx/configs";

// The list of the plugins that Brastel puts on a server. AMX Mod X reads configs/plugins.ini and
// then every configs/plugins-*.ini at each map start, so the admin's own plugins.ini is never
// touched.
inline constexpr std::string_view PluginListPath = "addons/amxmodx/configs/plugins-brastel.ini";

// The package's note for the admin, at the root of the zip.
inline constexpr std::string_view PackageReadmePath = "README.txt";

// The longest plugin file name, before ".amxx": well within the 255 bytes of file systems and the
// 256-byte name buffer of AMX Mod X's plugin list reader, and still readable in `amxx plugins`.
inline constexpr std::size_t ServerPluginNameLimit = 64;

// One file that a plugin puts on a server: its path from the game folder, "/" between folders,
// and its bytes.
struct ServerFile {
    std::string path;
    std::string bytes;

    bool operator==(const ServerFile&) const = default;
};

// A plugin on its way to a server.
struct ServerPlugin {
    std::string name;                    // ServerPluginName: a file name, never a path
    std::string source;                  // the .sma as it is saved, in its code page
    std::optional<std::string> compiled; // the .amxx, once the plugin is compiled
    // The modules the compiled plugin asks for (fun, cstrike...); without them, the modules of the
    // include files that the source names (SourceModules).
    std::optional<std::vector<std::string>> modules;

    bool operator==(const ServerPlugin&) const = default;
};

// The plugin's file name on the server from the name the admin gave it, safe on Windows and Linux
// and in AMX Mod X's plugin lists: ASCII letters, digits, "_" and "-", starting with a letter or
// a digit (the list reader skips any other line), Russian letters spelt in Latin ones, any other
// character or run of them one "_", at most ServerPluginNameLimit bytes; a name that Windows
// keeps for a device (CON, NUL, COM1...) gets "_plugin" after it. fallback (already safe) when
// nothing is left.
std::string ServerPluginName(std::string_view pluginName, std::string_view fallback);

// The name of a kind's plugin: from its "pluginName" field, else the kind's name.
template <PluginKind Kind>
std::string ServerPluginName(const typename Kind::Settings& settings);

// "addons/amxmodx/scripting/NAME.sma", "addons/amxmodx/plugins/NAME.amxx".
std::string PluginSourcePath(std::string_view name);
std::string PluginBinaryPath(std::string_view name);

// The plugin's line in a plugin list: "NAME.amxx".
std::string PluginListEntry(std::string_view name);

// The plugin's own files, which replace files of the same name on the server: the .amxx when
// compiled, then the .sma.
std::vector<ServerFile> PluginFiles(const ServerPlugin& plugin);

// Everything the package holds, in its order: README.txt, the plugin list with the plugin's line
// alone, and the plugin's own files. Unpacked into the game folder it adds these files and
// replaces no other.
std::vector<ServerFile> ServerPackage(const ServerPlugin& plugin);

// ---- implementation ------------------------------------------------------------------------

template <PluginKind Kind>
std::string ServerPluginName(const typename Kind::Settings& settings)
{
    std::string pluginName;
    ForEachField(settings, [&](const std::string& path, const auto& field, auto...) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::string>) {
            if (path == "pluginName")
                pluginName = field;
        }
    });
    return ServerPluginName(pluginName, Kind::Name);
}

} // namespace brastel
