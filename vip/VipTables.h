// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/WeaponList.h"

#include <array>
#include <string_view>

namespace brastel {

enum class VipAbility {
    Godmode,
    Noclip,
    Speed,
    Gravity,
    Health255,
    Armor255,
    Respawn,
    Money16000,
    Invisibility,
    GreenGlow
};

struct VipAbilityEntry {
    VipAbility ability;
    std::string_view caption;   // what the ability lists offer
    std::string_view statement; // what the item's case block runs, exactly as written
};

// The ten abilities in list order; the index of an entry is the ability list's index.
extern const std::array<VipAbilityEntry, 10> VipAbilityTable;

// The weapon names that the VIP weapon lists offer, in list order.
inline constexpr const auto& VipWeaponList = WeaponList;

} // namespace brastel
