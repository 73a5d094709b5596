// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A kind that exists only in the tests: it shows that a kind is one folder with its row, and
// that brastel-gen, the settings JSON, the check, the menu pages, the launcher, the fuzz targets
// and the benchmarks take it from the table alone.

#include "core/check/PluginCheck.h"
#include "core/CodeBuffer.h"
#include "core/FieldInfo.h"
#include "core/MenuPage.h"
#include "core/PluginKind.h"
#include "tests/testkind/GreetingSettings.h"

namespace brastel {

class GreetingWindow;

void GenerateGreetingPlugin(const GreetingSettings& settings, CodeBuffer& buffer);
MenuContent GreetingContent(const GreetingSettings& settings, const MenuState& state);

struct GreetingPluginKind {
    static constexpr std::string_view Name = "greeting";
    static constexpr std::string_view Summary = "a greeting with a one-page menu";
    // The Russian of its own messages: its summary and what its check says beyond the core.
    static std::span<const CatalogueMessage> Messages();
    using Settings = GreetingSettings;
    // Its window (tests/testkind/GreetingWindow.h), which the main window's form has no button for.
    using Window = GreetingWindow;
    static FieldLook Look(const FieldName& name);
    static constexpr KindCaptions Captions{"Greeting", {}, "Greeting", "Create", "Save sma"};
    static std::string Generate(const Settings& settings)
    {
        return GeneratedText(GenerateGreetingPlugin, settings);
    }
    static std::vector<Finding> Check(const Settings& settings, const CharacterEncoding& encoding,
                                      AmxModXVersion version = DefaultAmxModXVersion);
    static MenuContent Menu(const Settings& settings, const MenuState& state = {})
    {
        return GreetingContent(settings, state);
    }
    static std::vector<std::string> Pages(const Settings& settings, const CharacterEncoding& encoding,
                                          const MenuState& state = {})
    {
        return BuildMenuPages(Menu(settings, state), encoding);
    }
};

} // namespace brastel
