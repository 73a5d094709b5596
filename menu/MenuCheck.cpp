// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/FieldRules.h"
#include "core/check/KindCheck.h"
#include "menu/MenuPlugin.h"

namespace brastel {

namespace {

// Each row holds the kind's name, the English text and its Russian translation. The English
// warnings repeat, character for character, the texts that CheckEmptyCommands passes to
// KindMessage, though the literals are split in other places. Change both together.
constexpr std::array OwnMessages = std::to_array<CatalogueMessage>({
    {"menu", "a chat-command menu", "меню чат-команд"},
    {"menu",
     "the field is empty, and choosing the item in the game does nothing. "
     "Type a command for the player's console, for example say /rules.",
     "поле пустое, и выбор пункта в игре ничего не сделает. Впишите команду для консоли игрока, например "
     "say /rules."},
    {"menu",
     "the field is empty, and choosing the item while it shows [Вкл] does nothing: "
     "this command switches it off, and the item becomes [Выкл]. Type it, for example cl_showfps 0.",
     "поле пустое, и выбор пункта, пока он [Вкл], ничего не сделает: "
     "эта команда выключает, и пункт станет [Выкл]. Впишите её, например cl_showfps 0."},
    {"menu",
     "the field is empty, and choosing the item while it shows [Выкл] does nothing: "
     "this command switches it on, and the item becomes [Вкл]. Type it, for example cl_showfps 1.",
     "поле пустое, и выбор пункта, пока он [Выкл], ничего не сделает: "
     "эта команда включает, и пункт станет [Вкл]. Впишите её, например cl_showfps 1."},
});

// An item of the menu whose command is empty: choosing it runs nothing. A switch runs its off
// command while it shows [Выкл] and its item command while it shows [Вкл].
void CheckEmptyCommands(const MenuSettings& settings, std::vector<Finding>& findings)
{
    // Takes the zero-based row index and the field's key, and finds the field's description by the
    // path made of them, so key must be spelled as in the kind's field list.
    const auto warn = [&](int index, std::string_view key, std::string_view what) {
        const FieldDescription& field = CheckDescription<MenuPluginKind>(
            FieldPath(RowPath("rows", std::size_t(index)), key));
        // The list already holds the findings of the general check, so a warning is inserted at
        // its field's place and not appended after them.
        InsertInFieldOrder(findings,
                           FieldFinding(Severity::Warning, "empty-item-command", field,
                                        KindMessage<MenuPluginKind>(what)),
                           CheckDescriptions<MenuPluginKind>());
    };
    for (int index = 0; index < MenuRowCount; ++index) {
        const MenuRow& row = settings.rows[index];
        // The generated handler has no case for a disabled row, so an empty command there can't be
        // chosen in the game.
        if (!settings.IsRowEnabled(index))
            continue;
        // A command of nothing but blanks counts as empty.
        const bool emptyCommand = plugin_check::Trimmed(row.itemCommand).empty();
        // A plain row is tested for itemCommand alone, since its generated case never runs
        // offCommand. A switch row uses both commands, and with both empty it gets two warnings,
        // one for each field.
        if (!row.toggle && emptyCommand)
            warn(index, "itemCommand",
                 "the field is empty, and choosing the item in the game does nothing. "
                 "Type a command for the player's console, for example say /rules.");
        if (row.toggle && emptyCommand)
            warn(index, "itemCommand",
                 "the field is empty, and choosing the item while it shows [Вкл] does nothing: "
                 "this command switches it off, and the item becomes [Выкл]. "
                 "Type it, for example cl_showfps 0.");
        if (row.toggle && plugin_check::Trimmed(row.offCommand).empty())
            warn(index, "offCommand",
                 "the field is empty, and choosing the item while it shows [Выкл] does nothing: "
                 "this command switches it on, and the item becomes [Вкл]. "
                 "Type it, for example cl_showfps 1.");
    }
}

} // namespace

// The span points into an array of static storage, so it stays valid for the whole run of the
// program.
std::span<const CatalogueMessage> MenuPluginKind::Messages()
{
    return OwnMessages;
}

std::vector<Finding> MenuPluginKind::Check(const Settings& settings, const CharacterEncoding& encoding,
                                           AmxModXVersion version)
{
    // The general check is handed the generator itself, so it can work on the plugin text these
    // settings produce. It comes first because CheckEmptyCommands inserts into the list it
    // returns.
    std::vector<Finding> findings = CheckKindPlugin<MenuPluginKind>(settings, GenerateMenuPlugin, encoding,
                                                                    version);
    CheckEmptyCommands(settings, findings);
    return findings;
}

} // namespace brastel
