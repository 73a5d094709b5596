// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace brastel {

// The smallest scale the preview's game screen is drawn at. Its menu text, 15 pixels high at
// full size, is then some 11 pixels high: the size of the windows' own text, still readable.
inline constexpr qreal MinimumPreviewScale = 0.75;

// Where a generator window and its preview go as the preview opens, and the scale its game
// screen is drawn at (1: full size).
struct PreviewPlacement {
    QPoint window;  // the top-left corner of the window's frame
    QPoint preview; // the top-left corner of the preview's frame
    qreal scale = 1;

    bool operator==(const PreviewPlacement&) const = default;
};

// Puts the window and its preview side by side inside the available area. `window` is the
// window's frame where it stands, `preview` the preview's frame at full size and `screen` the
// part of it that scales (the game screen; the frame and the status line keep their size).
//
// The window is first brought wholly inside the area. The preview is drawn as large as the area
// lets it beside the window, at most at full size; it goes on the window's right where it fits
// there, else on its left, else the window moves aside towards the edge it is nearer to, just
// as far as needed. Where the area is too narrow for both even at MinimumPreviewScale, the
// preview is drawn at that scale over the window, against the edge of the window's freer side.
// The preview's top is the window's, moved up or down to fit.
PreviewPlacement PlacePreview(const QRect& available, const QRect& window, const QSize& preview,
                              const QSize& screen, int gap);

} // namespace brastel
