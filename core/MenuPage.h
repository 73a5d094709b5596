// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pages of an AMX Mod X item menu as the game builds them for a plugin that uses the item
// menus with their defaults (7 items a page, coloured menus, number colour \r, an exit item),
// for the generation layer (no Qt). Each kind that shows a menu turns its settings into a
// MenuContent (the title and item names exactly as its plugin passes them); the pages follow
// from that alone: built from the bytes the compiler stores for those texts (core/GameText.h),
// cut where the game cuts bytes, and shown as the client shows the bytes.

#include "core/CharacterEncoding.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brastel {

inline constexpr int MenuItemsPerPage = 7;
// Every piece of a page (title, item, Back, More, Exit) is formatted into a 255-byte buffer.
inline constexpr std::size_t MenuPieceBytes = 254;
// The client keeps a menu's text in a 512-byte buffer.
inline constexpr std::size_t MenuPageBytes = 511;
inline constexpr int MenuSwitchRows = 9;

// What the player has switched on: switchOn[row] for a switch item of that designer row.
struct MenuState {
    std::array<bool, MenuSwitchRows> switchOn{};

    bool operator==(const MenuState&) const = default;
};

struct MenuItem {
    std::string name; // as the plugin passes it to menu_additem (UTF-8)
    int row = 0;      // the designer row (0-based) the item comes from
    bool isSwitch = false;
};

// One menu as a plugin builds it, plus what the plugin shows beside it.
struct MenuContent {
    std::string title; // as the plugin passes it to menu_create (UTF-8)
    std::vector<MenuItem> items;
    std::optional<std::string> hudMessage;  // a HUD text the plugin shows all the time
    std::optional<std::string> chatMessage; // a chat line the plugin prints instead of the menu
};

// Pages of a menu with that many items; 0 when it has none (the game then shows nothing).
int MenuPageCount(std::size_t itemCount);

// One piece of a page's text, in the order the game puts them together. The title, each item
// and each numbered key are formatted into a 255-byte buffer first (MenuPieceBytes); the line
// breaks of the empty slots are added as they are.
struct MenuPagePiece {
    enum class Kind { Title, Item, EmptySlots, Key };
    Kind kind;
    std::string text;     // in the encoding of the texts given (UTF-8, or a code page's bytes), not cut
    std::size_t item = 0; // for Kind::Item: index into the menu's items
};

// The pieces of page `page` (0-based) of a menu with this title and these item names, as the
// plugin passes them.
std::vector<MenuPagePiece> MenuPagePieces(std::string_view title,
                                          const std::vector<std::string_view>& itemNames, int page);

// Number keys of a page whose items the page cut (MenuPageBytes) hides: their lines are cut off
// before the key's number, while the game still answers the keys. first == 0: none.
struct MenuKeyRange {
    int first = 0;
    int last = 0;

    bool IsEmpty() const { return first == 0; }
    bool operator==(const MenuKeyRange&) const = default;
};

// One page as the game sends it and as the client shows it.
struct MenuPageText {
    std::string bytes; // in the code page, both byte cuts applied
    std::string text;  // UTF-8: the bytes as the client shows them (ShownText)
    MenuKeyRange hiddenKeys;
};

// Every page of the menu in the encoding, in order.
std::vector<MenuPageText> LayOutMenuPages(const MenuContent& content, const CharacterEncoding& encoding);

// The text of every page as the client shows it (MenuPageText::text), in order.
std::vector<std::string> BuildMenuPages(const MenuContent& content, const CharacterEncoding& encoding);

// What the preview's status line and brastel-gen --preview say of hidden keys, in the chosen
// language: "keys 5-7 answer in game but their items are cut off", «клавиши 5–7 работают, но их
// пунктов не видно».
std::string HiddenKeysNote(const MenuKeyRange& keys);

// What a number key does on a page.
struct MenuKeyAction {
    enum class Kind { None, Item, Back, More, Exit };
    Kind kind = Kind::None;
    int item = -1; // index into MenuContent::items for Kind::Item
};

// The action of key 0..9 on page `page` of the menu, as the game maps the keys.
MenuKeyAction MenuKey(const MenuContent& content, int page, int key);

} // namespace brastel
