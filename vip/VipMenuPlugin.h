#pragma once

#include "core/CodeBuffer.h"
#include "vip/VipMenuSettings.h"

namespace brastel {

// Appends the whole VIP menu plugin to a cleared buffer.
void GenerateVipMenuPlugin(const VipMenuSettings& settings, CodeBuffer& buffer);

} // namespace brastel
