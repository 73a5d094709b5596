// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every part of the page's state does with a call that the page should never make (an
// unknown kind, field, code page or key): it fails with the core's Error, which the module
// hands to the page as a JavaScript Error.

#include "core/Error.h"
#include "kinds/PluginKinds.h"

#include <string>

namespace brastel::page {

// A call the page should never make.
[[noreturn]] inline void RefuseCall(const std::string& message)
{
    throw Error(ErrorKind::Usage, message);
}

// Calls visit.template operator()<Kind>() for the kind named name; an unknown name fails.
template <typename Visitor>
void WithKind(const std::string& name, Visitor&& visit)
{
    if (!VisitPluginKind(name, visit))
        RefuseCall("unknown kind \"" + name + "\"");
}

} // namespace brastel::page
