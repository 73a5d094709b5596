// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The in-game preview of a generator window's menu: the game screen (MenuScreen) in a tool
// window beside the generator window, updated as the user types.

#include "core/MenuPage.h"
#include "core/MenuSession.h"
#include "core/PluginKind.h"
#include "qt/widgets/MenuScreen.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace brastel {

class GeneratorWindow;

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
    // (MoveBesideOwner).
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
