// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/PreviewPlacement.h"

#include <QtMath>

#include <algorithm>

namespace brastel {

namespace {

// Where a span of a length that starts at `at` starts once moved inside [start, end); at the
// start when it is longer than that.
int Inside(int at, int length, int start, int end)
{
    return std::max(start, std::min(at, end - length));
}

} // namespace

PreviewPlacement PlacePreview(const QRect& available, const QRect& window, const QSize& preview,
                              const QSize& screen, int gap)
{
    const int areaRight = available.left() + available.width(); // just past the area
    const int areaBottom = available.top() + available.height();
    const QPoint windowAt(Inside(window.left(), window.width(), available.left(), areaRight),
                          Inside(window.top(), window.height(), available.top(), areaBottom));
    const QSize fixed = preview - screen;
    const auto scaledSize = [&](qreal scale) {
        return fixed + QSize(qRound(screen.width() * scale), qRound(screen.height() * scale));
    };
    const auto previewTop = [&](int height) {
        return Inside(windowAt.y(), height, available.top(), areaBottom);
    };

    // The whole width beside the window, and the whole height, in whole pixels of the screen.
    const int screenWidth = std::min(screen.width(),
                                     available.width() - window.width() - gap - fixed.width());
    const int screenHeight = std::min(screen.height(), available.height() - fixed.height());
    const qreal scale = std::min(qreal(screenWidth) / screen.width(), qreal(screenHeight) / screen.height());

    const int roomRight = areaRight - (windowAt.x() + window.width());
    const int roomLeft = windowAt.x() - available.left();
    if (scale < MinimumPreviewScale) {
        const QSize smallest = scaledSize(MinimumPreviewScale);
        const int left = roomRight >= roomLeft ? std::max(available.left(), areaRight - smallest.width())
                                               : available.left();
        return {windowAt, {left, previewTop(smallest.height())}, MinimumPreviewScale};
    }

    const QSize size = scaledSize(scale);
    const int top = previewTop(size.height());
    const int right = windowAt.x() + window.width() + gap;
    if (right + size.width() <= areaRight)
        return {windowAt, {right, top}, scale};
    if (windowAt.x() - gap - size.width() >= available.left())
        return {windowAt, {windowAt.x() - gap - size.width(), top}, scale};
    if (roomRight >= roomLeft) {
        const int windowLeft = areaRight - size.width() - gap - window.width();
        return {{windowLeft, windowAt.y()}, {windowLeft + window.width() + gap, top}, scale};
    }
    const int windowLeft = available.left() + size.width() + gap;
    return {{windowLeft, windowAt.y()}, {available.left(), top}, scale};
}

} // namespace brastel
