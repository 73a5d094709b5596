// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FieldList.h"

#include <array>
#include <string>

namespace brastel {

// One row of the VIP menu designer; row N (1..9) becomes item key and case label N.
struct VipMenuRow {
    std::string itemText;
    bool enabled = false;
    int ability = -1;                    // index into VipAbilityTable, -1 when none is chosen
    int weaponIndex = -1;                // index into VipWeaponList, -1 when none is chosen
    std::string weaponText = "Выберите"; // the text the weapon list shows

    bool operator==(const VipMenuRow&) const = default;
};

inline constexpr int VipMenuRowCount = 9;

// Everything the VIP menu emitter needs; defaults are the window's initial values.
struct VipMenuSettings {
    std::string command;
    std::string accessFlag = "ADMIN_LEVEL_H";
    std::string menuTitle;
    std::string deniedMessage;
    std::array<VipMenuRow, VipMenuRowCount> rows = DefaultRows();

    bool operator==(const VipMenuSettings&) const = default;

    static std::array<VipMenuRow, VipMenuRowCount> DefaultRows()
    {
        std::array<VipMenuRow, VipMenuRowCount> result{};
        for (int index = 0; index < VipMenuRowCount; ++index)
            result[index].itemText = "Пункт " + std::to_string(index + 1);
        return result;
    }
};

template <RecordOf<VipMenuRow> Row, typename Visitor>
void VisitFields(Row& row, Visitor& visit)
{
    visit("itemText", row.itemText);
    visit("enabled", row.enabled);
    visit("ability", row.ability, IntRange{-1, 9});
    visit("weaponIndex", row.weaponIndex, IntRange{-1, 24});
    visit("weaponText", row.weaponText);
}

template <RecordOf<VipMenuSettings> Settings, typename Visitor>
void VisitFields(Settings& settings, Visitor& visit)
{
    visit("command", settings.command);
    visit("accessFlag", settings.accessFlag);
    visit("menuTitle", settings.menuTitle);
    visit("deniedMessage", settings.deniedMessage);
    visit("rows", settings.rows);
}

} // namespace brastel
