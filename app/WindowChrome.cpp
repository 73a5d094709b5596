// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowChrome.h"

#include "app/MainWindowArt.h"
#include "qt/widgets/FailureReport.h"
#include "qt/widgets/GeneratorWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace brastel {

// The window is the QObject parent, so this object is deleted along with it.
WindowChrome::WindowChrome(const Parts& parts, Handlers handlers)
    : QObject(parts.window), parts_(parts), handlers_(std::move(handlers))
{
    QFont titleFont = ProgramFont();
    titleFont.setBold(true);
    titleFont.setPixelSize(13);
    parts_.title->setFont(titleFont);
    // Must follow setFont, since the label takes its size from the new font.
    parts_.title->adjustSize();
    QPalette titlePalette = parts_.title->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    parts_.title->setPalette(titlePalette);

    DrawPictures();
    // Only these four labels are watched; eventFilter tells them apart by pointer.
    for (QWidget* picture :
         {static_cast<QWidget*>(parts_.topBar), static_cast<QWidget*>(parts_.title),
          static_cast<QWidget*>(parts_.cross), static_cast<QWidget*>(parts_.highlightedCross)})
        picture->installEventFilter(this);
}

// Each picture is made for its label's current size, so this has to run again after a bar is
// resized, as Grow does.
void WindowChrome::DrawPictures()
{
    parts_.topBar->setPixmap(HorizontalBar(parts_.topBar->size()));
    parts_.bottomBar->setPixmap(HorizontalBar(parts_.bottomBar->size()));
    parts_.leftBar->setPixmap(VerticalBar(parts_.leftBar->size()));
    // Drawn at its own size, longer than the place it has, and cut off at the bottom.
    parts_.rightBar->setPixmap(VerticalBar(parts_.rightBar->size() + QSize(0, 40)));
    parts_.cross->setPixmap(CloseCross(parts_.cross->size(), NormalCrossColour));
    parts_.highlightedCross->setPixmap(CloseCross(parts_.highlightedCross->size(), HighlightedCrossColour));
}

void WindowChrome::CentreInWorkArea()
{
    QWidget* window = parts_.window;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Takes only the window's size, without any frame. A 400 x 300 window in a work area of 1920 x
    // 1040 at (0, 0) lands at (760, 370).
    QRect frame = window->rect();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

// The bottom bar moves down and the side bars get longer by the same amount, then the pictures are
// redrawn to the new sizes. Moving the window up by half the growth keeps its middle in place: 100
// pixels more height shifts it up by 50.
void WindowChrome::Grow(int height)
{
    QWidget* window = parts_.window;
    window->setFixedSize(window->size() + QSize(0, height));
    parts_.bottomBar->move(parts_.bottomBar->pos() + QPoint(0, height));
    parts_.leftBar->resize(parts_.leftBar->size() + QSize(0, height));
    parts_.rightBar->resize(parts_.rightBar->size() + QSize(0, height));
    DrawPictures();
    window->move(window->pos() - QPoint(0, height / 2));
}

void WindowChrome::HighlightCross(bool highlighted)
{
    // Exactly one of the two crosses is left unhidden; eventFilter relies on this state to tell
    // which one is on show.
    parts_.cross->setHidden(highlighted);
    parts_.highlightedCross->setVisible(highlighted);
}

void WindowChrome::StartMove(QPoint globalPosition)
{
    QWindow* handle = parts_.window->windowHandle();
    // If the window system takes over the move, dragOffset_ stays unset and FollowDrag does
    // nothing. Otherwise the offset from the window's corner to the pointer starts a drag by hand.
    if (handle && handle->startSystemMove())
        return;
    dragOffset_ = globalPosition - parts_.window->frameGeometry().topLeft();
}

bool WindowChrome::FollowDrag(QObject* watched, QEvent* event)
{
    if (!dragOffset_ || (watched != parts_.topBar && watched != parts_.title))
        return false;
    if (event->type() == QEvent::MouseMove) {
        // The offset was measured from the frame's corner, which is also what move() places. A
        // press at (530, 210) on a window at (500, 200) gives (30, 10); with the pointer at (600,
        // 300) the window goes to (570, 290).
        parts_.window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *dragOffset_);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // The release of any button ends the drag; later moves go through the filter as usual.
        dragOffset_.reset();
        return true;
    }
    return false;
}

bool WindowChrome::eventFilter(QObject* watched, QEvent* event)
{
    if (FollowDrag(watched, event))
        return true;

    QWidget* window = parts_.window;
    // Worked out before a handler runs, because a handler may swap the crosses. isHidden() asks
    // for the label's own hidden state, whether or not the window itself is on screen.
    const bool visibleCross = (watched == parts_.cross && !parts_.cross->isHidden()) ||
                              (watched == parts_.highlightedCross && !parts_.highlightedCross->isHidden());
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint position = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (watched == parts_.topBar)
            RunHandler(window, [this, position] { handlers_.topBarPressed(position); });
        else if (watched == parts_.title)
            RunHandler(window, [this, position] { handlers_.titlePressed(position); });
        break;
    }
    // Only the normal cross reports an enter; the highlighted one appearing under the pointer sets
    // off nothing.
    case QEvent::Enter:
        if (watched == parts_.cross && visibleCross)
            RunHandler(window, handlers_.crossEntered);
        break;
    // Hiding a cross under the pointer sends it a leave event; only leaving the cross that is on
    // show swaps the pictures back.
    case QEvent::Leave:
        if (visibleCross && watched == parts_.highlightedCross)
            RunHandler(window, handlers_.crossLeft);
        break;
    // Each cross has its own handler, and the one on show decides which runs.
    case QEvent::MouseButtonDblClick:
        if (watched == parts_.cross && visibleCross)
            RunHandler(window, handlers_.crossDoubleClicked);
        else if (watched == parts_.highlightedCross && visibleCross)
            RunHandler(window, handlers_.highlightedCrossDoubleClicked);
        break;
    default:
        break;
    }
    // The base filter returns false, so the label still gets the event after the handler has run,
    // unlike the moves and releases that FollowDrag consumes.
    return QObject::eventFilter(watched, event);
}

} // namespace brastel
