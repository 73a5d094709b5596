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

std::string BuildMenuPage(const MenuContent& content, int page, const CharacterEncoding& encoding)
{
    const int pages = MenuPageCount(content.items.size());
    std::string text;
    text.reserve(1024);

    std::string title = "\\y" + content.title;
    if (pages > 1)
        title += " " + std::to_string(page + 1) + "/" + std::to_string(pages);
    title += "\n\\w\n";
    AppendPiece(text, title, encoding);

    const std::size_t first = static_cast<std::size_t>(page) * MenuItemsPerPage;
    const std::size_t last = std::min(content.items.size(), first + MenuItemsPerPage);
    int slot = 0;
    for (std::size_t index = first; index < last; ++index) {
        ++slot;
        AppendPiece(text, "\\r" + std::to_string(slot) + ".\\w " + content.items[index].name + "\n", encoding);
    }
    for (; slot < MenuItemsPerPage; ++slot)
        text += '\n';
    text += '\n';

    if (pages > 1) {
        AppendPiece(text, page > 0 ? "\\r8. \\wBack\n" : "\\d8. Back\n\\w", encoding);
        AppendPiece(text, page + 1 < pages ? "\\r9. \\wMore\n" : "\\d9. More\n\\w", encoding);
    }
    AppendPiece(text, "\\r0. \\wExit\n", encoding);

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
