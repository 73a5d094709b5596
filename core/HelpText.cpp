// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HelpText.h"

namespace brastel {

namespace {

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value)
{
    // The search goes on behind the inserted value, so a value that contains the placeholder is
    // not expanded again and the loop ends. The placeholder must not be empty: it would match at
    // every position without end.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

} // namespace

std::string CodeKeysHelp(HelpSide side, std::string_view create)
{
    // The help files are Russian only, as the windows' captions are.
    if (side == HelpSide::Window)
        return "Tab вставляет в код табуляцию, а уйти из кода к кнопкам под ним можно клавишами Ctrl+Tab, к "
               "полям над ним — Ctrl+Shift+Tab. Если «" +
               std::string(create) + "» заменила правку кода, Ctrl+Z в коде её возвращает.";
    return "Tab уводит из кода к следующему элементу страницы. Если «" + std::string(create) +
           "» заменила правку кода, её возвращают Ctrl+Z в коде или кнопка «Вернуть правку».";
}

std::string HelpWithCaptions(std::string_view text, const HelpCaptions& captions)
{
    std::string filled(text);
    // Goes first, and the two calls below also scan the text it inserts. That text already holds
    // the create caption, which CodeKeysHelp puts in directly rather than as a placeholder.
    ReplaceAll(filled, "{codeKeys}", CodeKeysHelp(captions.side, captions.create));
    ReplaceAll(filled, "{create}", captions.create);
    ReplaceAll(filled, "{save}", captions.save);
    return filled;
}

} // namespace brastel
