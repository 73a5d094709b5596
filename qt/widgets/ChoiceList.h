// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <span>
#include <string_view>

class QComboBox;

namespace brastel {

// What an ability or weapon list shows while nothing is chosen.
inline const QString ChoiceListPrompt = QStringLiteral("Выберите");

// Fills an editable list with its entries and leaves nothing chosen, showing the prompt. Its
// drop-down is wide enough for every entry.
//
// From then on the list's chosen entry always agrees with the text it shows: once that text
// is no longer the chosen entry's text (the user typed or pasted over it), nothing is chosen,
// and the typed text stays exactly as typed, cursor and selection included. A text that is
// exactly one entry's text chooses that entry; case and partial matches never do.
void InitChoiceList(QComboBox* list, std::span<const std::string_view> entries);

} // namespace brastel
