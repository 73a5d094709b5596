// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateSettings.h"

#include <QtGlobal>

#ifndef BRASTEL_UPDATE_SERVER_DEFAULT
#define BRASTEL_UPDATE_SERVER_DEFAULT ""
#endif

namespace brastel {

QString UpdateServer()
{
    constexpr const char* variable = "BRASTEL_UPDATE_SERVER";
    // Being set is tested apart from the value; judged by its text alone, an empty variable would
    // look unset and the built-in address would apply.
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable).trimmed();
    return QString::fromUtf8(BRASTEL_UPDATE_SERVER_DEFAULT).trimmed();
}

} // namespace brastel
