// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table of plugin kinds, in the order of the main window's buttons: PluginKinds, a
// PluginKindList of every row. A kind is one folder (settings, field list, emitter, check, row,
// window) that declares its rows with brastel_kind_folder, and the folder's name in the table's
// list in kinds/CMakeLists.txt; the build generates the table's header from them
// (brastel_kind_table, kinds/KindTable.cmake). A program is built with one table: the product's,
// brastel_kinds, or the tests' own, brastel_kinds_with_test_kind, which adds the tests' kind.
#include "kinds/PluginKindTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace brastel {

// Calls visit.template operator()<Kind>() for every kind, in table order:
//     ForEachPluginKind([&]<typename Kind>() { ... });
template <typename Visitor>
void ForEachPluginKind(Visitor&& visit)
{
    PluginKinds::ForEach(visit);
}

// Calls visit for the kind named name; false when no kind has that name.
template <typename Visitor>
bool VisitPluginKind(std::string_view name, Visitor&& visit)
{
    bool found = false;
    ForEachPluginKind([&]<typename Kind>() {
        if (!found && Kind::Name == name) {
            found = true;
            visit.template operator()<Kind>();
        }
    });
    return found;
}

// The kinds' names in table order.
inline std::vector<std::string_view> PluginKindNames()
{
    std::vector<std::string_view> names;
    ForEachPluginKind([&]<typename Kind>() { names.push_back(Kind::Name); });
    return names;
}

} // namespace brastel
