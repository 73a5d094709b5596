// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A player in front of a plugin's menu, as the game runs it: keys 1–9 and 0 pick items, turn
// pages (8 Back, 9 More) and close the menu (0); a switch item flips the player's state and the
// plugin builds the menu again from page 1; while the menu is closed any key opens it again.
// The desktop preview and the web page draw what this says.

#include "core/CharacterEncoding.h"
#include "core/MenuPage.h"

#include <string>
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
    // The text of the page shown (UTF-8), empty while no menu is shown.
    std::string PageText() const;
    // The item chosen last, without its codes; empty when the menu was closed with 0.
    const std::string& LastChoice() const { return lastChoice_; }

private:
    MenuContent content_;
    std::vector<std::string> pages_;
    MenuState state_;
    int page_ = 0;
    bool open_ = true;
    std::string lastChoice_;
};

} // namespace brastel
