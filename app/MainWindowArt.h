// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

namespace brastel {

// The main window's pictures, drawn by the program: blue gradient bars that frame the window
// and the close cross in its normal (orange) and highlighted (deep red) colours.
QPixmap HorizontalBar(QSize size);
QPixmap VerticalBar(QSize size);
QPixmap CloseCross(QSize size, const QColor& color);

inline const QColor NormalCrossColour(255, 140, 0);
inline const QColor HighlightedCrossColour(200, 20, 20);

} // namespace brastel
