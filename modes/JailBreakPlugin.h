#pragma once

#include "core/CodeBuffer.h"
#include "modes/JailBreakSettings.h"

namespace brastel {

// Appends the whole JailBreak plugin to a cleared buffer.
void GenerateJailBreakPlugin(const JailBreakSettings& settings, CodeBuffer& buffer);

} // namespace brastel
