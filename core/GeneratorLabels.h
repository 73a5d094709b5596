// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The captions that a generator window and a page form both show, in the chosen language, so
// that neither side types them (core/Messages.h).

#include <string>

namespace brastel {

enum class Label {
    Choose,       // what an ability or weapon list shows while nothing is chosen: «Выберите»
    CodePage,     // the code-page list: «Кодировка»
    SaveSettings, // the settings-file commands
    OpenSettings,
    Help,
    Save, // the answers of a question before work is lost: save it first, or not
    Discard,
};

std::string GeneratorLabel(Label label);

} // namespace brastel
