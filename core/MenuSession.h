// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A player in front of a plugin's menu, as the game runs it: keys 1–9 and 0 pick items, turn
// pages (8 Back, 9 More) and close the menu (0); a switch item flips the player's state and the
// plugin builds the menu again from page 1; while the menu is closed any key opens it again.
// The desktop preview and the web page draw what this says, texts and status line included.

#include "core/CharacterEncoding.h"
#include "core/MenuPage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brastel {

class MenuSession {
public:
    // The menu the plugin builds now for the player's state: pages laid out in the encoding,
    // the page kept where it still exists.
    void Show(MenuContent content, const CharacterEncoding& encoding);

    // A number key 0–9 as the player presses it. True when something changed: the caller then
    // shows the menu the plugin builds for State().
    bool PressKey(int key);

    int Page() const { return page_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    bool IsOpen() const { return open_; }
    const MenuState& State() const { return state_; }
    const MenuContent& Content() const { return content_; }
    // The page shown as the client shows it (UTF-8), empty while no menu is shown.
    std::string PageText() const;
    // The bytes of the page shown in the code page, 0 while no menu is shown.
    std::size_t PageBytes() const;
    // Keys of the page shown whose items the page cut hides.
    MenuKeyRange HiddenKeys() const;
    // The HUD message and the chat line as the client shows them, where the plugin shows them.
    const std::optional<std::string>& HudText() const { return hudText_; }
    const std::optional<std::string>& ChatText() const { return chatText_; }
    // The item chosen last as the client shows it, without its codes; empty when the menu was
    // closed with 0.
    const std::string& LastChoice() const { return lastChoice_; }

    // The preview's status line (Russian, lines separated by "\n"): the page, its bytes of the
    // limit in codePage (the name the user chose), the keys; hidden keys and the chat line when
    // there are any; or why nothing is shown.
    std::string Status(std::string_view codePage) const;

private:
    const MenuPageText* ShownPage() const;

    MenuContent content_;
    const CharacterEncoding* encoding_ = &Utf8Encoding();
    std::vector<MenuPageText> pages_;
    std::optional<std::string> hudText_;
    std::optional<std::string> chatText_;
    MenuState state_;
    int page_ = 0;
    bool open_ = true;
    std::string lastChoice_;
};

} // namespace brastel
