// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MenuSession.h"

#include "core/MenuColourCodes.h"

#include <algorithm>
#include <utility>

namespace brastel {

void MenuSession::Show(MenuContent content, const CharacterEncoding& encoding)
{
    content_ = std::move(content);
    pages_ = BuildMenuPages(content_, encoding);
    page_ = std::clamp(page_, 0, std::max(PageCount() - 1, 0));
}

std::string MenuSession::PageText() const
{
    if (!open_ || pages_.empty())
        return {};
    return pages_[static_cast<std::size_t>(page_)];
}

bool MenuSession::PressKey(int key)
{
    if (!open_) {
        open_ = true;
        page_ = 0;
        lastChoice_.clear();
        return true;
    }
    const MenuKeyAction action = MenuKey(content_, page_, key);
    switch (action.kind) {
    case MenuKeyAction::Kind::None:
        return false;
    case MenuKeyAction::Kind::Item: {
        const MenuItem& item = content_.items[static_cast<std::size_t>(action.item)];
        lastChoice_ = WithoutMenuCodes(item.name);
        if (item.isSwitch) {
            // The plugin flips the player's state and builds the menu again, from page 1.
            bool& on = state_.switchOn[static_cast<std::size_t>(item.row)];
            on = !on;
            page_ = 0;
        } else {
            open_ = false;
        }
        return true;
    }
    case MenuKeyAction::Kind::Back:
        --page_;
        return true;
    case MenuKeyAction::Kind::More:
        ++page_;
        return true;
    case MenuKeyAction::Kind::Exit:
        open_ = false;
        lastChoice_.clear();
        return true;
    }
    return false;
}

} // namespace brastel
