#include "modes/DeathRunPlugin.h"

namespace brastel {

void GenerateDeathRunPlugin(const DeathRunSettings& /*settings*/, CodeBuffer& /*buffer*/)
{
    // Filled in by the emitter work.
}

} // namespace brastel
