// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/check/PluginCheck.h"
#include "core/CodeBuffer.h"
#include "core/FieldInfo.h"
#include "core/PluginKind.h"
#include "modes/DeathRunSettings.h"

namespace brastel {

class TForm5;

// Appends the whole DeathRun plugin for a server of that AMX Mod X version to a cleared buffer.
// Its director HUD message (DHUD) comes from AMX Mod X itself from 1.8.3 on; for 1.8.2, which
// has neither those natives nor an include file for them, the plugin sends the message itself.
void GenerateDeathRunPlugin(const DeathRunSettings& settings, AmxModXVersion server, CodeBuffer& buffer);
// The same for today's AMX Mod X (DefaultAmxModXVersion).
void GenerateDeathRunPlugin(const DeathRunSettings& settings, CodeBuffer& buffer);

// The deathrun plugin kind (see core/PluginKind.h).
inline constexpr std::array<FieldGroupLook, 2> DeathRunGroups = {{
    {"terrorists", "Что сделать с Т?"},
    {"counterTerrorists", "Что сделать с СТ?"},
}};

struct DeathRunPluginKind {
    static constexpr std::string_view Name = "deathrun";
    static constexpr std::string_view Summary = "a DeathRun round mode";
    // The Russian of its own messages: its summary and what its check says beyond the core.
    static std::span<const CatalogueMessage> Messages();
    using Settings = DeathRunSettings;
    using Window = TForm5; // modes/Unit5.h
    // How its window shows each field (labels, controls, lists) and its own captions.
    static FieldLook Look(const FieldName& name);
    static constexpr KindCaptions Captions{"Создать игру(DeathRun)",
                                           "Button4",
                                           "Создать игру - DeathRun",
                                           "Создать",
                                           "Сохранить sma",
                                           DeathRunGroups,
                                           {},
                                           {"Коды оружий и патронов",
                                            "https://wiki.alliedmods.net/CS_Weapons_Information"}};
    static std::string Generate(const Settings& settings)
    {
        return GeneratedText(GenerateDeathRunPlugin, settings);
    }
    static void Emit(const Settings& settings, AmxModXVersion server, CodeBuffer& buffer)
    {
        GenerateDeathRunPlugin(settings, server, buffer);
    }
    // What the compiler will reject or the game show wrong, field by field (core/check/PluginCheck.h).
    static std::vector<Finding> Check(const Settings& settings, const CharacterEncoding& encoding,
                                      AmxModXVersion version = DefaultAmxModXVersion);
};

} // namespace brastel
