// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The package's note for the admin (README.txt) and what it tells from the plugin itself: the
// modules the plugin needs and the access flags its access tests ask for, as users.ini letters.

#include "core/server/ServerPlugin.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brastel {

// The modules of AMX Mod X whose include files the source names ("#include <fun>", "#include
// fun", "#include \"fun\""), once each, in the order of first mention. An include file of a
// module asks the server for that module whenever a plugin includes it.
std::vector<std::string> SourceModules(std::string_view source);

// The flag of every access test in the source ("get_user_flags(id) & FLAG", the flag up to the
// bracket that closes the test's own), once each, in the order of first mention, as written but
// for brackets around the whole flag.
std::vector<std::string> AccessFlagsOfSource(std::string_view source);

// The access flag letters of users.ini that a flag stands for, as AMX Mod X reads them
// (read_flags: "a" is 1 << 0, "t" (ADMIN_LEVEL_H) 1 << 19, "z" (ADMIN_USER) 1 << 25); the flag
// read as a Pawn constant expression with the admin flag constants. Nothing for a flag that is
// no constant, is 0, or has a bit beyond "z".
std::optional<std::string> AccessFlagLetters(std::string_view flag);

// README.txt: UTF-8 with a byte-order mark (so that Windows' Notepad of every version reads the
// Russian) and CR LF line breaks. Says what the package holds, to unpack it into cstrike/, to
// compile the plugin first when the package has no .amxx, to change the map, which modules the
// plugin needs, and for each access test the users.ini line that lets a player in.
std::string PackageReadme(const ServerPlugin& plugin);

} // namespace brastel
