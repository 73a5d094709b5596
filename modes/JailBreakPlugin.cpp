#include "modes/JailBreakPlugin.h"

namespace brastel {

void GenerateJailBreakPlugin(const JailBreakSettings& /*settings*/, CodeBuffer& /*buffer*/)
{
    // Filled in by the emitter work.
}

} // namespace brastel
