// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/PagePreview.h"

#include "core/GameText.h"
#include "core/MenuColourCodes.h"
#include "web/PageCall.h"
#include "web/PluginFileBytes.h"

#include <string_view>
#include <utility>

namespace brastel::page {

namespace {

// The colour code ("\\w") of a colour.
std::string CodeOf(MenuColour colour)
{
    // Searches the table backwards, from colour to code, by converting each code; if two codes had
    // the same colour, the first would win.
    for (std::string_view code : MenuColourEntries) {
        if (MenuCodeColour(static_cast<unsigned char>(code[1])) == colour)
            return std::string(code);
    }
    // A colour without an entry in the table falls back to the code \w.
    return "\\w";
}

std::vector<ScreenLine> ScreenLines(const std::string& page)
{
    std::vector<ScreenLine> lines;
    for (const MenuLine& line : ReadMenuColours(page)) {
        ScreenLine screenLine{{}, line.key};
        for (const MenuRun& run : line.runs)
            screenLine.runs.push_back({run.text, CodeOf(run.colour), run.right});
        lines.push_back(std::move(screenLine));
    }
    return lines;
}

} // namespace

MenuState SwitchState(int switchMask)
{
    MenuState state;
    // Mask 5 turns on rows 0 and 2. Bits from MenuSwitchRows upwards are ignored.
    for (int row = 0; row < MenuSwitchRows; ++row)
        state.switchOn[static_cast<std::size_t>(row)] = (switchMask >> row) & 1;
    return state;
}

MenuEntry MenuPages(const MenuContent& content, const std::string& codePage)
{
    MenuEntry entry;
    const CharacterEncoding& encoding = EncodingNamed(codePage);
    entry.pages = BuildMenuPages(content, encoding);
    // The flag is kept beside the text because value_or gives an empty string for a missing
    // message, which would otherwise look the same as a message that is empty.
    entry.hasHud = content.hudMessage.has_value();
    entry.hud = ShownGameText(content.hudMessage.value_or(std::string()), encoding);
    entry.hasChat = content.chatMessage.has_value();
    entry.chat = ShownGameText(content.chatMessage.value_or(std::string()), encoding);
    return entry;
}

PreviewEntry PagePreview::Show(const MenuContent& content, const std::string& codePage)
{
    const CharacterEncoding& encoding = EncodingNamed(codePage);
    // Must come before the reads below: they take the page, texts and status from the session,
    // which would still describe the previous content.
    session_.Show(content, encoding);
    PreviewEntry entry;
    entry.open = session_.IsOpen();
    entry.page = session_.Page();
    entry.pageCount = session_.PageCount();
    entry.pageText = session_.PageText();
    entry.pageBytes = static_cast<int>(session_.PageBytes());
    // An empty page text gives no lines at all, without asking ReadMenuColours what it makes of an
    // empty string.
    entry.lines = entry.pageText.empty() ? std::vector<ScreenLine>{} : ScreenLines(entry.pageText);
    entry.hasHud = session_.HudText().has_value();
    entry.hud = session_.HudText().value_or(std::string());
    entry.hasChat = session_.ChatText().has_value();
    entry.chat = session_.ChatText().value_or(std::string());
    entry.lastChoice = session_.LastChoice();
    entry.status = session_.Status(codePage);
    return entry;
}

void PagePreview::PressKey(int key)
{
    // Checked before the session is touched, so a refused key leaves the page and the switches as
    // they were.
    if (key < 0 || key > 9)
        RefuseCall("no number key " + std::to_string(key));
    session_.PressKey(key);
}

} // namespace brastel::page
