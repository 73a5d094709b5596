// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/check/PluginCheck.h"
#include "core/CodeBuffer.h"
#include "core/FieldInfo.h"
#include "core/MenuPage.h"
#include "core/PluginKind.h"
#include "vip/VipMenuSettings.h"

namespace brastel {

class TForm4;

// Appends the whole VIP menu plugin to a cleared buffer.
void GenerateVipMenuPlugin(const VipMenuSettings& settings, CodeBuffer& buffer);

// The menu that VIPMenu shows a player with the access flag, and the chat line it prints to
// every other player. The VIP menu has no switch items: the state changes nothing.
MenuContent VipMenuPluginContent(const VipMenuSettings& settings, const MenuState& state = {});

// The vip plugin kind (see core/PluginKind.h).
struct VipMenuPluginKind {
    static constexpr std::string_view Name = "vip";
    static constexpr std::string_view Summary = "a VIP menu of abilities and weapons";
    // The Russian of its own messages: its summary and what its check says beyond the core.
    static std::span<const CatalogueMessage> Messages();
    using Settings = VipMenuSettings;
    using Window = TForm4; // vip/Unit4.h
    // How its window shows each field (labels, controls, lists) and its own captions.
    static FieldLook Look(const FieldName& name);
    static constexpr KindCaptions Captions{"Создать випменю", "Button2", "Создаем випменю",   "Создать",
                                           "Сохранить sma",   {},        "vip/VipMenuHelp.md"};
    static std::string Generate(const Settings& settings)
    {
        return GeneratedText(GenerateVipMenuPlugin, settings);
    }
    // The same plugin for every AMX Mod X version.
    static void Emit(const Settings& settings, AmxModXVersion, CodeBuffer& buffer)
    {
        GenerateVipMenuPlugin(settings, buffer);
    }
    // What the compiler will reject or the game show wrong, field by field (core/check/PluginCheck.h).
    static std::vector<Finding> Check(const Settings& settings, const CharacterEncoding& encoding,
                                      AmxModXVersion version = DefaultAmxModXVersion);
    // The in-game menu (core/MenuPage.h).
    static MenuContent Menu(const Settings& settings, const MenuState& state = {})
    {
        return VipMenuPluginContent(settings, state);
    }
    static std::vector<std::string> Pages(const Settings& settings, const CharacterEncoding& encoding,
                                          const MenuState& state = {})
    {
        return BuildMenuPages(Menu(settings, state), encoding);
    }
};

} // namespace brastel
