// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/files/ProgramSettings.h"

namespace brastel {

// Opens the user's INI settings under fixed names, whatever names QCoreApplication has been given.
QSettings ProgramSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brastel"),
                     QStringLiteral("Brastel"));
}

} // namespace brastel
