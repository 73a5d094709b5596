// SPDX-License-Identifier: GPL-3.0-or-later
#include "vip/VipTables.h"

namespace brastel {

// Pairs each ability with its list caption and the Pawn statement that the item runs. A row stores
// only the position, so order carries meaning: ability 4 gives the caption 255 хп and sets health
// to 255. Reordering entries changes what existing rows do.
const std::array<VipAbilityEntry, 10> VipAbilityTable = {{
    {VipAbility::Godmode, "Бессмертие", "set_user_godmode(id,1)"},
    {VipAbility::Noclip, "Noclip", "set_user_noclip(id,1)"},
    {VipAbility::Speed, "Скорость", "set_user_maxspeed(id,1000.0)"},
    {VipAbility::Gravity, "Гравитация", "set_user_gravity(id,2.0)"},
    {VipAbility::Health255, "255 хп", "set_user_health(id, 255)"},
    {VipAbility::Armor255, "255 ар", "set_user_armor(id,255)"},
    {VipAbility::Respawn, "Воскреснуть", "spawn(id)"},
    {VipAbility::Money16000, "16000$", "cs_set_user_money(id,16000)"},
    {VipAbility::Invisibility, "Невидимость",
     "set_user_rendering(id, kRenderFxNone, 0, 0, 0, kRenderTransAdd, 3)"},
    {VipAbility::GreenGlow, "Зеленое свечение",
     "set_user_rendering(id,kRenderFxGlowShell,0,255,0,kRenderNormal,25)"},
}};

} // namespace brastel
