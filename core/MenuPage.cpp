// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MenuPage.h"

#include "core/GameText.h"
#include "core/Messages.h"

#include <algorithm>

namespace brastel {

int MenuPageCount(std::size_t itemCount)
{
    // Rounds up: at 7 items a page, 15 items make 3 pages. No items make 0 pages, not one empty
    // page.
    return static_cast<int>((itemCount + MenuItemsPerPage - 1) / MenuItemsPerPage);
}

std::vector<MenuPagePiece> MenuPagePieces(std::string_view title,
                                          const std::vector<std::string_view>& itemNames, int page)
{
    using Kind = MenuPagePiece::Kind;
    const int pages = MenuPageCount(itemNames.size());
    std::vector<MenuPagePiece> pieces;

    // The title is yellow; the "\w" on the blank line below it puts the colour back to white. The
    // page number is shown from 1, though page counts from 0.
    std::string heading = "\\y";
    heading += title;
    if (pages > 1)
        heading.append(" ").append(std::to_string(page + 1)).append("/").append(std::to_string(pages));
    pieces.push_back({Kind::Title, heading + "\n\\w\n"});

    const std::size_t first = static_cast<std::size_t>(page) * MenuItemsPerPage;
    const std::size_t last = std::min(itemNames.size(), first + MenuItemsPerPage);
    for (std::size_t index = first; index < last; ++index) {
        // The shown number restarts at 1 on each page, while index stays the item's place in the
        // whole menu: on the second page index 7 is shown as 1.
        const std::string slot = std::to_string(index - first + 1);
        pieces.push_back({Kind::Item, "\\r" + slot + ".\\w " + std::string(itemNames[index]) + "\n", index});
    }
    // One line break for each empty slot up to 7, and one more.
    const std::size_t emptySlots = MenuItemsPerPage - (last > first ? last - first : 0);
    // Keeps the key lines at the same height on every page: 3 items get 5 breaks and 7 items get
    // 1, which is 8 lines either way if no name holds a line break.
    pieces.push_back({Kind::EmptySlots, std::string(emptySlots + 1, '\n')});

    if (pages > 1) {
        // A key that leads nowhere is still listed, but grey, and "\w" after it ends the grey. A
        // menu of one page lists neither 8 nor 9.
        pieces.push_back({Kind::Key, page > 0 ? "\\r8. \\wBack\n" : "\\d8. Back\n\\w"});
        pieces.push_back({Kind::Key, page + 1 < pages ? "\\r9. \\wMore\n" : "\\d9. More\n\\w"});
    }
    pieces.push_back({Kind::Key, "\\r0. \\wExit\n"});
    return pieces;
}

namespace {

// The menu's title and item names as the compiler stores them.
struct StoredMenu {
    std::string title;
    std::vector<std::string> names;

    // Converts the texts once for all pages, so the byte limits in LayOut are counted on stored
    // bytes rather than on the UTF-8 input.
    StoredMenu(const MenuContent& content, const CharacterEncoding& encoding)
        : title(GameBytes(content.title, encoding))
    {
        names.reserve(content.items.size());
        for (const MenuItem& item : content.items)
            names.push_back(GameBytes(item.name, encoding));
    }
};

MenuPageText LayOut(const StoredMenu& menu, int page, const CharacterEncoding& encoding)
{
    // Views into menu's strings, which outlive them here; MenuPagePieces copies the text into its
    // pieces.
    const std::vector<std::string_view> names(menu.names.begin(), menu.names.end());
    MenuPageText laid;
    std::string& bytes = laid.bytes;
    bytes.reserve(1024);
    for (const MenuPagePiece& piece : MenuPagePieces(menu.title, names, page)) {
        if (piece.kind == MenuPagePiece::Kind::EmptySlots) {
            bytes += piece.text;
            continue;
        }
        if (piece.kind == MenuPagePiece::Kind::Item) {
            // The key's number stands between the line's "\r" and its ".".
            const std::size_t numberEnd = piece.text.find('.');
            // For "\r3. " numberEnd is 3, just past the digit. The key counts as hidden only if
            // its digit falls beyond the page limit; an item whose digit still fits counts as
            // shown, even when its name is cut.
            if (bytes.size() + numberEnd > MenuPageBytes) {
                const int key = static_cast<int>(piece.item % MenuItemsPerPage) + 1;
                // bytes only grows, so once one item is hidden all later ones are too. A first and
                // a last key therefore describe them completely.
                laid.hiddenKeys.first = laid.hiddenKeys.IsEmpty() ? key : laid.hiddenKeys.first;
                laid.hiddenKeys.last = key;
            }
        }
        // Formatted into the game's 255-byte buffer: what does not fit is cut, bytes not letters.
        bytes.append(piece.text, 0, MenuPieceBytes);
    }
    // The page is cut only after the loop, because the test above needs the uncut length. The cut
    // comes before ShownText, which turns a letter it splits into a replacement mark.
    bytes.resize(std::min(bytes.size(), MenuPageBytes));
    laid.text = ShownText(bytes, encoding);
    return laid;
}

} // namespace

std::vector<MenuPageText> LayOutMenuPages(const MenuContent& content, const CharacterEncoding& encoding)
{
    const StoredMenu menu(content, encoding);
    std::vector<MenuPageText> pages;
    const int count = MenuPageCount(content.items.size());
    pages.reserve(static_cast<std::size_t>(count));
    for (int page = 0; page < count; ++page)
        pages.push_back(LayOut(menu, page, encoding));
    return pages;
}

std::vector<std::string> BuildMenuPages(const MenuContent& content, const CharacterEncoding& encoding)
{
    std::vector<std::string> texts;
    for (MenuPageText& page : LayOutMenuPages(content, encoding))
        texts.push_back(std::move(page.text));
    return texts;
}

std::string HiddenKeysNote(const MenuKeyRange& keys)
{
    if (keys.first == keys.last)
        return FormatMessage(TranslatedMessage("MenuPage", "key %1 answers in game but its item is cut off"),
                             {std::to_string(keys.first)});
    return FormatMessage(TranslatedMessage("MenuPage",
                                           "keys %1-%2 answer in game but their items are cut off"),
                         {std::to_string(keys.first), std::to_string(keys.last)});
}

// Decides by the number of items alone, not by the laid-out text, so a key whose item LayOut found
// cut off still chooses that item.
MenuKeyAction MenuKey(const MenuContent& content, int page, int key)
{
    using Kind = MenuKeyAction::Kind;
    const int pages = MenuPageCount(content.items.size());
    // Also covers a menu without items: it has 0 pages, so even key 0 gives the default action.
    if (page < 0 || page >= pages)
        return {};
    if (key == 0)
        return {Kind::Exit};
    // In a menu of one page 8 and 9 are not page keys and go on to the item check below.
    if (pages > 1 && key == 8)
        return page > 0 ? MenuKeyAction{Kind::Back} : MenuKeyAction{};
    if (pages > 1 && key == 9)
        return page + 1 < pages ? MenuKeyAction{Kind::More} : MenuKeyAction{};
    if (key >= 1 && key <= MenuItemsPerPage) {
        // The reverse of the numbering in MenuPagePieces: key 2 on page 1 is 7 + 1, item index 8.
        // The check that follows drops keys of empty slots on a short last page.
        const std::size_t index = static_cast<std::size_t>(page) * MenuItemsPerPage +
                                  static_cast<std::size_t>(key - 1);
        if (index < content.items.size())
            return {Kind::Item, static_cast<int>(index)};
    }
    return {};
}

} // namespace brastel
