// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The colours of the AMX Mod X menu colour codes as the Counter-Strike 1.6 client draws them.

#include "core/MenuColourCodes.h"

#include <QChar>
#include <QColor>

#include <optional>

namespace brastel {

inline QColor MenuColourOf(char letter)
{
    for (const MenuColourCode& code : MenuColourTable) {
        if (code.letter == letter)
            return QColor(code.red, code.green, code.blue);
    }
    return QColor();
}

inline const QColor MenuWhite = MenuColourOf('w');
inline const QColor MenuYellow = MenuColourOf('y');
inline const QColor MenuRed = MenuColourOf('r');
inline const QColor MenuGrey = MenuColourOf('d');

// The colour of the code backslash + letter; none for \R and letters that are no colour code.
inline std::optional<QColor> MenuCodeColour(QChar letter)
{
    switch (letter.unicode()) {
    case 'w': return MenuWhite;
    case 'y': return MenuYellow;
    case 'r': return MenuRed;
    case 'd': return MenuGrey;
    default: return std::nullopt;
    }
}

} // namespace brastel
