// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/widgets/SettingsControls.h"

class QComboBox;

namespace brastel {

// The square swatch beside a colour code in a colour list's drop-down.
inline constexpr int ColourSwatchSize = 12;

// Gives every entry of a colour list (a drop-down whose entries are all menu colour codes such
// as "\w") its colour as the entry's decoration (Qt::DecorationRole, a QColor), drawn as a
// framed swatch in the drop-down. The entries' texts stay as they are.
void AddColourSwatches(QComboBox* list);

// The same for every colour list among the bound controls.
void AddColourSwatches(const ControlMap& controls);

} // namespace brastel
