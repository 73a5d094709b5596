#include "vip/VipMenuPlugin.h"

namespace brastel {

void GenerateVipMenuPlugin(const VipMenuSettings& /*settings*/, CodeBuffer& /*buffer*/)
{
    // Filled in by the emitter work.
}

} // namespace brastel
