// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads AMX Mod X include files as the compiler reads them (its preprocessor: "#if", "#define",
// "#include", "#endinput"; joined lines and comments) and writes down what each declares: the
// table that pawn/IncludeTables.cpp holds for every version. Plain standard C++; used by the tool
// that writes that file (scripts/include-tables.sh) and by the test that holds it to the files.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brastel::pawn {

// One version's include folder.
struct IncludeFolder {
    std::string version;          // "1.10", "1.8.2": the name of its section in the table
    int versionNumber = 0;        // the compiler's (1100, 182): its own constants differ
    std::filesystem::path folder; // holds amxmodx.inc and its kin
};

// The table for the folders, read from the include files named by roots and what they include
// (names without ".inc"). A root that a folder lacks is left out of its section. Throws
// std::runtime_error when a file cannot be read.
std::string ReadIncludeTables(const std::vector<IncludeFolder>& folders,
                              const std::vector<std::string>& roots);

// The table as C++ source that defines IncludeTableText() (pawn/IncludeTables.h).
std::string IncludeTablesSource(std::string_view table);

} // namespace brastel::pawn
