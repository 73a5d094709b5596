// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The colours of the AMX Mod X menu colour codes as the Counter-Strike 1.6 client draws them.

#include <QChar>
#include <QColor>

#include <optional>

namespace brastel {

inline const QColor MenuWhite(255, 255, 255);   // \w
inline const QColor MenuYellow(255, 210, 64);   // \y
inline const QColor MenuRed(210, 24, 0);        // \r
inline const QColor MenuGrey(100, 100, 100);    // \d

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
