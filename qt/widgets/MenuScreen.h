// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The game screen of the in-game preview: the menu page, the HUD message and a chat line drawn
// as the Counter-Strike 1.6 client draws them.

#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <optional>

namespace brastel {

// One run of text of a menu line in one colour; `right` for text after \R.
struct MenuTextRun {
    QString text;
    QColor colour;
    bool right = false;

    bool operator==(const MenuTextRun&) const = default;
};

struct MenuTextLine {
    QList<MenuTextRun> runs;
    int key = -1; // the number key the line shows ("1." … "9.", "0."), -1 for none

    bool operator==(const MenuTextLine&) const = default;
};

// Splits a page's text into lines and coloured runs as the client reads it (ReadMenuColours).
QList<MenuTextLine> ParseMenuText(const QString& page);

// The game screen (4:3) with the menu page, the HUD message and a chat line.
class MenuScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int ScreenWidth = 640;
    static constexpr int ScreenHeight = 480;

    explicit MenuScreen(QWidget* parent = nullptr);

    // An empty page shows no menu.
    void ShowPage(const QString& page, const std::optional<QString>& hudMessage,
                  const std::optional<QString>& chatMessage);
    // The number key of the menu line at a point of the screen, -1 for none.
    int KeyAt(const QPoint& point) const;

    // Draws the whole screen this much smaller (1: ScreenWidth x ScreenHeight); the widget
    // takes the scaled size. The screen is laid out at full size either way.
    void SetScale(qreal scale);
    qreal Scale() const { return scale_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintBackdrop(QPainter& painter) const;
    // The text laid out once in the font and kept while it is on the screen.
    const QStaticText& Laid(const QString& text, const QFont& font) const;
    void LayOutMenu();
    void PaintMenu(QPainter& painter, const QRect& area) const;

    QPixmap backdrop_;
    mutable QHash<QString, QStaticText> laidTexts_; // the menu's runs (menu font) and messages
    QList<MenuTextLine> lines_;
    QList<QRect> lineRects_; // where each line is drawn
    std::optional<QString> hudMessage_;
    std::optional<QString> chatMessage_;
    qreal scale_ = 1;
};

} // namespace brastel
