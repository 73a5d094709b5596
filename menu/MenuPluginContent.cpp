// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/MenuPlugin.h"

namespace brastel {

// Mirrors server_menu of the emitted plugin: the same title, the same rows, the same labels.
MenuContent MenuPluginContent(const MenuSettings& settings, const MenuState& state)
{
    MenuContent content;
    content.title = settings.titleColor + settings.menuTitle;
    for (int index = 0; index < MenuRowCount; ++index) {
        if (!settings.IsRowEnabled(index))
            continue;
        const MenuRow& row = settings.rows[index];
        // Admin-only items look like every other item; only choosing one checks the flag.
        MenuItem item{row.color + row.itemText, index, row.toggle};
        if (row.toggle)
            item.name += state.switchOn[static_cast<std::size_t>(index)] ? "\\r[Вкл]" : "\\r[Выкл]";
        content.items.push_back(std::move(item));
    }
    if (settings.hudMessage)
        content.hudMessage = settings.hudText;
    return content;
}

} // namespace brastel
