// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The in-game preview of a generator window's menu: the page drawn as the Counter-Strike 1.6
// client draws it, in a tool window beside the generator window, updated as the user types.

#include "core/MenuPage.h"
#include "core/MenuSession.h"
#include "core/PluginKind.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace brastel {

class GeneratorWindow;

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

// The preview window: keys 1–9 and 0 act as in the game (8 and 9 turn pages, a switch item
// toggles, 0 closes; then any key or a click opens the menu again), as does a click on a line.
class MenuPreview : public QWidget {
    Q_OBJECT

public:
    // The menu the plugin shows for what the generator window holds now, in a switch state.
    using ContentSource = std::function<MenuContent(const MenuState&)>;

    MenuPreview(GeneratorWindow* owner, ContentSource source);

    // Reads the window again and redraws the page.
    void Refresh();
    // A number key 0–9 as the player presses it.
    void PressKey(int key);

    int Page() const { return session_.Page(); }
    int PageCount() const { return session_.PageCount(); }
    bool IsMenuOpen() const { return session_.IsOpen(); }
    const MenuState& State() const { return session_.State(); }
    // The text of the page shown (UTF-8), empty while no menu is shown.
    std::string PageText() const { return session_.PageText(); }
    MenuScreen* Screen() const { return screen_; }

    // Puts the window beside its generator window inside the screen's available area
    // (PlaceBeside).
    void PlaceBesideOwner();
    // Makes room for the preview as it opens: the generator window moves aside and the game
    // screen is drawn smaller where the screen is too narrow for both (PlacePreview).
    void PlaceOnOpening();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GeneratorWindow* owner_;
    ContentSource source_;
    MenuScreen* screen_;
    QLabel* status_;
    MenuSession session_;
};

// Where a window of a size (frame included) goes beside its owner's frame: on the right where
// it fits inside the available area, else on the left, else over the owner against the edge of
// the screen on the owner's freer side. Always inside the available area, top-left first when
// the window is larger than the area. The top is the owner's, moved up or down to fit.
QPoint PlaceBeside(const QRect& owner, const QSize& size, const QRect& available, int gap);

// Adds the "Предпросмотр" button and its preview window to a generator window.
void AttachMenuPreview(GeneratorWindow* window, QHBoxLayout* strip, MenuPreview::ContentSource source);

// Gives every colour list among the window's bound controls its swatches.
void AddColourSwatchesTo(GeneratorWindow* window);

// Gives the window's colour lists their swatches and, for a kind whose plugin shows a menu
// (HasMenu), the preview. Called once from the window's AddFeatures.
template <typename Kind, typename Window>
void AddMenuFeatures(Window& window, QHBoxLayout* strip)
{
    AddColourSwatchesTo(&window);
    if constexpr (HasMenu<Kind>) {
        AttachMenuPreview(&window, strip, [&window](const MenuState& state) {
            return Kind::Menu(window.ReadSettings(), state);
        });
    }
}

} // namespace brastel
