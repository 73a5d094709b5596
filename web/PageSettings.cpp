// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/PageSettings.h"

#include "core/check/PluginCheck.h"
#include "core/Error.h"
#include "core/FieldPath.h"
#include "core/GeneratorTexts.h"
#include "core/SettingsFile.h"
#include "core/SettingsJson.h"
#include "web/FieldAssignment.h"
#include "web/PageCall.h"
#include "web/PluginFileBytes.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace brastel::page {

// Calls run.template operator()<Kind>(settings) with the kind whose settings are held.
template <typename Run>
auto PageSettings::Visit(Run&& run) const
{
    // Works in two steps: std::visit gives the settings' type, then the loop over the kinds finds
    // the kind with that type. Each kind therefore needs a Settings type of its own; if two shared
    // one, run would be called for both and the later result would win.
    return std::visit(
        [&](const auto& settings) {
            using Settings = std::decay_t<decltype(settings)>;
            // The result type is taken from a call with MenuPluginKind, so run has to return that
            // type, or one that converts to it, for every kind.
            std::optional<decltype(run.template operator()<MenuPluginKind>(
                std::declval<const MenuSettings&>()))>
                result;
            ForEachPluginKind([&]<typename Kind>() {
                if constexpr (std::is_same_v<typename Kind::Settings, Settings>)
                    result = run.template operator()<Kind>(settings);
            });
            // Relies on each alternative of settings_ belonging to a listed kind; without a match
            // the optional would be empty here.
            return std::move(*result);
        },
        settings_);
}

template <typename Value>
void PageSettings::Set(const std::string& path, const Value& value)
{
    std::visit(
        [&](auto& settings) {
            // AssignField itself refuses a wrong type or range, so false means only that no field
            // has this path.
            if (!AssignField(settings, path, value))
                RefuseCall("unknown field \"" + path + "\"");
        },
        settings_);
}

MenuContent PageSettings::Content(const MenuState& state) const
{
    return Visit([&]<typename Kind>(const typename Kind::Settings& settings) {
        // Has to be if constexpr: a kind without a menu need not have a Menu function, and a plain
        // if would still compile the call.
        if constexpr (HasMenu<Kind>)
            return Kind::Menu(settings, state);
        else
            return MenuContent{};
    });
}

PageSettings::PageSettings(const std::string& kind)
{
    // The assignment picks the variant's alternative, and so the kind, for the object's life: Set
    // and FromJson change the value inside it but never switch to another.
    WithKind(kind, [&]<typename Kind>() { settings_ = typename Kind::Settings{}; });
}

void PageSettings::SetText(const std::string& path, const std::string& text)
{
    Set(path, text);
}

void PageSettings::SetFlag(const std::string& path, bool flag)
{
    Set(path, flag);
}

void PageSettings::SetNumber(const std::string& path, int number)
{
    Set(path, number);
}

std::vector<ValueEntry> PageSettings::Values() const
{
    std::vector<ValueEntry> values;
    std::visit(
        [&](const auto& settings) {
            ForEachField(settings, [&](const std::string& path, const auto& field, auto...) {
                using Field = std::remove_cvref_t<decltype(field)>;
                // Only the member that fits the field's type is filled below; the others keep
                // these empty values.
                ValueEntry entry{path, {}, false, 0};
                if constexpr (std::is_same_v<Field, std::string>)
                    entry.text = field;
                else if constexpr (std::is_same_v<Field, bool>)
                    entry.flag = field;
                else
                    entry.number = field;
                values.push_back(std::move(entry));
            });
        },
        settings_);
    return values;
}

std::string PageSettings::ServerVersion() const
{
    return std::string(AmxModXVersionName(server_));
}

void PageSettings::SetServerVersion(const std::string& name)
{
    // Looked up before server_ is assigned, so a refused name keeps the version chosen earlier.
    const std::optional<AmxModXVersion> version = AmxModXVersionNamed(name);
    if (!version)
        RefuseCall("unknown AMX Mod X version \"" + name + "\"");
    server_ = *version;
}

std::string PageSettings::ToJson() const
{
    return Visit([this]<typename Kind>(const typename Kind::Settings& settings) {
        return KindSettingsToJson<Kind>(settings, server_);
    });
}

void PageSettings::FromJson(const std::string& bytes)
{
    std::visit(
        [&](auto& settings) {
            using Settings = std::decay_t<decltype(settings)>;
            ForEachPluginKind([&]<typename Kind>() {
                if constexpr (std::is_same_v<typename Kind::Settings, Settings>) {
                    // Read into a local first: if reading or RequireShowable throws, neither
                    // settings nor server_ has changed and the page keeps what it had.
                    auto read = ReadKindSettingsFileContent<Kind>(bytes);
                    RequireShowable<Kind>(read.settings);
                    settings = std::move(read.settings);
                    // A file that names no server version leaves the current choice in place.
                    if (read.server)
                        server_ = *read.server;
                }
            });
        },
        settings_);
}

void PageSettings::OpenFile(const std::string& fileName, const std::string& bytes)
{
    // Adds the file's name to the core's Error; exceptions of other types pass through unchanged.
    try {
        FromJson(bytes);
    } catch (const Error& error) {
        throw SettingsFileNotOpened(fileName, error);
    }
}

std::string PageSettings::Generate() const
{
    return Visit([this]<typename Kind>(const typename Kind::Settings& settings) {
        return GeneratePluginFor<Kind>(settings, server_);
    });
}

std::string PageSettings::FileName(const std::string& extension) const
{
    return Visit([&]<typename Kind>(const typename Kind::Settings& settings) {
        return KindFileName<Kind>(settings, extension);
    });
}

std::vector<FindingEntry> PageSettings::Check(const std::string& codePage) const
{
    const CharacterEncoding& encoding = EncodingNamed(codePage);
    // The kind's own Check does the work. Its findings are then turned into entries with the
    // severity as text, which CheckChangeTracker compares with SeverityName to count the errors.
    const std::vector<Finding> findings = Visit([&]<typename Kind>(const typename Kind::Settings& settings) {
        return Kind::Check(settings, encoding);
    });
    std::vector<FindingEntry> entries;
    for (const Finding& finding : findings)
        entries.push_back(
            {std::string(SeverityName(finding.severity)), finding.code, finding.path, finding.message});
    return entries;
}

CheckChangesEntry PageSettings::CheckChanges(const std::string& codePage)
{
    // Each call replaces the remembered findings, so a change is reported once: a caller that
    // drops the result will not get it again. Check alone leaves the memory as it is.
    return checked_.Changes(Check(codePage));
}

MenuEntry PageSettings::Menu(const std::string& codePage, int switchMask) const
{
    // The switches come from the mask alone, so this neither reads nor moves the preview's
    // session.
    return MenuPages(Content(SwitchState(switchMask)), codePage);
}

PreviewEntry PageSettings::Preview(const std::string& codePage)
{
    // The content is built for the preview's own switch state, as Show expects; another state
    // would put items on the screen that do not match its switches.
    return preview_.Show(Content(preview_.State()), codePage);
}

PreviewEntry PageSettings::PressKey(int key, const std::string& codePage)
{
    // The key goes first because it may flip a switch, and Preview then builds the content for the
    // new state. In the other order the page would lag one key behind.
    preview_.PressKey(key);
    return Preview(codePage);
}

} // namespace brastel::page
