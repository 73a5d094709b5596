// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The portable core's messages. Each is written once in the code, in English (brastel-gen's
// language), and has its Russian beside it in one catalogue (core/MessageCatalogue.cpp), under
// its context and its English text. A program that speaks Russian (the desktop windows, the
// page) chooses Russian once at start; brastel-gen keeps English.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace brastel {

enum class MessageLanguage { English, Russian };

// Chooses the language of the core's messages for the whole run (English until then).
void SetMessageLanguage(MessageLanguage language);
MessageLanguage CurrentMessageLanguage();

// The message of context (e.g. "SettingsJson") whose English text is text, in the chosen
// language, UTF-8: the catalogue's Russian, else the English as it stands.
std::string TranslatedMessage(std::string_view context, std::string_view text);

// The catalogue's Russian for a message; empty when it has none.
std::string_view RussianMessage(std::string_view context, std::string_view text);

// One entry of the catalogue.
struct CatalogueMessage {
    std::string_view context;
    std::string_view english;
    std::string_view russian;
};

// Every entry, for the tests.
std::span<const CatalogueMessage> MessageCatalogue();

// The pattern with %1, %2, ... %9 replaced by the arguments in order, as QString::arg does for
// a list of texts; a placeholder without an argument stays as it stands.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> arguments);

} // namespace brastel
