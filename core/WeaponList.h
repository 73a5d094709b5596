// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace brastel {

// The 25 Counter-Strike weapon entity names offered by the weapon drop-downs, in list order.
inline constexpr std::array<std::string_view, 25> WeaponList = {
    "weapon_p228",      "weapon_shield",  "weapon_scout", "weapon_hegrenade",    "weapon_xm1014",
    "weapon_c4",        "weapon_mac10",   "weapon_aug",   "weapon_smokegrenade", "weapon_elite",
    "weapon_fiveseven", "weapon_ump45",   "weapon_sg550", "weapon_galil",        "weapon_famas",
    "weapon_usp",       "weapon_glock18", "weapon_awp",   "weapon_mp5navy",      "weapon_m249",
    "weapon_m3",        "weapon_m4a1",    "weapon_tmp",   "weapon_deagle",       "weapon_ak47",
};

} // namespace brastel
