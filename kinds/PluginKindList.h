// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FieldInfo.h"

namespace brastel {

// A list of plugin kinds: the rows of a table of kinds (kinds/PluginKinds.h). The compiler holds
// each row to PluginKind (core/PluginKind.h) with its fields described (DescribedKind,
// core/FieldInfo.h).
template <DescribedKind... Kinds>
struct PluginKindList {
    template <typename Visitor>
    static void ForEach(Visitor&& visit)
    {
        (visit.template operator()<Kinds>(), ...);
    }
};

} // namespace brastel
