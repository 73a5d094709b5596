// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A compiled AMX Mod X plugin (.amxx), read and checked as AMX Mod X loads it. All numbers are
// little-endian:
//
//     u32 magic 0x414D5858 ("XXMA" on disk), u16 version 0x0300, u8 number of sections;
//     per section: u8 cell size, i32 compressed size, i32 image size, i32 memory size,
//     i32 file offset; at that offset the zlib stream of the section's AMX image.
//
// The AMX image starts with its header: i32 size, u16 magic 0xF1E0, u8 file version, u8 AMX
// version, i16 flags, i16 size of a table record, then i32 offsets of the code, data, heap,
// stack top and entry point, and of the tables of publics, natives, libraries, public
// variables and tags, and of the name table. A record of those tables is an i32 value and the
// i32 offset of its name (NUL-terminated) in the image.

#include <string>
#include <string_view>
#include <vector>

namespace brastel {

// One plugin, as its image for 4-byte cells says.
struct AmxxPlugin {
    int fileVersion = 0;                // of the AMX image: 8 for AMX Mod X 1.8.2 to 1.10
    std::vector<std::string> publics;   // the functions AMX Mod X calls (plugin_init, …)
    std::vector<std::string> natives;   // the functions it calls in AMX Mod X and its modules
    std::vector<std::string> libraries; // modules named by "#pragma library"
    std::vector<std::string> tags;      // tag names; "?rl_fun" and kin name required modules
};

// Reads a whole .amxx file. Throws Error of kind Compiler, with a message in the chosen language
// that says what is wrong, unless the file has the AMX Mod X magic and version, a section for
// 4-byte cells inside the file, whose zlib stream inflates to exactly its image size, and that
// image is an AMX image (magic 0xF1E0) whose tables and names lie inside it.
AmxxPlugin ReadAmxxPlugin(std::string_view bytes);

// The modules the server must load for the plugin, each once, in the order the plugin names them:
// as its include files require them ("#pragma reqlib fun", stored as the tag "?rl_fun"; "#pragma
// reqclass xstats" with "#pragma defclasslib xstats csx" as "?rc_xstats" and "?d_xstats_csx",
// where any module of the class will do and the default is named) and as "#pragma library"
// names them. AMX Mod X refuses to run a plugin whose required module is not loaded.
std::vector<std::string> RequiredModules(const AmxxPlugin& plugin);

} // namespace brastel
