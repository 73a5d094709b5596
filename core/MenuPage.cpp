// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MenuPage.h"

#include <algorithm>

namespace brastel {

namespace {

// What remains of a piece formatted into the game's 255-byte buffer.
void AppendPiece(std::string& page, const std::string& piece, const CharacterEncoding& encoding)
{
    page += CutToBytes(piece, MenuPieceBytes, encoding);
}

} // namespace

int MenuPageCount(std::size_t itemCount)
{
    return static_cast<int>((itemCount + MenuItemsPerPage - 1) / MenuItemsPerPage);
}

std::vector<MenuPagePiece> MenuPagePieces(std::string_view title, const std::vector<std::string_view>& itemNames,
                                          int page)
{
    using Kind = MenuPagePiece::Kind;
    const int pages = MenuPageCount(itemNames.size());
    std::vector<MenuPagePiece> pieces;

    std::string heading = "\\y";
    heading += title;
    if (pages > 1)
        heading.append(" ").append(std::to_string(page + 1)).append("/").append(std::to_string(pages));
    pieces.push_back({Kind::Title, heading + "\n\\w\n"});

    const std::size_t first = static_cast<std::size_t>(page) * MenuItemsPerPage;
    const std::size_t last = std::min(itemNames.size(), first + MenuItemsPerPage);
    for (std::size_t index = first; index < last; ++index) {
        const std::string slot = std::to_string(index - first + 1);
        pieces.push_back({Kind::Item, "\\r" + slot + ".\\w " + std::string(itemNames[index]) + "\n", index});
    }
    // One line break for each empty slot up to 7, and one more.
    const std::size_t emptySlots = MenuItemsPerPage - (last > first ? last - first : 0);
    pieces.push_back({Kind::EmptySlots, std::string(emptySlots + 1, '\n')});

    if (pages > 1) {
        pieces.push_back({Kind::Key, page > 0 ? "\\r8. \\wBack\n" : "\\d8. Back\n\\w"});
        pieces.push_back({Kind::Key, page + 1 < pages ? "\\r9. \\wMore\n" : "\\d9. More\n\\w"});
    }
    pieces.push_back({Kind::Key, "\\r0. \\wExit\n"});
    return pieces;
}

std::string BuildMenuPage(const MenuContent& content, int page, const CharacterEncoding& encoding)
{
    std::vector<std::string_view> names;
    names.reserve(content.items.size());
    for (const MenuItem& item : content.items)
        names.push_back(item.name);

    std::string text;
    text.reserve(1024);
    for (const MenuPagePiece& piece : MenuPagePieces(content.title, names, page)) {
        if (piece.kind == MenuPagePiece::Kind::EmptySlots)
            text += piece.text;
        else
            AppendPiece(text, piece.text, encoding);
    }
    text.resize(CutToBytes(text, MenuPageBytes, encoding).size());
    return text;
}

std::vector<std::string> BuildMenuPages(const MenuContent& content, const CharacterEncoding& encoding)
{
    std::vector<std::string> pages;
    const int count = MenuPageCount(content.items.size());
    pages.reserve(static_cast<std::size_t>(count));
    for (int page = 0; page < count; ++page)
        pages.push_back(BuildMenuPage(content, page, encoding));
    return pages;
}

MenuKeyAction MenuKey(const MenuContent& content, int page, int key)
{
    using Kind = MenuKeyAction::Kind;
    const int pages = MenuPageCount(content.items.size());
    if (page < 0 || page >= pages)
        return {};
    if (key == 0)
        return {Kind::Exit};
    if (pages > 1 && key == 8)
        return page > 0 ? MenuKeyAction{Kind::Back} : MenuKeyAction{};
    if (pages > 1 && key == 9)
        return page + 1 < pages ? MenuKeyAction{Kind::More} : MenuKeyAction{};
    if (key >= 1 && key <= MenuItemsPerPage) {
        const std::size_t index = static_cast<std::size_t>(page) * MenuItemsPerPage + static_cast<std::size_t>(key - 1);
        if (index < content.items.size())
            return {Kind::Item, static_cast<int>(index)};
    }
    return {};
}

} // namespace brastel
