// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MenuSession.h"

#include "core/GameText.h"
#include "core/MenuColourCodes.h"
#include "core/Messages.h"

#include <algorithm>
#include <utility>

namespace brastel {

namespace {

std::optional<std::string> ShownIfAny(const std::optional<std::string>& text, const CharacterEncoding& encoding)
{
    return text ? std::optional<std::string>(ShownGameText(*text, encoding)) : std::nullopt;
}

} // namespace

void MenuSession::Show(MenuContent content, const CharacterEncoding& encoding)
{
    content_ = std::move(content);
    encoding_ = &encoding;
    pages_ = LayOutMenuPages(content_, encoding);
    hudText_ = ShownIfAny(content_.hudMessage, encoding);
    chatText_ = ShownIfAny(content_.chatMessage, encoding);
    page_ = std::clamp(page_, 0, std::max(PageCount() - 1, 0));
}

const MenuPageText* MenuSession::ShownPage() const
{
    if (!open_ || pages_.empty())
        return nullptr;
    return &pages_[static_cast<std::size_t>(page_)];
}

std::string MenuSession::PageText() const
{
    const MenuPageText* page = ShownPage();
    return page ? page->text : std::string();
}

std::size_t MenuSession::PageBytes() const
{
    const MenuPageText* page = ShownPage();
    return page ? page->bytes.size() : 0;
}

MenuKeyRange MenuSession::HiddenKeys() const
{
    const MenuPageText* page = ShownPage();
    return page ? page->hiddenKeys : MenuKeyRange{};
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
        lastChoice_ = WithoutMenuCodes(ShownGameText(item.name, *encoding_));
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

std::string MenuSession::Status(std::string_view codePage) const
{
    if (PageCount() == 0)
        return "В меню нет ни одного пункта: игра его не покажет.";
    if (!open_) {
        const std::string closed = lastChoice_.empty() ? std::string("Меню закрыто")
                                                       : "Выбран пункт «" + lastChoice_ + "», меню закрыто";
        return closed + ". Любая клавиша или щелчок откроет его снова.";
    }
    std::string status =
        FormatMessage("Страница %1 из %2 · %3 из %4 байт (%5) · клавиши 1–9 и 0 или щелчок по строке",
                      {std::to_string(page_ + 1), std::to_string(PageCount()), std::to_string(PageBytes()),
                       std::to_string(MenuPageBytes), codePage});
    if (const MenuKeyRange hidden = HiddenKeys(); !hidden.IsEmpty())
        status += "\nКонец страницы обрезан: " + HiddenKeysNote(hidden) + ".";
    if (content_.chatMessage)
        status += "\nСтрока чата: что видит игрок без флага доступа.";
    return status;
}

} // namespace brastel
