// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a generator says about its code and its files, the same in the desktop windows and on
// the page, in the chosen language (core/Messages.h): the note on a save, the messages of a
// save that failed, the questions before work is replaced, and the name a saved file gets.

#include <cstddef>
#include <string>
#include <string_view>

namespace brastel {

// "Сохранено: menu.sma — UTF-8, 3 412 байт": the name without its folder, the code page and the
// size, its digits grouped as the language groups them, the noun in the count's form.
std::string SavedFileNote(std::string_view fileName, std::string_view codePage, std::size_t bytes);
// The warning beside it when characters that the code page lacks were written as "?".
std::string ReplacedCharactersNote(std::string_view codePage, std::size_t count);
// What a save with no code yet says first: the code was made from the fields for it.
std::string CreatedForSaveNote();
// A save of the plugin or of the settings file that failed, with the reason.
std::string PluginNotSavedMessage(std::string_view reason);
std::string SettingsNotSavedMessage(std::string_view reason);
// A settings file opened, by its name; the fields back at their defaults.
std::string SettingsOpenedNote(std::string_view fileName);
std::string DefaultsRestoredNote();

// «Создать» over hand edits that are in no file (generator: the window's or form's title).
std::string ReplaceEditsQuestion(std::string_view generator);
// A settings file about to replace fields that were changed since the last settings file.
std::string ReplaceFieldsQuestion(std::string_view generator, std::string_view fileName);
// The fields about to go back to their defaults.
std::string DefaultsQuestion();
// After «Создать» replaced hand edits: the command that brings them back.
std::string RestoreEditsCaption();
std::string EditsRestoredNote();

// The longest name before the extension that every system saves: 100 bytes of UTF-8, well
// under the 255 of file systems and the shorter limits of some browsers' download folders.
inline constexpr std::size_t FileNameBytes = 100;

// The name a saved file is offered under: name (the plugin's name) with the characters that
// file systems refuse made "_", without blanks or dots at its ends, cut at a character to
// FileNameBytes, then the extension (".sma"); fallback (the kind's name) when nothing is left.
std::string SavedFileName(std::string_view name, std::string_view fallback, std::string_view extension);

// The name a kind's file is offered under: SavedFileName of the plugin's name where the
// settings have one, the kind's name otherwise.
template <typename Kind>
std::string KindFileName(const typename Kind::Settings& settings, std::string_view extension)
{
    if constexpr (requires { settings.pluginName; })
        return SavedFileName(settings.pluginName, Kind::Name, extension);
    else
        return SavedFileName({}, Kind::Name, extension);
}

} // namespace brastel
