// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CharacterEncoding.h"
#include "core/CodeBuffer.h"
#include "core/FieldList.h"
#include "core/MenuPage.h"
#include "core/ServerVersion.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brastel {

// What every plugin kind offers, in one place per kind (its folder), e.g. menu/MenuPlugin.h:
//
//     struct MenuPluginKind {
//         static constexpr std::string_view Name = "menu";  // as brastel-gen spells it
//         static constexpr std::string_view Summary = "a chat-command menu";  // English, for
//                                                    // brastel-gen --help and the man page
//         using Settings = MenuSettings;                     // defaults: the window's initial values
//         using Window = TForm3;                             // its generator window (Qt layer)
//         static std::string Generate(const Settings&);      // the plugin text, UTF-8
//         static std::vector<Finding> Check(const Settings&, const CharacterEncoding&,
//                                           AmxModXVersion = DefaultAmxModXVersion);
//     };
//
// plus the record's field list, a VisitFields overload beside the record (see below). A kind
// may add `static void Normalize(Settings&)`, applied to settings read from outside the window.
// The kinds are listed once, by their folders in kinds/CMakeLists.txt (the table of kinds,
// kinds/PluginKinds.h). The compiler holds every row to this:
template <typename Kind>
concept PluginKind = requires(const typename Kind::Settings& settings, const CharacterEncoding& encoding,
                              AmxModXVersion version) {
    { Kind::Name } -> std::convertible_to<std::string_view>;
    { Kind::Summary } -> std::convertible_to<std::string_view>;
    requires std::regular<typename Kind::Settings>; // defaults, copies, ==
    { Kind::Generate(settings) } -> std::same_as<std::string>;
    Kind::Check(settings, encoding);          // for the default version
    Kind::Check(settings, encoding, version); // for the server's version
};

// A kind with a generator window in the desktop program (Kind::Window, declared in the Qt layer).
template <typename Kind>
concept HasWindow = PluginKind<Kind> && requires { typename Kind::Window; };

// A kind whose plugin shows a menu: its Menu(settings, state) is the title and item names
// exactly as its plugin passes them, in a switch state; Pages lays them out as the game does.
template <typename Kind>
concept HasMenu = PluginKind<Kind> && requires(const typename Kind::Settings& settings,
                                               const MenuState& state, const CharacterEncoding& encoding) {
    { Kind::Menu(settings, state) } -> std::same_as<MenuContent>;
    { Kind::Pages(settings, encoding, state) } -> std::same_as<std::vector<std::string>>;
};

// A kind whose emitter can be run on a buffer of the caller's, for a server of a given AMX Mod X
// version (core/ServerVersion.h):
//
//     static void Emit(const Settings&, AmxModXVersion server, CodeBuffer&);
//
// Generate(settings) is then Emit for DefaultAmxModXVersion. The compile runs Emit on a watched
// buffer to tell which field wrote which line of the plugin.
template <typename Kind>
concept EmitsPlugin = PluginKind<Kind> &&
                      requires(const typename Kind::Settings& settings, AmxModXVersion server,
                               CodeBuffer& buffer) { Kind::Emit(settings, server, buffer); };

// Calls run(buffer) on a fresh buffer and returns its text. It runs twice: first on a measuring
// buffer, then on one that already has room for exactly that many bytes, so that the text is
// allocated once, each fragment is written once where it lands, and the text is handed over
// without a copy. (A text of megabytes grown by doubling and then copied made the system hand
// out and take back fresh pages on every run.)
template <std::invocable<CodeBuffer&> Run>
std::string GeneratedText(Run&& run)
{
    CodeBuffer measure = CodeBuffer::Measuring();
    run(measure);
    CodeBuffer buffer;
    buffer.Reserve(measure.Size());
    run(buffer);
    return buffer.TakeText();
}

// The same for an emitter of settings.
template <typename Settings>
std::string GeneratedText(void (*emitter)(const Settings&, CodeBuffer&), const Settings& settings)
{
    return GeneratedText([&](CodeBuffer& buffer) { emitter(settings, buffer); });
}

// The plugin of a kind for a server of that AMX Mod X version: Emit where the kind has it, else
// Generate, the same for every version.
template <PluginKind Kind>
std::string GeneratePluginFor(const typename Kind::Settings& settings, AmxModXVersion server)
{
    if constexpr (EmitsPlugin<Kind>)
        return GeneratedText([&](CodeBuffer& buffer) { Kind::Emit(settings, server, buffer); });
    else
        return Kind::Generate(settings);
}

} // namespace brastel
