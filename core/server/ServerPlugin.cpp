// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/server/ServerPlugin.h"

#include "core/CharacterEncoding.h"
#include "core/server/PackageReadme.h"
#include "core/server/PluginList.h"

#include <array>

namespace brastel {

namespace {

// The Latin spelling of a Cyrillic letter in small letters: Russian, and the few letters of
// Ukrainian and Belarusian beside it; nothing for any other character. The hard and soft signs
// are spelt as nothing.
std::optional<std::string_view> LatinOfCyrillic(char32_t letter)
{
    // а to я, U+0430 to U+044F.
    static constexpr std::array<std::string_view, 32> Russian = {"a",  "b",  "v",  "g",  "d",    "e", "zh",
                                                                 "z",  "i",  "y",  "k",  "l",    "m", "n",
                                                                 "o",  "p",  "r",  "s",  "t",    "u", "f",
                                                                 "kh", "ts", "ch", "sh", "shch", "",  "y",
                                                                 "",   "e",  "yu", "ya"};
    // The capitals А to Я lie exactly 0x20 below their small letters, so one table serves both:
    // U+0416 becomes U+0436, index 6, "zh". The letters outside that block are listed in the
    // switch in both cases instead.
    const char32_t c = letter >= 0x410 && letter <= 0x42F ? letter + 0x20 : letter; // А to Я
    if (c >= 0x430 && c <= 0x44F)
        return Russian[c - 0x430];
    switch (c) {
    case 0x451: // ё
    case 0x401:
        return "e";
    case 0x456: // і
    case 0x406:
        return "i";
    case 0x457: // ї
    case 0x407:
        return "yi";
    case 0x454: // є
    case 0x404:
        return "ye";
    case 0x491: // ґ
    case 0x490:
        return "g";
    case 0x45E: // ў
    case 0x40E:
        return "u";
    default:
        return std::nullopt;
    }
}

// U+0400 to U+042F holds the capitals beside А to Я too, such as U+0401 and U+0406; U+0490 lies
// outside that run and is tested alone.
bool IsCapital(char32_t letter)
{
    return (letter >= 0x400 && letter <= 0x42F) || letter == 0x490;
}

bool IsAsciiAlphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// CON, PRN, AUX, NUL, COM0-9 and LPT0-9 in any case: names that Windows gives to devices, with
// any extension.
bool IsWindowsDeviceName(std::string_view name)
{
    std::string upper;
    for (const char c : name)
        upper += AsciiUpper(c);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL")
        return true;
    // The size test keeps longer names such as "COM10" or "COMET" ordinary. The whole name is
    // compared, so it must come without its extension.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '0' &&
           upper[3] <= '9';
}

} // namespace

// Builds the name in one pass over the characters, then trims and cuts it. The test for device
// names comes last because only the finished name counts.
std::string ServerPluginName(std::string_view pluginName, std::string_view fallback)
{
    std::string name;
    const auto addSeparator = [&] {
        // Nothing is added at the start or after another "_", so "  My  menu" becomes "My_menu".
        if (!name.empty() && name.back() != '_')
            name += '_';
    };
    ForEachCharacter(pluginName, [&](char32_t c, std::size_t, std::size_t) {
        // The range test must come before the cast: U+0141 cut down to a char would be 0x41 and
        // pass for "A".
        if (c < 0x80 && (IsAsciiAlphanumeric(char(c)) || c == '-')) {
            // A "-" is dropped until the name has its first letter or digit: "-bot" gives "bot".
            if (!name.empty() || IsAsciiAlphanumeric(char(c)))
                name += char(c);
        } else if (const std::optional<std::string_view> latin = LatinOfCyrillic(c)) {
            // A hard or soft sign adds neither letter nor separator, so the word stays whole;
            // returning here also keeps front() off an empty view.
            if (latin->empty())
                return;
            // Only the first Latin letter takes the capital: "Щ" becomes "Shch", not "SHCH".
            name += IsCapital(c) ? AsciiUpper(latin->front()) : latin->front();
            name += latin->substr(1);
        } else {
            addSeparator(); // "_" too, so that runs of "_" become one
        }
    });
    const auto trimEnd = [&] {
        while (!name.empty() && (name.back() == '_' || name.back() == '-'))
            name.pop_back();
    };
    trimEnd();
    // The name is pure ASCII by now, so a cut at any byte splits no character. The cut can leave a
    // "_" or "-" at the end, hence the second trim.
    if (name.size() > ServerPluginNameLimit) {
        name.resize(ServerPluginNameLimit);
        trimEnd();
    }
    // The fallback goes out as it is, without the length limit or the device test.
    if (name.empty())
        return std::string(fallback);
    // Device names have at most four characters, so the suffix cannot push the name past the
    // limit: "con" becomes "con_plugin".
    if (IsWindowsDeviceName(name))
        name += "_plugin";
    return name;
}

std::string PluginSourcePath(std::string_view name)
{
    return std::string(ScriptingFolder) + "/" + std::string(name) + ".sma";
}

std::string PluginBinaryPath(std::string_view name)
{
    return std::string(PluginsFolder) + "/" + std::string(name) + ".amxx";
}

std::string PluginListEntry(std::string_view name)
{
    return std::string(name) + ".amxx";
}

std::vector<ServerFile> PluginFiles(const ServerPlugin& plugin)
{
    std::vector<ServerFile> files;
    if (plugin.compiled)
        files.push_back({PluginBinaryPath(plugin.name), *plugin.compiled});
    files.push_back({PluginSourcePath(plugin.name), plugin.source});
    return files;
}

std::vector<ServerFile> ServerPackage(const ServerPlugin& plugin)
{
    // Passing nullopt makes MergePluginList write a fresh list, the header and this plugin's
    // entry, whatever list a server may already have.
    std::vector<ServerFile> files{
        {std::string(PackageReadmePath), PackageReadme(plugin)},
        {std::string(PluginListPath), MergePluginList(std::nullopt, PluginListEntry(plugin.name))},
    };
    // The loop keeps the returned vector alive to its end, so each file's strings can be moved out
    // instead of copied.
    for (ServerFile& file : PluginFiles(plugin))
        files.push_back(std::move(file));
    return files;
}

} // namespace brastel
