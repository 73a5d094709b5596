// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/testkind/GreetingPlugin.h"

#include "core/check/KindCheck.h"

#include <string>

namespace brastel {

namespace {

// Writes the greeting plugin's source, builds the matching menu content, and gives the kind its
// field captions, messages and check. The generator and the menu content read the same settings
// and both pass over rows with an empty answer, so the two list the same answers in the same
// order. Only the menu content looks at the toggle and the menu state. Rows count from 0 in
// settings and state, and from 1 in captions.
std::string SwitchLabel(const MenuState& state, int row)
{
    return state.switchOn[static_cast<std::size_t>(row)] ? "\\r[On]" : "\\r[Off]";
}

// The first text repeats GreetingPluginKind::Summary word for word, so the two have to be changed
// together. The array takes its size from the list.
constexpr std::array OwnMessages = std::to_array<CatalogueMessage>({
    {"greeting", "a greeting with a one-page menu", "приветствие с меню на одну страницу"},
});

} // namespace

// The span refers to an array with static storage, so it stays valid after the call.
std::span<const CatalogueMessage> GreetingPluginKind::Messages()
{
    return OwnMessages;
}

// Picks caption, control and role by field key. The last return has no test of its own: it serves
// "title", and a new field would also be captioned "Title" until it gets a branch.
FieldLook GreetingPluginKind::Look(const FieldName& name)
{
    const std::string n = std::to_string(name.row + 1);
    if (name.key == "answer")
        return {"Answer " + n};
    if (name.key == "toggle")
        return {"On/off, row " + n, FieldControl::CheckBox};
    if (name.key == "pluginName")
        return {"Plugin name"};
    if (name.key == "command")
        return {"Command", FieldControl::Edit, FieldRole::ChatCommand};
    if (name.key == "repeat")
        return {"Repeat", FieldControl::DigitsEdit, FieldRole::WholeNumber};
    return {"Title"};
}

void GenerateGreetingPlugin(const GreetingSettings& settings, CodeBuffer& buffer)
{
    // Clearing first lets a caller reuse a buffer: the new text replaces the old instead of
    // following it.
    buffer.Clear();
    buffer.AppendFragment({"#include <amxmodx>", CRLF, CRLF});
    buffer.AppendFragment({"public plugin_init()", CRLF, "{", CRLF});
    buffer.AppendFragment({"    register_plugin(\"", settings.pluginName, "\", \"1.0\", \"Brastel\")", CRLF});
    buffer.AppendFragment(
        {"    register_clcmd(\"", settings.command, "\", \"greeting_menu\")", CRLF, "}", CRLF, CRLF});
    buffer.AppendFragment({"public greeting_menu(id)", CRLF, "{", CRLF});
    buffer.AppendFragment(
        {"    new menu = menu_create(\"", settings.title, "\", \"greeting_handler\")", CRLF});
    // Skipped rows leave no gap in the menu. With the default settings rows 1 and 2 give "Hi" and
    // "Bye", and the empty third row writes nothing.
    for (const GreetingRow& row : settings.rows) {
        if (!row.answer.empty())
            buffer.AppendFragment({"    menu_additem(menu, \"", row.answer, "\")", CRLF});
    }
    buffer.AppendFragment({"    menu_display(id, menu)", CRLF, "}", CRLF, CRLF});
    buffer.AppendFragment({"public greeting_handler(id, menu, item)", CRLF, "{", CRLF});
    buffer.AppendFragment({"    for (new i = 0; i < ", std::to_string(settings.repeat), "; i++)", CRLF});
    buffer.AppendFragment({"        client_print(id, print_chat, \"", settings.title, "\")", CRLF});
    buffer.AppendFragment({"    menu_destroy(menu)", CRLF, "    return PLUGIN_HANDLED", CRLF, "}", CRLF});
}

MenuContent GreetingContent(const GreetingSettings& settings, const MenuState& state)
{
    MenuContent content;
    content.title = settings.title;
    for (int row = 0; row < GreetingRowCount; ++row) {
        const GreetingRow& answer = settings.rows[static_cast<std::size_t>(row)];
        if (answer.answer.empty())
            continue;
        // The item carries its settings row, not its position: with rows 0 and 2 filled, the
        // second item still has row 2 and so finds its own switch state.
        MenuItem item{answer.answer, row, answer.toggle};
        // The label is joined to the answer without a blank, so "Hi" switched on becomes
        // "Hi\r[On]", where \r is a backslash and a letter.
        if (answer.toggle)
            item.name += SwitchLabel(state, row);
        content.items.push_back(std::move(item));
    }
    return content;
}

std::vector<Finding> GreetingPluginKind::Check(const Settings& settings, const CharacterEncoding& encoding,
                                               AmxModXVersion version)
{
    return CheckKindPlugin<GreetingPluginKind>(settings, GenerateGreetingPlugin, encoding, version);
}

} // namespace brastel
