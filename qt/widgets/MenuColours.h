// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The menu colour codes' colours (core/MenuColourCodes.h) as Qt colours.

#include "core/MenuColourCodes.h"

#include <QChar>
#include <QColor>

#include <optional>

namespace brastel {

inline QColor ToQColor(MenuColour colour)
{
    const Rgb rgb = MenuColourRgb(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

inline const QColor MenuWhite = ToQColor(MenuColour::White);   // \w
inline const QColor MenuYellow = ToQColor(MenuColour::Yellow); // \y
inline const QColor MenuRed = ToQColor(MenuColour::Red);       // \r
inline const QColor MenuGrey = ToQColor(MenuColour::Grey);     // \d

// The colour of the code backslash + letter; none for \R and letters that are no colour code.
inline std::optional<QColor> MenuCodeColour(QChar letter)
{
    if (const std::optional<MenuColour> colour = MenuCodeColour(char32_t(letter.unicode())))
        return ToQColor(*colour);
    return std::nullopt;
}

} // namespace brastel
