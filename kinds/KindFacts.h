// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the build needs to know of the rows of a table of kinds, printed by a program that the
// build compiles and runs when it is configured (brastel_kind_table, kinds/KindTable.cmake), so
// that each fact stays written once, in its row. One line per row, its fields separated by tabs:
// the name, "menu" or "-", the help file as the row names it (Captions.help, may be empty) and
// the English summary.

#include "core/FieldInfo.h"
#include "core/PluginKind.h"

#include <cstdio>
#include <string_view>

namespace brastel {

namespace kind_facts {

// A fact that would break the line or its list in CMake.
inline bool Printable(std::string_view fact)
{
    return fact.find_first_of("\t\n;") == std::string_view::npos;
}

} // namespace kind_facts

template <DescribedKind... Kinds>
int PrintKindFacts()
{
    int status = 0;
    const auto print = [&]<typename Kind>() {
        const std::string_view help = Kind::Captions.help;
        if (!kind_facts::Printable(Kind::Name) || !kind_facts::Printable(help) ||
            !kind_facts::Printable(Kind::Summary)) {
            std::fprintf(stderr,
                         "the kind %.*s has a tab, a line break or a ';' in its name, help file or summary\n",
                         int(Kind::Name.size()), Kind::Name.data());
            status = 1;
            return;
        }
        std::printf("%.*s\t%s\t%.*s\t%.*s\n", int(Kind::Name.size()), Kind::Name.data(),
                    HasMenu<Kind> ? "menu" : "-", int(help.size()), help.data(), int(Kind::Summary.size()),
                    Kind::Summary.data());
    };
    (print.template operator()<Kinds>(), ...);
    return status;
}

} // namespace brastel
