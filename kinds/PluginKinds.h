// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FieldInfo.h"
#include "menu/MenuPlugin.h"
#include "modes/DeathRunPlugin.h"
#include "modes/JailBreakPlugin.h"
#include "vip/VipMenuPlugin.h"
#ifdef BRASTEL_WITH_TEST_KIND
#include "tests/testkind/GreetingPlugin.h" // built only with the tests
#endif

#include <string>
#include <string_view>
#include <vector>

namespace brastel {

template <DescribedKind... Kinds>
struct PluginKindList {
    template <typename Visitor>
    static void ForEach(Visitor&& visit)
    {
        (visit.template operator()<Kinds>(), ...);
    }
};

// The table of plugin kinds, in the order of the main window's buttons. A new kind is one
// folder (settings, field list, emitter, check, window) and one row here; the compiler holds
// each row to PluginKind (core/PluginKind.h) with its fields described (DescribedKind,
// core/FieldInfo.h).
using PluginKinds =
    PluginKindList<MenuPluginKind, VipMenuPluginKind, DeathRunPluginKind, JailBreakPluginKind
#ifdef BRASTEL_WITH_TEST_KIND
                   ,
                   GreetingPluginKind // tests/testkind, in the targets that link brastel_kinds_with_test_kind
#endif
                   >;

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
