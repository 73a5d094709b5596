// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every text that the program's parts produce for people to read, in one mechanism. Each is
// written once in the code, in English (brastel-gen's language), and has its Russian beside it
// in the catalogue, under its context and its English text: the core's, the Qt layers' and
// brastel-gen's in core/MessageCatalogue.cpp, a kind's own in its folder (the row's Messages).
// A program chooses the language once at start (SetMessageLanguage): the desktop windows and
// the page Russian, brastel-gen Russian in a Russian locale (LanguageOfLocale) and English
// otherwise. The windows' own captions and labels are Russian only and stay with the windows.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brastel {

enum class MessageLanguage { English, Russian };

// Chooses the language of the messages for the whole run (English until then).
void SetMessageLanguage(MessageLanguage language);
MessageLanguage CurrentMessageLanguage();

// The language a command-line program speaks in a locale given as POSIX names it: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty; Russian when it starts with "ru"
// ("ru_RU.UTF-8"), else English. Null stands for a variable that is not set.
MessageLanguage LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// One entry of the catalogue.
struct CatalogueMessage {
    std::string_view context;
    std::string_view english;
    std::string_view russian;
};

// The message of context (e.g. "SettingsJson") whose English text is text, in the chosen
// language, UTF-8: the catalogue's Russian, else the English as it stands.
std::string TranslatedMessage(std::string_view context, std::string_view text);

// The same for a message of a kind's own part of the catalogue (its row's Messages).
std::string TranslatedMessage(std::span<const CatalogueMessage> part, std::string_view context,
                              std::string_view text);

// A count with its noun in the chosen language, %1 the count: forms are the English singular
// and plural joined by "|" ("%1 byte|%1 bytes"), and the catalogue's Russian holds the three
// forms Russian needs, for 1, 2 to 4 and 5 or more ("%1 байт|%1 байта|%1 байт"; 21 counts as 1,
// 12 to 14 as 5).
// With DigitGrouping::Thousands the count's digits are grouped by threes as the language writes
// them ("3 412" with no-break spaces in Russian, "3,412" in English).
enum class DigitGrouping { None, Thousands };
std::string CountedMessage(std::string_view context, std::string_view forms, std::size_t count,
                           DigitGrouping grouping = DigitGrouping::None);

// The same for a count of a part of the catalogue other than the core's.
std::string CountedMessage(std::span<const CatalogueMessage> part, std::string_view context,
                           std::string_view forms, std::size_t count);

// The messages of one context, for a part that says several: with
//     constexpr MessageContext Tr("SettingsJson");
// Tr("a string") is TranslatedMessage("SettingsJson", "a string"), Tr("unknown key %1", {key})
// formats it with its arguments as well, and Tr.Counted("%1 byte|%1 bytes", n) counts in it.
// The Qt layers' form, which gives a QString for arg(), is QtMessageContext (qt/files).
class MessageContext {
public:
    constexpr explicit MessageContext(std::string_view context) : context_(context) {}

    std::string operator()(std::string_view text) const;
    std::string operator()(std::string_view text, std::initializer_list<std::string_view> arguments) const;
    std::string Counted(std::string_view forms, std::size_t count) const;

private:
    std::string_view context_;
};

// The catalogue's Russian for a message; empty when it has none.
std::string_view RussianMessage(std::string_view context, std::string_view text);

// The core's part of the catalogue, for the tests.
std::span<const CatalogueMessage> MessageCatalogue();

// The messages (context, then English) that were asked for in Russian since the start and had
// no Russian: each once, for the tests.
std::vector<std::string> MessagesWithoutRussian();

// The pattern with %1, %2, ... %9 replaced by the arguments in order, as QString::arg does for
// a list of texts; a placeholder without an argument stays as it stands.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> arguments);

} // namespace brastel
