// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The in-game menu as a player uses it, for the page's preview: keys 1–9 and 0 act as in the
// game (8 and 9 turn pages, a switch item toggles and the menu opens again on its first page,
// another item or 0 closes it; then any key opens it again).

#include "core/CharacterEncoding.h"
#include "core/MenuPage.h"
#include "web/MenuScreenText.h"

#include <functional>
#include <string>
#include <vector>

namespace brastel {

class MenuPreviewSession {
public:
    // The menu the plugin shows in a switch state.
    using ContentSource = std::function<MenuContent(const MenuState&)>;

    // Builds the pages again from source, in the encoding's byte limits.
    void Refresh(const ContentSource& source, const CharacterEncoding& encoding);
    // A number key 0–9 as the player presses it; then Refresh.
    void PressKey(int key);

    bool IsOpen() const { return open_; }
    int Page() const { return page_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    const MenuContent& Content() const { return content_; }
    const MenuState& State() const { return state_; }
    // The text of the page shown (UTF-8), empty while no menu is shown.
    std::string PageText() const;
    // The item last chosen, without its colour codes; empty when the menu was closed with 0.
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
