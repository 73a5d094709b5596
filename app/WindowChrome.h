// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace brastel {

// The frame of the borderless main window, drawn by the program: blue bars on its four edges,
// the title over the top bar and the close cross at the top right. Pressing the top bar or the
// title moves the window; the pointer over the cross shows it highlighted; a double-click on the
// cross on show closes the window. The events go to the window's handlers, which call back the
// actions here.
class WindowChrome : public QObject {
public:
    // The frame's pictures and title on the window.
    struct Parts {
        QWidget* window;
        QLabel* topBar;
        QLabel* bottomBar;
        QLabel* leftBar;
        QLabel* rightBar;
        QLabel* title;
        QLabel* cross;
        QLabel* highlightedCross; // in the cross's place, hidden until the pointer is over it
    };

    // The window's handlers of the frame's events, each run under RunHandler.
    struct Handlers {
        std::function<void(QPoint)> topBarPressed; // with the pointer's place on the screen
        std::function<void(QPoint)> titlePressed;
        std::function<void()> crossEntered;
        std::function<void()> crossLeft;
        std::function<void()> crossDoubleClicked;
        std::function<void()> highlightedCrossDoubleClicked;
    };

    WindowChrome(const Parts& parts, Handlers handlers);

    // The window system moves the window as if its title bar were dragged; where it cannot, the
    // window follows the pointer until the button is released.
    void StartMove(QPoint globalPosition);
    // Shows the highlighted cross in place of the normal one, or the normal one again.
    void HighlightCross(bool highlighted);
    // Makes the window taller by height: the bottom bar moves down and the side bars grow with
    // it, and the window's centre stays where it was.
    void Grow(int height);
    void CentreInWorkArea();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawPictures();
    bool FollowDrag(QObject* watched, QEvent* event);

    Parts parts_;
    Handlers handlers_;
    std::optional<QPoint> dragOffset_; // set while the window follows the pointer
};

} // namespace brastel
