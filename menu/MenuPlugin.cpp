#include "menu/MenuPlugin.h"

namespace brastel {

void GenerateMenuPlugin(const MenuSettings& /*settings*/, CodeBuffer& /*buffer*/)
{
    // Filled in by the emitter work.
}

} // namespace brastel
