// SPDX-License-Identifier: GPL-3.0-or-later
// Run once when the build is configured: prints the man page's kind lists from the table of
// plugin kinds: a line of the kinds with a menu for the --preview synopsis, a line of those
// without one, then a line per kind with its name, a tab and its summary.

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
    brastel::ForEachPluginKind([&]<typename Kind>() {
        std::printf("%.*s\t%.*s\n", int(Kind::Name.size()), Kind::Name.data(), int(Kind::Summary.size()),
                    Kind::Summary.data());
    });
    return 0;
}
