// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The portable core's messages are written in English (brastel-gen's language). A program that
// shows them in another language installs a translator; the core then asks it for every text.

#include <initializer_list>
#include <string>
#include <string_view>

namespace brastel {

// Returns the text of context (e.g. "SettingsJson") in the program's language, UTF-8.
using MessageTranslator = std::string (*)(const char* context, const char* text);

// Installs the translator for the whole run; nullptr goes back to English.
void SetMessageTranslator(MessageTranslator translator);

// The text in the program's language: the translator's, else the text as it stands.
std::string TranslatedMessage(const char* context, const char* text);

// The pattern with %1, %2, ... %9 replaced by the arguments in order, as QString::arg does for
// a list of texts; a placeholder without an argument stays as it stands.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> arguments);

} // namespace brastel
