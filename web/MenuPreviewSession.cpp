// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/MenuPreviewSession.h"

#include <algorithm>

namespace brastel {

namespace {

// Plays a menu for a preview. Refresh asks the source for the content of the current switch state
// and splits it into pages, and PageText reads the current one. PressKey looks the key up in the
// content of the last Refresh and changes the page, the open flag or a switch, but builds nothing,
// so a Refresh has to follow it.
std::string WithoutCodes(const std::string& text)
{
    std::string visible;
    for (const MenuScreenLine& line : MenuScreenLines(text)) {
        for (const MenuScreenRun& run : line.runs)
            visible += run.text;
    }
    return visible;
}

} // namespace

void MenuPreviewSession::Refresh(const ContentSource& source, const CharacterEncoding& encoding)
{
    content_ = source(state_);
    pages_ = BuildMenuPages(content_, encoding);
    // The new content may have fewer pages: index 2 with two pages left becomes 1. With no pages
    // the upper bound is held at 0, as std::clamp needs bounds in order.
    page_ = std::clamp(page_, 0, std::max(PageCount() - 1, 0));
}

std::string MenuPreviewSession::PageText() const
{
    if (!open_ || pages_.empty())
        return {};
    return pages_[static_cast<std::size_t>(page_)];
}

void MenuPreviewSession::PressKey(int key)
{
    if (!open_) {
        open_ = true;
        page_ = 0;
        lastChoice_.clear();
        return;
    }
    const MenuKeyAction action = MenuKey(content_, page_, key);
    switch (action.kind) {
    case MenuKeyAction::Kind::None:
        return;
    case MenuKeyAction::Kind::Item: {
        const MenuItem& item = content_.items[static_cast<std::size_t>(action.item)];
        lastChoice_ = WithoutCodes(item.name);
        if (item.isSwitch) {
            // The plugin flips the player's state and builds the menu again, from page 1.
            bool& on = state_.switchOn[static_cast<std::size_t>(item.row)];
            on = !on;
            page_ = 0;
        } else {
            open_ = false;
        }
        return;
    }
    case MenuKeyAction::Kind::Back:
        --page_;
        return;
    case MenuKeyAction::Kind::More:
        ++page_;
        return;
    case MenuKeyAction::Kind::Exit:
        open_ = false;
        lastChoice_.clear();
        return;
    }
}

} // namespace brastel
