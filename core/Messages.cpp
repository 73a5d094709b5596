// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Messages.h"

#include <atomic>

namespace brastel {

namespace {

std::atomic<MessageLanguage> chosenLanguage{MessageLanguage::English};

} // namespace

void SetMessageLanguage(MessageLanguage language)
{
    chosenLanguage.store(language);
}

MessageLanguage CurrentMessageLanguage()
{
    return chosenLanguage.load();
}

std::string_view RussianMessage(std::string_view context, std::string_view text)
{
    for (const CatalogueMessage& message : MessageCatalogue()) {
        if (message.context == context && message.english == text)
            return message.russian;
    }
    return {};
}

std::string TranslatedMessage(std::string_view context, std::string_view text)
{
    if (CurrentMessageLanguage() == MessageLanguage::Russian) {
        if (const std::string_view russian = RussianMessage(context, text); !russian.empty())
            return std::string(russian);
    }
    return std::string(text);
}

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> arguments)
{
    std::string message;
    message.reserve(pattern.size() + 32);
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        const char character = pattern[index];
        if (character == '%' && index + 1 < pattern.size() && pattern[index + 1] >= '1' && pattern[index + 1] <= '9') {
            const std::size_t argument = std::size_t(pattern[index + 1] - '1');
            if (argument < arguments.size()) {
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
