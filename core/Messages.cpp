// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Messages.h"

#include <atomic>

namespace brastel {

namespace {

std::atomic<MessageTranslator> installedTranslator{nullptr};

} // namespace

void SetMessageTranslator(MessageTranslator translator)
{
    installedTranslator.store(translator);
}

std::string TranslatedMessage(const char* context, const char* text)
{
    if (const MessageTranslator translator = installedTranslator.load())
        return translator(context, text);
    return text;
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
