// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brastel {

// Makes the desktop program speak Russian: Qt's own texts (file dialogs, the replace question,
// standard buttons) from Qt's Russian translations, the portable core's messages from its
// catalogue (core/Messages.h), and the messages of the Qt layers (files, update check) from the
// Russian translation built into the program (translations/brastel_ru.ts). Installed once
// on the running application; brastel-gen never installs them. Returns false when Qt's own
// Russian translations are not installed on the system (the program's are always there).
bool InstallRussianTranslations();

} // namespace brastel
