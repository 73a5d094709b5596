// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindowArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace brastel {

namespace {

const QColor DarkBlue(10, 36, 106);
const QColor LightBlue(110, 166, 240);

// The end points are in pixels of the pixmap, so the gradient spans it exactly once.
QPixmap Bar(QSize size, QPointF from, QPointF to)
{
    QPixmap pixmap(size);
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0.0, DarkBlue);
    gradient.setColorAt(1.0, LightBlue);
    QPainter painter(&pixmap);
    painter.fillRect(pixmap.rect(), gradient);
    return pixmap;
}

} // namespace

QPixmap HorizontalBar(QSize size)
{
    return Bar(size, {0, 0}, {static_cast<qreal>(size.width()), 0});
}

QPixmap VerticalBar(QSize size)
{
    return Bar(size, {0, 0}, {0, static_cast<qreal>(size.height())});
}

QPixmap CloseCross(QSize size, const QColor& color)
{
    QPixmap pixmap(size);
    // A new pixmap has undefined content; this gives the area around the button a defined,
    // see-through state.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // A square button in the middle with a white cross on it.
    const qreal side = qMin(size.width(), size.height()) * 0.55;
    // A 40 by 30 picture gives a side of 16.5 and a top left corner at (11.75, 6.75).
    const QRectF button(QPointF((size.width() - side) / 2, (size.height() - side) / 2), QSizeF(side, side));
    painter.setPen(QPen(color.darker(140), 1));
    painter.setBrush(color);
    painter.drawRoundedRect(button, 3, 3);

    // On a button with side 100 the strokes run from 28 to 72 and are 14 wide. The round caps add
    // 7 at each end, so the cross stays inside the button.
    const qreal inset = side * 0.28;
    painter.setPen(QPen(Qt::white, side * 0.14, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(button.topLeft() + QPointF(inset, inset), button.bottomRight() - QPointF(inset, inset));
    painter.drawLine(button.topRight() + QPointF(-inset, inset),
                     button.bottomLeft() + QPointF(inset, -inset));
    return pixmap;
}

} // namespace brastel
