// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The help of a generator as each side shows it. The help files (Markdown beside each window's
// code, and qt/widgets/help/PluginFileHelp.md for what all share) name the buttons and keys by
// placeholders: {create} and {save} for the create and save buttons, {codeKeys} for what the
// keys do in the code area. A desktop window and a page form fill them with their own captions
// and keys here, in one function, so that the help names what the reader sees.

#include <string>
#include <string_view>

namespace brastel {

// Where the help is shown: its keys in the code area differ.
enum class HelpSide { Window, Page };

struct HelpCaptions {
    std::string_view create; // the create button's caption as shown («Создать Меню»)
    std::string_view save;   // the save button's caption as shown («Сохранить sma»)
    HelpSide side = HelpSide::Window;
};

// What the keys do in the code area on that side, naming the create button by its caption.
std::string CodeKeysHelp(HelpSide side, std::string_view create);

// The help text (Markdown, or what a renderer made of it) with every placeholder filled in.
std::string HelpWithCaptions(std::string_view text, const HelpCaptions& captions);

} // namespace brastel
