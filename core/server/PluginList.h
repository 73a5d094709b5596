// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// AMX Mod X's plugin lists (configs/plugins.ini, configs/plugins-*.ini) as AMX Mod X reads them,
// and the merge of the plugin's line into Brastel's own list (configs/plugins-brastel.ini).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brastel {

// AMX Mod X reads a plugin list a piece at a time into a buffer of this size: a line longer
// than 511 bytes is read as several.
inline constexpr std::size_t PluginListReadBuffer = 512;

// The first line of a plugin list that Brastel creates (a comment).
inline constexpr std::string_view PluginListHeader =
    "; Plugins installed by Brastel. AMX Mod X loads them after plugins.ini.";

// Whether AMX Mod X loads entry ("NAME.amxx") from the list: whether a line, with everything from
// its first ";" cut off, starts (after blanks) with the word entry, followed by nothing, blanks,
// or a second word such as "debug". A word that does not start with an ASCII letter or digit
// makes AMX Mod X skip its line, so a line "; NAME.amxx" or one behind a byte-order mark loads
// nothing.
bool PluginListLoads(std::string_view list, std::string_view entry);

// The plugin list after adding entry: the old bytes as they are when the list loads entry
// already (with "debug" or a comment after it, too); else the old bytes, a line break if the
// last line has none, and entry on a line of its own, with the line breaks the list already uses
// (CR LF or LF). A list that is missing (nullopt) becomes PluginListHeader and entry.
std::string MergePluginList(const std::optional<std::string>& old, std::string_view entry);

} // namespace brastel
