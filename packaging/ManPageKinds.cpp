// SPDX-License-Identifier: GPL-3.0-or-later
// Run once when the build is configured: prints the man page's kind lists from the table of
// plugin kinds, one per line: the kinds with a menu for the --preview synopsis, then those
// without one.

#include "kinds/PluginKinds.h"

#include <cstdio>
#include <string>

int main()
{
    std::string withMenu;
    std::string withoutMenu;
    brastel::ForEachPluginKind([&]<typename Kind>() {
        std::string& list = brastel::HasMenu<Kind> ? withMenu : withoutMenu;
        list += list.empty() ? "" : " ";
        list += Kind::Name;
    });
    std::printf("%s\n%s\n", withMenu.c_str(), withoutMenu.c_str());
    return 0;
}
