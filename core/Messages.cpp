// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Messages.h"

#include <atomic>
#include <mutex>
#include <set>
#include <unordered_map>

namespace brastel {

namespace {

// Atomic, so one thread can read the language while another sets it, without a lock.
std::atomic<MessageLanguage> chosenLanguage{MessageLanguage::English};

// The core's part of the catalogue by context and English text, made once: a keystroke's check
// looks up every message it says.
using Index = std::unordered_map<std::string_view, std::unordered_map<std::string_view, std::string_view>>;

// Built on the first call, and the language makes that initialisation safe across threads. Keys
// and values are views into the catalogue's own texts, so those must live as long as the index.
const Index& CatalogueIndex()
{
    static const Index index = [] {
        Index made;
        // emplace keeps the first of two entries with the same context and English, the same
        // choice RussianIn makes by returning its first match.
        for (const CatalogueMessage& message : MessageCatalogue())
            made[message.context].emplace(message.english, message.russian);
        return made;
    }();
    return index;
}

// Guards the set behind Missing(): take it before calling that function and hold it while the
// reference is in use.
std::mutex missingMutex;
std::set<std::string>& Missing()
{
    static std::set<std::string> missing;
    return missing;
}

void NoteMissing(std::string_view context, std::string_view text)
{
    const std::lock_guard lock(missingMutex);
    Missing().insert(std::string(context) + ": " + std::string(text));
}

// A linear search that leaves the index alone. The result is a view into the part's text, and it
// is empty both for no entry and for an entry whose Russian is empty.
std::string_view RussianIn(std::span<const CatalogueMessage> part, std::string_view context,
                           std::string_view text)
{
    for (const CatalogueMessage& message : part) {
        if (message.context == context && message.english == text)
            return message.russian;
    }
    return {};
}

std::string InChosenLanguage(std::string_view russian, std::string_view context, std::string_view text)
{
    if (CurrentMessageLanguage() != MessageLanguage::Russian)
        return std::string(text);
    // Falls back to the English text, so a gap in the catalogue still gives a readable message,
    // and records the gap.
    if (russian.empty()) {
        NoteMissing(context, text);
        return std::string(text);
    }
    return std::string(russian);
}

// The form of "a|b|c" at index, or the last one when there are fewer.
std::string_view Form(std::string_view forms, std::size_t index)
{
    // Each turn drops one form and its bar: "a|b|c" at 2 becomes "b|c", then "c". "a|b" at 2 stops
    // at "b", where no bar is left.
    for (; index > 0; --index) {
        const std::size_t bar = forms.find('|');
        if (bar == std::string_view::npos)
            break;
        forms.remove_prefix(bar + 1);
    }
    return forms.substr(0, forms.find('|'));
}

// Which of Russian's three forms a count takes: 0 for 1, 21, 31, ...; 1 for 2 to 4, 22 to 24,
// ...; 2 for the rest, 11 to 14 included.
std::size_t RussianForm(std::size_t count)
{
    const std::size_t lastTwo = count % 100;
    const std::size_t last = count % 10;
    // 121 takes form 0, but 111 ends in 11 and falls through to form 2.
    if (last == 1 && lastTwo != 11)
        return 0;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return 1;
    return 2;
}

std::string CountedIn(std::string_view russian, std::string_view context, std::string_view forms,
                      std::size_t count, DigitGrouping grouping = DigitGrouping::None)
{
    const bool inRussian = CurrentMessageLanguage() == MessageLanguage::Russian;
    std::string number = std::to_string(count);
    if (grouping == DigitGrouping::Thousands) {
        const std::string_view separator = inRussian ? "\u00a0" : ",";
        // Works from the right, so an insertion never shifts a position still to come: 1234567
        // gets separators at 4 and then 1. 123456 gets one at 3 and then stops, with none in
        // front.
        for (std::size_t at = number.size() > 3 ? number.size() - 3 : 0; at > 0; at = at > 3 ? at - 3 : 0)
            number.insert(at, separator);
    }
    if (inRussian) {
        if (!russian.empty())
            return FormatMessage(Form(russian, RussianForm(count)), {number});
        NoteMissing(context, forms);
    }
    // Also reached in Russian when the catalogue has no forms. Only 1 takes the singular, so 0
    // gives "0 bytes".
    return FormatMessage(Form(forms, count == 1 ? 0 : 1), {number});
}

} // namespace

void SetMessageLanguage(MessageLanguage language)
{
    chosenLanguage.store(language);
}

MessageLanguage CurrentMessageLanguage()
{
    return chosenLanguage.load();
}

MessageLanguage LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    // The first value that is set decides, even against a later one: "C" before "ru_RU.UTF-8"
    // gives English.
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value && *value)
            return std::string_view(value).starts_with("ru") ? MessageLanguage::Russian
                                                             : MessageLanguage::English;
    }
    return MessageLanguage::English;
}

std::string_view RussianMessage(std::string_view context, std::string_view text)
{
    const Index& index = CatalogueIndex();
    const auto messages = index.find(context);
    if (messages == index.end())
        return {};
    const auto found = messages->second.find(text);
    return found == messages->second.end() ? std::string_view() : found->second;
}

std::string TranslatedMessage(std::string_view context, std::string_view text)
{
    // Answers before the lookup, so English text costs no search and does not build the index.
    if (CurrentMessageLanguage() != MessageLanguage::Russian)
        return std::string(text);
    return InChosenLanguage(RussianMessage(context, text), context, text);
}

std::string TranslatedMessage(std::span<const CatalogueMessage> part, std::string_view context,
                              std::string_view text)
{
    if (CurrentMessageLanguage() != MessageLanguage::Russian)
        return std::string(text);
    return InChosenLanguage(RussianIn(part, context, text), context, text);
}

std::string CountedMessage(std::string_view context, std::string_view forms, std::size_t count,
                           DigitGrouping grouping)
{
    // The lookup runs in either language; CountedIn decides whether its result is used.
    return CountedIn(RussianMessage(context, forms), context, forms, count, grouping);
}

std::string CountedMessage(std::span<const CatalogueMessage> part, std::string_view context,
                           std::string_view forms, std::size_t count)
{
    return CountedIn(RussianIn(part, context, forms), context, forms, count);
}

std::string MessageContext::operator()(std::string_view text) const
{
    return TranslatedMessage(context_, text);
}

std::string MessageContext::operator()(std::string_view text,
                                       std::initializer_list<std::string_view> arguments) const
{
    // Translates first, because the catalogue's key is the pattern with its placeholders still in
    // it. The Russian can therefore put them in another order.
    return FormatMessage(TranslatedMessage(context_, text), arguments);
}

std::string MessageContext::Counted(std::string_view forms, std::size_t count) const
{
    return CountedMessage(context_, forms, count);
}

std::vector<std::string> MessagesWithoutRussian()
{
    const std::lock_guard lock(missingMutex);
    // Copied while the lock is held, so later additions don't touch the caller's list, which comes
    // out sorted.
    return {Missing().begin(), Missing().end()};
}

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> arguments)
{
    std::string message;
    message.reserve(pattern.size() + 32);
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        const char character = pattern[index];
        // "%0" and a final "%" are plain text. Only one digit is read, so "%10" is argument 1
        // followed by "0".
        if (character == '%' && index + 1 < pattern.size() && pattern[index + 1] >= '1' &&
            pattern[index + 1] <= '9') {
            const std::size_t argument = std::size_t(pattern[index + 1] - '1');
            if (argument < arguments.size()) {
                // Goes straight to the output and is not scanned again, so a "%2" inside an
                // argument stays as it is.
                message += arguments.begin()[argument];
                ++index;
                continue;
            }
        }
        message += character;
    }
    return message;
}

} // namespace brastel
