// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table of plugin kinds as the page builds its forms from it: each kind's captions and
// groups, its fields as the windows show them, the code pages and the colour lists' colours.

#include <string>
#include <vector>

namespace brastel::page {

struct GroupEntry {
    std::string key;
    std::string title;
};

struct KindEntry {
    std::string name;
    std::string button;
    std::string title;
    std::string create;
    std::string save;
    bool hasMenu = false;
    std::vector<GroupEntry> groups;
    std::string help;        // its help file as the row names it ("menu/MenuHelp.md"), or ""
    std::string linkCaption; // its window's button that opens a web page, or ""
    std::string linkAddress;
};

struct FieldEntry {
    std::string path;
    std::string group;
    int row = -1;
    std::string type; // "text", "flag", "number"
    std::string label;
    std::string control; // "edit", "digits", "check", "list", "index", "same", "none"
    std::string role;    // "text", "flag", "number", "health", "colour", "command", "hud", "dhud"
    std::vector<std::string> choices;
    std::string listKey;
    std::string reveals;
    std::string clears;
    std::string defaultText;
    bool defaultFlag = false;
    int defaultNumber = 0;
    int minimum = 0;
    int maximum = 0;
    bool hint = false; // the default text is the window's hint («Выберите», «Код оружия»)
};

struct ColourEntry {
    std::string code;
    int red = 0;
    int green = 0;
    int blue = 0;
};

std::vector<KindEntry> Kinds();
// The kind's fields in record order; an unknown kind is an Error.
std::vector<FieldEntry> Fields(const std::string& kind);
// The code pages the portable core writes plugin files in, UTF-8 first.
std::vector<std::string> CodePages();
// The colour lists' entries with the colours the client draws them in.
std::vector<ColourEntry> MenuColours();

} // namespace brastel::page
