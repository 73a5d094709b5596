#pragma once

#include "core/CodeBuffer.h"
#include "core/PluginCheck.h"
#include "core/PluginKind.h"
#include "vip/VipMenuSettings.h"

namespace brastel {

class TForm4;

// Appends the whole VIP menu plugin to a cleared buffer.
void GenerateVipMenuPlugin(const VipMenuSettings& settings, CodeBuffer& buffer);

// The vip plugin kind (see core/PluginKind.h).
struct VipMenuPluginKind {
    static constexpr std::string_view Name = "vip";
    using Settings = VipMenuSettings;
    using Window = TForm4;  // vip/Unit4.h
    static std::string Generate(const Settings& settings) { return GeneratedText(GenerateVipMenuPlugin, settings); }
    // What the compiler will reject or the game show wrong, field by field (core/PluginCheck.h).
    static std::vector<Finding> Check(const Settings& settings, const CharacterEncoding& encoding);
};

} // namespace brastel
