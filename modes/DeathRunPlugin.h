#pragma once

#include "core/CodeBuffer.h"
#include "modes/DeathRunSettings.h"

namespace brastel {

// Appends the whole DeathRun plugin to a cleared buffer.
void GenerateDeathRunPlugin(const DeathRunSettings& settings, CodeBuffer& buffer);

} // namespace brastel
