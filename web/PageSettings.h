// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One kind's settings as the page holds them, in plain C++ (no emscripten): changed field by
// field, with the plugin text, the check, the in-game menu and the settings file. Every failure
// is the core's Error; web/BrastelModule.cpp binds this for the page and hands failures on.

#include "core/PluginKind.h"
#include "kinds/PluginKinds.h"
#include "web/CheckChanges.h"
#include "web/PagePreview.h"

#include <string>
#include <variant>
#include <vector>

namespace brastel::page {

// One field's value as the page shows it.
struct ValueEntry {
    std::string path;
    std::string text;
    bool flag = false;
    int number = 0;
};

class PageSettings {
public:
    explicit PageSettings(const std::string& kind);

    // A field's new value; an unknown path, a value of another type or out of range is an Error.
    void SetText(const std::string& path, const std::string& text);
    void SetFlag(const std::string& path, bool flag);
    void SetNumber(const std::string& path, int number);

    std::vector<ValueEntry> Values() const;

    // The AMX Mod X version of the server the plugin is made for ("1.8.2", "1.9", "1.10"), kept
    // in settings files beside "kind"; an unknown name is an Error.
    std::string ServerVersion() const;
    void SetServerVersion(const std::string& name);

    // The settings file's text: "kind" and the server's version first, then every field.
    std::string ToJson() const;
    // Replaces every field from a settings file's bytes as the desktop windows read them
    // (ReadKindSettingsFile: UTF-8, the size limit, messages naming the field), and only when
    // the form can show every value, with the server's version when the file names one; a bad
    // file changes nothing and fails with the message.
    void FromJson(const std::string& bytes);
    // The same for a file the user opened: its failure names the file as the windows do.
    void OpenFile(const std::string& fileName, const std::string& bytes);

    std::string Generate() const;
    // The name a saved file is offered under (KindFileName): the plugin's name with extension.
    std::string FileName(const std::string& extension) const;
    std::vector<FindingEntry> Check(const std::string& codePage) const;
    // The check as what changed since the last call (CheckChangeTracker).
    CheckChangesEntry CheckChanges(const std::string& codePage);
    MenuEntry Menu(const std::string& codePage, int switchMask) const;
    PreviewEntry Preview(const std::string& codePage);
    PreviewEntry PressKey(int key, const std::string& codePage);

private:
    template <typename List>
    struct SettingsOf;
    template <typename... Kinds>
    struct SettingsOf<PluginKindList<Kinds...>> {
        using Type = std::variant<typename Kinds::Settings...>;
    };
    using AnySettings = typename SettingsOf<PluginKinds>::Type;

    template <typename Run>
    auto Visit(Run&& run) const;
    template <typename Value>
    void Set(const std::string& path, const Value& value);
    MenuContent Content(const MenuState& state) const;

    AnySettings settings_;
    AmxModXVersion server_ = DefaultAmxModXVersion;
    PagePreview preview_;
    CheckChangeTracker checked_;
};

} // namespace brastel::page
