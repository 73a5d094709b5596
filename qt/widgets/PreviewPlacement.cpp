// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/PreviewPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>
#include <QWidget>

#include <algorithm>

namespace brastel {

namespace {

// Where a span of a length that starts at `at` starts once moved inside [start, end); at the
// start when it is longer than that.
int Inside(int at, int length, int start, int end)
{
    // The order matters: the start wins when both limits cannot hold. In [0, 1000) a length of 300
    // at 900 moves to 700, while a length of 1200 gives -200 and then 0.
    return std::max(start, std::min(at, end - length));
}

} // namespace

int TopInside(int top, int height, const QRect& available)
{
    // QRect::bottom() is the last row inside, so the exclusive end is top plus height.
    return Inside(top, height, available.top(), available.top() + available.height());
}

QPoint PlaceBeside(const QRect& owner, const QSize& size, const QRect& available, int gap)
{
    // Tries the right side, then the left, and overlaps the owner only when neither has room.
    const int top = TopInside(owner.top(), size.height(), available);
    const int rightX = owner.right() + 1 + gap;
    if (rightX >= available.left() && rightX + size.width() <= available.right() + 1)
        return {rightX, top};
    const int leftX = owner.left() - gap - size.width();
    if (leftX >= available.left() && leftX + size.width() <= available.right() + 1)
        return {leftX, top};
    const int roomRight = available.right() - owner.right();
    const int roomLeft = owner.left() - available.left();
    // Against the edge with more room, the right one on a tie. The max below keeps the left edge
    // visible when the window is wider than the area.
    const int againstEdge = roomRight >= roomLeft ? available.right() + 1 - size.width() : available.left();
    return {std::max(againstEdge, available.left()), top};
}

std::optional<PlacementArea> PlacementAreaOf(const QWidget& owner)
{
    const QScreen* screen = owner.screen() ? owner.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    // The owner's frame minus its contents gives the size of the title bar and borders, used to
    // estimate the preview's frame before it is shown.
    return PlacementArea{screen->availableGeometry(), owner.frameGeometry().size() - owner.size()};
}

void MoveBesideOwner(QWidget& window, const QWidget& owner, const PlacementArea& area, const QSize& contents)
{
    // A visible window has a real frame to measure; a hidden one is estimated from its contents.
    const QSize frame = window.isVisible() ? window.frameGeometry().size() : contents + area.decoration;
    window.move(PlaceBeside(owner.frameGeometry(), frame, area.available, ToolWindowGap));
}

PreviewPlacement PlacePreview(const QRect& available, const QRect& window, const QSize& preview,
                              const QSize& screen, int gap)
{
    const int areaRight = available.left() + available.width(); // just past the area
    const QPoint windowAt(Inside(window.left(), window.width(), available.left(), areaRight),
                          TopInside(window.top(), window.height(), available));
    // The part that does not shrink with the screen, such as the status line and the frame.
    const QSize fixed = preview - screen;
    const auto scaledSize = [&](qreal scale) {
        return fixed + QSize(qRound(screen.width() * scale), qRound(screen.height() * scale));
    };
    const auto previewTop = [&](int height) { return TopInside(windowAt.y(), height, available); };

    // The whole width beside the window, and the whole height, in whole pixels of the screen.
    const int screenWidth = std::min(screen.width(),
                                     available.width() - window.width() - gap - fixed.width());
    const int screenHeight = std::min(screen.height(), available.height() - fixed.height());
    // The tighter direction decides, and the scale never exceeds 1. With an area 1400 wide, a
    // window of 912, a gap of 8 and no fixed width, 480 of 640 pixels remain, which gives 0.75 if
    // the height allows it.
    const qreal scale = std::min(qreal(screenWidth) / screen.width(), qreal(screenHeight) / screen.height());

    const int roomRight = areaRight - (windowAt.x() + window.width());
    const int roomLeft = windowAt.x() - available.left();
    // Below the minimum the two overlap: the window stays and the preview goes to the edge with
    // more room.
    if (scale < MinimumPreviewScale) {
        const QSize smallest = scaledSize(MinimumPreviewScale);
        const int left = roomRight >= roomLeft ? std::max(available.left(), areaRight - smallest.width())
                                               : available.left();
        return {windowAt, {left, previewTop(smallest.height())}, MinimumPreviewScale};
    }

    const QSize size = scaledSize(scale);
    const int top = previewTop(size.height());
    const int right = windowAt.x() + window.width() + gap;
    // A side that already has room leaves the window where it is.
    if (right + size.width() <= areaRight)
        return {windowAt, {right, top}, scale};
    if (windowAt.x() - gap - size.width() >= available.left())
        return {windowAt, {windowAt.x() - gap - size.width(), top}, scale};
    if (roomRight >= roomLeft) {
        // The scale was chosen so that window, gap and preview fit the width together, so pushing
        // the preview to the edge leaves room for the window. In the example above, a window at
        // 200 moves to 1400 - 480 - 8 - 912 = 0 and the preview starts at 920.
        const int windowLeft = areaRight - size.width() - gap - window.width();
        return {{windowLeft, windowAt.y()}, {windowLeft + window.width() + gap, top}, scale};
    }
    // The mirror case: the preview takes the left edge and the window follows after the gap.
    const int windowLeft = available.left() + size.width() + gap;
    return {{windowLeft, windowAt.y()}, {available.left(), top}, scale};
}

} // namespace brastel
