// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/check/PluginCheck.h"
#include "core/CodeBuffer.h"
#include "core/FieldInfo.h"
#include "core/MenuPage.h"
#include "core/PluginKind.h"
#include "menu/MenuSettings.h"

#include <string>
#include <string_view>

namespace brastel {

class TForm3;

// How server_menu spells its menu, for the emitter and MenuPluginContent alike: the title and
// each item are a colour code, then the text; a switch item ends in its state.
struct ColouredText {
    const std::string& colour;
    const std::string& text;

    std::string Joined() const { return colour + text; }
};
inline ColouredText MenuTitle(const MenuSettings& settings)
{
    return {settings.titleColor, settings.menuTitle};
}
inline ColouredText MenuItemText(const MenuRow& row)
{
    return {row.color, row.itemText};
}
inline std::string_view SwitchStateLabel(bool on)
{
    return on ? "\\r[Вкл]" : "\\r[Выкл]";
}

// Calls add(index, row) for every row that server_menu adds as an item, in menu order.
template <typename Add>
void ForEachMenuItemRow(const MenuSettings& settings, Add&& add)
{
    for (int index = 0; index < MenuRowCount; ++index) {
        if (settings.IsRowEnabled(index))
            add(index, settings.rows[index]);
    }
}

// Appends the whole menu plugin to a cleared buffer: declarations and start-up functions,
// then the menu builder server_menu and the item handler MMENU.
void GenerateMenuPlugin(const MenuSettings& settings, CodeBuffer& buffer);

// The menu that server_menu builds for a player in that state, and the HUD message when the
// plugin shows one.
MenuContent MenuPluginContent(const MenuSettings& settings, const MenuState& state = {});

// The menu plugin kind (see core/PluginKind.h).
struct MenuPluginKind {
    static constexpr std::string_view Name = "menu";
    static constexpr std::string_view Summary = "a chat-command menu";
    // The Russian of its own messages: its summary and what its check says beyond the core.
    static std::span<const CatalogueMessage> Messages();
    using Settings = MenuSettings;
    using Window = TForm3; // menu/Unit3.h
    // How its window shows each field (labels, controls, lists) and its own captions.
    static FieldLook Look(const FieldName& name);
    static constexpr KindCaptions Captions{"Создать меню",  "Button1", "Создание меню",   "Создать Меню",
                                           "Сохранить sma", {},        "menu/MenuHelp.md"};
    static std::string Generate(const Settings& settings)
    {
        return GeneratedText(GenerateMenuPlugin, settings);
    }
    // The same plugin for every AMX Mod X version.
    static void Emit(const Settings& settings, AmxModXVersion, CodeBuffer& buffer)
    {
        GenerateMenuPlugin(settings, buffer);
    }
    // What the compiler will reject or the game show wrong, field by field (core/check/PluginCheck.h).
    static std::vector<Finding> Check(const Settings& settings, const CharacterEncoding& encoding,
                                      AmxModXVersion version = DefaultAmxModXVersion);
    // Row 1 is part of the menu whatever a settings file says.
    static void Normalize(Settings& settings) { settings.rows[0].enabled = true; }
    // The in-game menu (core/MenuPage.h).
    static MenuContent Menu(const Settings& settings, const MenuState& state = {})
    {
        return MenuPluginContent(settings, state);
    }
    static std::vector<std::string> Pages(const Settings& settings, const CharacterEncoding& encoding,
                                          const MenuState& state = {})
    {
        return BuildMenuPages(Menu(settings, state), encoding);
    }
};

} // namespace brastel
