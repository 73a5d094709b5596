// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The in-game menu as the page shows it: the game screen of the preview, turned by number
// keys, and the menu's pages as brastel-gen --preview builds them.

#include "core/MenuPage.h"
#include "core/MenuSession.h"

#include <string>
#include <vector>

namespace brastel::page {

// A line of a menu page for the page's game screen.
struct ScreenRun {
    std::string text;
    std::string colour; // its colour code
    bool right = false;
};

struct ScreenLine {
    std::vector<ScreenRun> runs;
    int key = -1;
};

// What the preview shows: the page as the game draws it, and what the status line says.
struct PreviewEntry {
    bool open = true;
    int page = 0;
    int pageCount = 0;
    std::string pageText;
    int pageBytes = 0;
    int pageLimit = static_cast<int>(MenuPageBytes);
    std::vector<ScreenLine> lines;
    bool hasHud = false;
    std::string hud;
    bool hasChat = false;
    std::string chat;
    std::string lastChoice;
    std::string status; // the status line below the game screen
};

struct MenuEntry {
    std::vector<std::string> pages;
    bool hasHud = false;
    std::string hud;
    bool hasChat = false;
    std::string chat;
};

// The switch state of a bit mask: bit n, the switch of row n is on.
MenuState SwitchState(int switchMask);

// The menu's pages and messages for content, in the code page.
MenuEntry MenuPages(const MenuContent& content, const std::string& codePage);

// The preview's game screen: a menu session that keeps its page and switch states between
// the fields' changes.
class PagePreview {
public:
    // The switch states the content is made for.
    const MenuState& State() const { return session_.State(); }
    // Shows content (made for State()) in the code page.
    PreviewEntry Show(const MenuContent& content, const std::string& codePage);
    // A number key pressed in the game (0 to 9); another key is refused. Show follows.
    void PressKey(int key);

private:
    MenuSession session_;
};

} // namespace brastel::page
