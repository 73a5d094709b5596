#pragma once

#include "core/CodeBuffer.h"
#include "menu/MenuSettings.h"

namespace brastel {

// Appends the whole menu plugin to a cleared buffer: declarations and start-up functions,
// then the menu builder server_menu and the item handler MMENU.
void GenerateMenuPlugin(const MenuSettings& settings, CodeBuffer& buffer);

} // namespace brastel
