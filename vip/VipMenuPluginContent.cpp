// SPDX-License-Identifier: GPL-3.0-or-later
#include "vip/VipMenuPlugin.h"

namespace brastel {

// Mirrors VIPMenu of the emitted plugin: the title in red, one item per enabled row.
MenuContent VipMenuPluginContent(const VipMenuSettings& settings, const MenuState&)
{
    MenuContent content;
    content.title = "\\r" + settings.menuTitle;
    for (int index = 0; index < VipMenuRowCount; ++index) {
        const VipMenuRow& row = settings.rows[index];
        if (row.enabled)
            content.items.push_back({row.itemText, index, false});
    }
    content.chatMessage = settings.deniedMessage;
    return content;
}

} // namespace brastel
