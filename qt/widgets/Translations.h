// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brastel {

// Makes the desktop program speak Russian: Qt's own texts (file dialogs, the replace question,
// standard buttons) from Qt's Russian translations, every message of the program's own from
// its catalogue (core/Messages.h). Installed once on the running application; brastel-gen never
// installs them. Returns false when Qt's own Russian translations are not installed on the
// system (the program's catalogue is always there).
bool InstallRussianTranslations();

} // namespace brastel
