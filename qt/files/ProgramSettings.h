// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

namespace brastel {

// The program's own settings between runs, in the user's INI file "Brastel/Brastel.ini": the
// code page the windows save in, the servers plugins are uploaded to and the server identities
// the admin trusts. Never a password: those live in the system's keyring.
QSettings ProgramSettings();

} // namespace brastel
