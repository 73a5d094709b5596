// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FieldList.h"

#include <array>
#include <string>

namespace brastel {

// One item row of the menu designer. Texts are taken exactly as typed.
struct MenuRow {
    bool enabled = false; // rows 2 to 9: the row's show box is ticked; row 1 is always enabled
    std::string itemText;
    std::string color = "\\w"; // colour code written before the item text
    std::string itemCommand;
    bool adminOnly = false;
    bool toggle = false;    // on/off switch with a state per player
    std::string offCommand; // run when a switch item is chosen in its off state

    bool operator==(const MenuRow&) const = default;
};

inline constexpr int MenuRowCount = 9;

// Everything the menu emitter needs; defaults are the designer window's initial values.
struct MenuSettings {
    std::string pluginName = "MyMenu";
    std::string version = "1.0";
    std::string author = "TMV";
    std::string accessFlag = "ADMIN_LEVEL_H";
    std::string command;
    std::string menuTitle;
    std::string titleColor = "\\w";
    bool autoBind = false;
    std::string bindKey = "Клавиша для бинда";
    bool hudMessage = false;
    std::string hudText = "Текст Dhud";
    std::array<MenuRow, MenuRowCount> rows = DefaultRows();

    bool operator==(const MenuSettings&) const = default;

    // Row 1 is part of the menu whatever its flag says.
    bool IsRowEnabled(int index) const { return index == 0 || rows[index].enabled; }

    static std::array<MenuRow, MenuRowCount> DefaultRows()
    {
        std::array<MenuRow, MenuRowCount> result{};
        result[0].enabled = true;
        return result;
    }
};

template <RecordOf<MenuRow> Row, typename Visitor>
void VisitFields(Row& row, Visitor& visit)
{
    visit("enabled", row.enabled);
    visit("itemText", row.itemText);
    visit("color", row.color);
    visit("itemCommand", row.itemCommand);
    visit("adminOnly", row.adminOnly);
    visit("toggle", row.toggle);
    visit("offCommand", row.offCommand);
}

template <RecordOf<MenuSettings> Settings, typename Visitor>
void VisitFields(Settings& settings, Visitor& visit)
{
    visit("pluginName", settings.pluginName);
    visit("version", settings.version);
    visit("author", settings.author);
    visit("accessFlag", settings.accessFlag);
    visit("command", settings.command);
    visit("menuTitle", settings.menuTitle);
    visit("titleColor", settings.titleColor);
    visit("autoBind", settings.autoBind);
    visit("bindKey", settings.bindKey);
    visit("hudMessage", settings.hudMessage);
    visit("hudText", settings.hudText);
    visit("rows", settings.rows);
}

} // namespace brastel
