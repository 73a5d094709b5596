// SPDX-License-Identifier: GPL-3.0-or-later
// Writes pawn/IncludeTables.cpp from the include folders of AMX Mod X versions:
//     brastel-include-tables OUTPUT ROOTS VERSION:NUMBER:FOLDER...
// ROOTS: the include files the plugins name, separated by commas (amxmodx,cstrike,...).

#include "pawn/IncludeReader.h"

#include <exception>
#include <fstream>
#include <iostream>

// Exit codes: 2 for a wrong command line, 1 for a failure while reading or writing, 0 when done.
// The whole table source is built before the output is opened, so an exception from the reading
// leaves an existing output file as it was.
int main(int argc, char** argv)
{
    using namespace brastel::pawn;
    if (argc < 4) {
        std::cerr << "usage: brastel-include-tables OUTPUT ROOTS VERSION:NUMBER:FOLDER...\n";
        return 2;
    }
    try {
        std::vector<std::string> roots;
        std::string rootList = argv[2];
        // Cuts one name off the front each round. Without a comma, substr takes the rest and erase
        // empties the list, which ends the loop. A comma at the very end adds no empty root.
        while (!rootList.empty()) {
            const std::size_t comma = rootList.find(',');
            roots.push_back(rootList.substr(0, comma));
            rootList.erase(0, comma == std::string::npos ? rootList.size() : comma + 1);
        }
        std::vector<IncludeFolder> folders;
        for (int index = 3; index < argc; ++index) {
            const std::string argument = argv[index];
            // Only the first two colons divide the argument, so the folder may hold one itself, as
            // in "1.9:190:C:/include".
            const std::size_t first = argument.find(':');
            const std::size_t second = argument.find(':', first + 1);
            if (first == std::string::npos || second == std::string::npos) {
                std::cerr << "brastel-include-tables: expected VERSION:NUMBER:FOLDER, not " << argument
                          << "\n";
                return 2;
            }
            folders.push_back({argument.substr(0, first),
                               std::stoi(argument.substr(first + 1, second - first - 1)),
                               argument.substr(second + 1)});
        }
        const std::string source = IncludeTablesSource(ReadIncludeTables(folders, roots));
        // Binary mode keeps the line feeds as they are on Windows.
        std::ofstream output(argv[1], std::ios::binary);
        output << source;
        if (!output) {
            std::cerr << "brastel-include-tables: cannot write " << argv[1] << "\n";
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "brastel-include-tables: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
