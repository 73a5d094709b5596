// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/check/PluginCheck.h"
#include "core/CodeBuffer.h"
#include "core/FieldInfo.h"
#include "core/PluginKind.h"
#include "modes/JailBreakSettings.h"

namespace brastel {

class TForm6;

// Appends the whole JailBreak plugin to a cleared buffer.
void GenerateJailBreakPlugin(const JailBreakSettings& settings, CodeBuffer& buffer);

// The jailbreak plugin kind (see core/PluginKind.h).
inline constexpr std::array<FieldGroupLook, 2> JailBreakGroups = {{
    {"terrorists", "Команды Т"},
    {"counterTerrorists", "Команды КТ"},
}};

struct JailBreakPluginKind {
    static constexpr std::string_view Name = "jailbreak";
    static constexpr std::string_view Summary = "a JailBreak round mode";
    // The Russian of its own messages: its summary and what its check says beyond the core.
    static std::span<const CatalogueMessage> Messages();
    using Settings = JailBreakSettings;
    using Window = TForm6; // modes/Unit6.h
    // How its window shows each field (labels, controls, lists) and its own captions.
    static FieldLook Look(const FieldName& name);
    static constexpr KindCaptions Captions{"Создать игру(JailBreak)",
                                           "Button5",
                                           "Создать игру JailBreak",
                                           "Создать",
                                           "Сохранить",
                                           JailBreakGroups,
                                           "modes/JailBreakHelp.md"};
    static std::string Generate(const Settings& settings)
    {
        return GeneratedText(GenerateJailBreakPlugin, settings);
    }
    // The same plugin for every AMX Mod X version.
    static void Emit(const Settings& settings, AmxModXVersion, CodeBuffer& buffer)
    {
        GenerateJailBreakPlugin(settings, buffer);
    }
    // What the compiler will reject or the game show wrong, field by field (core/check/PluginCheck.h).
    static std::vector<Finding> Check(const Settings& settings, const CharacterEncoding& encoding,
                                      AmxModXVersion version = DefaultAmxModXVersion);
};

} // namespace brastel
