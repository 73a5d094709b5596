// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MenuSession.h"

#include "core/GameText.h"
#include "core/MenuColourCodes.h"
#include "core/Messages.h"

#include <algorithm>
#include <utility>

namespace brastel {

namespace {

// Keeps one player's place in a menu: the pages laid out from the content, the page number,
// whether the menu is open and which switches are on. Show lays out a menu, PressKey moves the
// state on, and the remaining methods read the result. PressKey changes the switches and the page
// number but never rebuilds the pages, so after it returns true the caller must build the content
// for State() and call Show again. The page's text, byte count and hidden keys are all read
// through ShownPage, so they describe the same page.
constexpr MessageContext Tr("MenuSession");

// An absent text stays nullopt, so a message the plugin does not show remains distinct from one
// that is shown but empty.
std::optional<std::string> ShownIfAny(const std::optional<std::string>& text,
                                      const CharacterEncoding& encoding)
{
    return text ? std::optional<std::string>(ShownGameText(*text, encoding)) : std::nullopt;
}

} // namespace

// The content is moved into the member first, and the layout and both messages are then read from
// the member, because the parameter is left moved-from. The open flag, the switches and the last
// choice are not touched.
void MenuSession::Show(MenuContent content, const CharacterEncoding& encoding)
{
    content_ = std::move(content);
    // Only the address is kept, and PressKey converts item names with it later. The caller's
    // encoding object must therefore outlive this menu's use here.
    encoding_ = &encoding;
    pages_ = LayOutMenuPages(content_, encoding);
    hudText_ = ShownIfAny(content_.hudMessage, encoding);
    chatText_ = ShownIfAny(content_.chatMessage, encoding);
    // The new menu may have fewer pages than the last one: with page_ 2 and two pages left, the
    // result is 1. With no pages PageCount() - 1 is -1, and the inner max raises it to 0, since
    // std::clamp needs an upper bound not below the lower one.
    page_ = std::clamp(page_, 0, std::max(PageCount() - 1, 0));
}

// Gives the page in view, or null while the menu is closed or has no pages. The pointer leads into
// pages_, so it holds only until the next Show replaces them.
const MenuPageText* MenuSession::ShownPage() const
{
    if (!open_ || pages_.empty())
        return nullptr;
    // The index relies on the clamp in Show and on MenuKey offering Back and More only where such
    // a page exists.
    return &pages_[static_cast<std::size_t>(page_)];
}

std::string MenuSession::PageText() const
{
    const MenuPageText* page = ShownPage();
    return page ? page->text : std::string();
}

// Counts the bytes in the menu's code page, not those of the UTF-8 text: a Russian letter is one
// byte in windows-1251 and two in UTF-8.
std::size_t MenuSession::PageBytes() const
{
    const MenuPageText* page = ShownPage();
    return page ? page->bytes.size() : 0;
}

// The empty range stands both for a page with nothing hidden and for no page in view.
MenuKeyRange MenuSession::HiddenKeys() const
{
    const MenuPageText* page = ShownPage();
    return page ? page->hiddenKeys : MenuKeyRange{};
}

// Applies one key to the state. False means that nothing changed and the caller has nothing to
// redraw.
bool MenuSession::PressKey(int key)
{
    // In a closed menu the key only reopens it and is not looked up as an item, so 1 does not also
    // choose the first item. The menu starts from its first page, while the player's switches keep
    // their values.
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
        // The index is -1 for every other kind of action, so content_.items may be indexed only in
        // this case.
        const MenuItem& item = content_.items[static_cast<std::size_t>(action.item)];
        // The name is first turned into what the client shows, and the menu codes are taken out of
        // that result. This happens for switches too, though Status names the choice only once the
        // menu is closed.
        lastChoice_ = WithoutMenuCodes(ShownGameText(item.name, *encoding_));
        if (item.isSwitch) {
            // The plugin flips the player's state and builds the menu again, from page 1.
            bool& on = state_.switchOn[static_cast<std::size_t>(item.row)];
            // This flips the stored state through the reference, while content_ and pages_ still
            // show the old value until the next Show. The row must lie within 0 to 8, the bounds
            // of switchOn.
            on = !on;
            page_ = 0;
        } else {
            open_ = false;
        }
        return true;
    }
    case MenuKeyAction::Kind::Back:
        // There is no bounds check here: whether an earlier page exists was settled by MenuKey.
        --page_;
        return true;
    case MenuKeyAction::Kind::More:
        ++page_;
        return true;
    case MenuKeyAction::Kind::Exit:
        open_ = false;
        // An empty last choice is how Status tells a menu closed with the exit key from one closed
        // by choosing an item.
        lastChoice_.clear();
        return true;
    }
    // Every enumerator returns inside the switch, so this is reached only by a kind outside the
    // enumeration.
    return false;
}

std::string MenuSession::Status(std::string_view codePage) const
{
    // This comes before the check for a closed menu, because offering to open a menu that has no
    // pages would mislead the user.
    if (PageCount() == 0)
        return Tr("The menu has no items: the game does not show it.");
    if (!open_) {
        if (lastChoice_.empty())
            return Tr("The menu is closed. Any key or a click opens it again.");
        return FormatMessage(Tr("Item «%1» chosen, the menu is closed. Any key or a click opens it again."),
                             {lastChoice_});
    }
    // page_ counts from 0 and the text from 1: page_ 0 of two pages with 300 bytes gives "Page 1
    // of 2 · 300 of 511 bytes". The arguments must stay in the order of %1 to %5, which the
    // translation relies on too.
    std::string status =
        FormatMessage(Tr("Page %1 of %2 · %3 of %4 bytes (%5) · keys 1–9 and 0 or a click on a line"),
                      {std::to_string(page_ + 1), std::to_string(PageCount()), std::to_string(PageBytes()),
                       std::to_string(MenuPageBytes), codePage});
    // Here the menu is open and has pages, so the range belongs to the page named in the line
    // above. Each extra note brings its own line break in front, which leaves no blank line when
    // there is none.
    if (const MenuKeyRange hidden = HiddenKeys(); !hidden.IsEmpty())
        status += '\n' + FormatMessage(Tr("The end of the page is cut off: %1."), {HiddenKeysNote(hidden)});
    if (content_.chatMessage)
        status += '\n' + Tr("Chat line: what a player without the access flag sees.");
    return status;
}

} // namespace brastel
