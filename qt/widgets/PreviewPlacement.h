// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a generator window's tool windows (the preview, the help) go on the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace brastel {

// Between a tool window and its generator window.
inline constexpr int ToolWindowGap = 6;

// Where a frame of a height whose top would be at top goes inside the available area: moved up
// as far as it must, never above the area's top.
int TopInside(int top, int height, const QRect& available);

// Where a window of a size (frame included) goes beside its owner's frame: on the right where
// it fits inside the available area, else on the left, else over the owner against the edge of
// the screen on the owner's freer side. Always inside the available area, top-left first when
// the window is larger than the area. The top is the owner's, moved up or down to fit.
QPoint PlaceBeside(const QRect& owner, const QSize& size, const QRect& available, int gap);

// What a tool window of an owner is placed in: the available area of the owner's screen, and the
// frame that the window system draws around the owner. Before its first show a tool window is
// not framed yet: its frame is taken to be as wide as the owner's.
struct PlacementArea {
    QRect available;
    QSize decoration; // the frame's size less the contents'
};

// The area of the owner's screen, else of the primary one; none without a screen.
std::optional<PlacementArea> PlacementAreaOf(const QWidget& owner);

// Moves a tool window beside its owner (PlaceBeside, ToolWindowGap). Until the window has been
// shown its frame is taken to be contents plus the area's decoration.
void MoveBesideOwner(QWidget& window, const QWidget& owner, const PlacementArea& area, const QSize& contents);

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
