// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/MenuPlugin.h"

namespace brastel {

// The menu of server_menu: the rows it adds, spelt as the emitter spells them (MenuPlugin.h).
MenuContent MenuPluginContent(const MenuSettings& settings, const MenuState& state)
{
    MenuContent content;
    content.title = MenuTitle(settings).Joined();
    ForEachMenuItemRow(settings, [&](int index, const MenuRow& row) {
        // Admin-only items look like every other item; only choosing one checks the flag.
        MenuItem item{MenuItemText(row).Joined(), index, row.toggle};
        if (row.toggle)
            item.name += SwitchStateLabel(state.switchOn[static_cast<std::size_t>(index)]);
        content.items.push_back(std::move(item));
    });
    if (settings.hudMessage)
        content.hudMessage = settings.hudText;
    return content;
}

} // namespace brastel
