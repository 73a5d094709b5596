// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/MenuPlugin.h"

#include "core/AccessFlagTest.h"

#include <algorithm>
#include <string>

namespace brastel {

namespace {

// Turns the zero-based index into the number used in the generated names. The same number links a
// row's punkt array, its item data and its case label, so all of them must come from here: index 2
// gives punkt3, "3" and case 3.
std::string RowNumber(int index)
{
    return std::to_string(index + 1);
}

void AppendSwitchDeclarations(const MenuSettings& s, CodeBuffer& b)
{
    // Every switch row keeps its per-player state array, enabled or not.
    for (int index = 0; index < MenuRowCount; ++index) {
        // AppendSwitchResets also goes by toggle alone. If disabled rows were left out here but
        // not there, the plugin would reset an array it never declares.
        if (s.rows[index].toggle)
            b.AppendFragment({CRLF, "new punkt", RowNumber(index), "[33]"});
    }
}

void AppendHeader(const MenuSettings& s, CodeBuffer& b)
{
    b.AppendFragment("#include amxmodx");
    b.AppendFragment(CRLF);
    AppendSwitchDeclarations(s, b);
    // Declared under the same condition as its registration in AppendPluginInit and its use in
    // AppendHudMessage; the three must change together.
    if (s.hudMessage)
        b.AppendFragment({CRLF, "new cvar_showhudmsg"});
    b.AppendFragment(CRLF);
    b.AppendFragment({CRLF, "#define PLUGIN \"", s.pluginName, "\""});
    b.AppendFragment({CRLF, "#define VERSION \"", s.version, "\""});
    b.AppendFragment({CRLF, "#define AUTHOR \"", s.author, "\""});
    b.AppendFragment(CRLF);
}

void AppendPluginInit(const MenuSettings& s, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "public plugin_init()"});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "register_plugin(PLUGIN, VERSION, AUTHOR)"});
    // The handler name must match the public function that AppendMenuBuilder writes.
    b.AppendFragment({CRLF, "register_clcmd(\"", s.command, "\", \"server_menu\" )"});
    if (s.hudMessage)
        b.AppendFragment({CRLF, "cvar_showhudmsg = register_cvar(\"show_hudmsg\", \"1\")"});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment(CRLF);
}

// Counts disabled rows too, like the loops that declare and reset the arrays.
bool HasSwitchRow(const MenuSettings& s)
{
    return std::any_of(s.rows.begin(), s.rows.end(), [](const MenuRow& row) { return row.toggle; });
}

// A switch's state is the player's: whoever takes a slot starts with every switch off, not with
// the state the last player in that slot left behind.
void AppendSwitchResets(const MenuSettings& s, CodeBuffer& b)
{
    for (int index = 0; index < MenuRowCount; ++index) {
        if (s.rows[index].toggle)
            b.AppendFragment({CRLF, "punkt", RowNumber(index), "[id] = 0"});
    }
}

// Without the HUD message, client_putinserver only resets the switches.
void AppendSwitchResetOnEntry(const MenuSettings& s, CodeBuffer& b)
{
    // With the HUD message on, AppendHudMessage writes client_putinserver and puts the resets in
    // it. A second public function of that name would keep the plugin from compiling, so at most
    // one of the two writes it.
    if (s.hudMessage || !HasSwitchRow(s))
        return;
    b.AppendFragment({CRLF, "public client_putinserver(id)"});
    b.AppendFragment({CRLF, "{"});
    AppendSwitchResets(s, b);
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment(CRLF);
}

void AppendHudMessage(const MenuSettings& s, CodeBuffer& b)
{
    if (!s.hudMessage)
        return;
    b.AppendFragment({CRLF, "public client_putinserver(id)"});
    b.AppendFragment({CRLF, "{"});
    // The resets stand before the cvar test, so they run even when the server has switched the
    // message off.
    AppendSwitchResets(s, b);
    b.AppendFragment({CRLF, "if(get_pcvar_num(cvar_showhudmsg))"});
    // The "b" flag repeats the task every second. The player's id serves as the task id, and that
    // is what task_hudmsg receives as its id.
    b.AppendFragment({CRLF, "set_task(1.0, \"task_hudmsg\", id, _, _, \"b\")"});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment(CRLF);
    b.AppendFragment({CRLF, "public task_hudmsg(id)"});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "set_hudmessage(255, 255, 255, 0.1, 0, 0, 6.0, 12.0)"});
    b.AppendFragment({CRLF, "show_hudmessage(id, \"", FormatText(s.hudText), "\")"});
    b.AppendFragment({CRLF, "}"});
}

void AppendAutoBind(const MenuSettings& s, CodeBuffer& b)
{
    if (!s.autoBind)
        return;
    b.AppendFragment({CRLF, "public client_authorized(id)"});
    b.AppendFragment({CRLF, "{"});
    // In Pawn ^" is a quote inside a string. If FormatText leaves them as they are, the key F3 and
    // the command say /menu make the client run: bind "F3" "say /menu".
    b.AppendFragment({CRLF, "client_cmd(id, \"bind ^\"", FormatText(s.bindKey), "^\" ^\"",
                      FormatText(s.command), "^\"\")"});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment(CRLF);
}

// Writes both forms of the item, of which the plugin adds one each time it builds the menu,
// according to the player's state. Both carry the same number, so the handler doesn't depend on
// which was shown.
void AppendSwitchItem(const MenuRow& row, const std::string& n, CodeBuffer& b)
{
    const ColouredText item = MenuItemText(row);
    b.AppendFragment({CRLF, "if(!punkt", n, "[id])"});
    b.AppendFragment({CRLF, "{"});
    // The number goes in as the item's data, which MMENU reads back to pick the case. The final 0
    // asks for no access flag, so admin-only items are listed for everyone and the flag is tested
    // on choosing.
    b.AppendFragment({CRLF, "menu_additem(i_Menu, \"", item.colour, item.text, SwitchStateLabel(false),
                      "\", \"", n, "\", 0)"});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment({CRLF, "else"});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "menu_additem(i_Menu, \"", item.colour, item.text, SwitchStateLabel(true),
                      "\", \"", n, "\", 0)"});
    b.AppendFragment({CRLF, "}"});
}

void AppendPlainItem(const MenuRow& row, const std::string& n, CodeBuffer& b)
{
    const ColouredText item = MenuItemText(row);
    b.AppendFragment({CRLF, "menu_additem(i_Menu, \"", item.colour, item.text, "\", \"", n, "\", 0)"});
}

void AppendMenuBuilder(const MenuSettings& s, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "public server_menu(id)"});
    b.AppendFragment({CRLF, "{"});
    const ColouredText title = MenuTitle(s);
    // Every call of server_menu creates a new menu, which MMENU destroys. The name "MMENU" must
    // match the function AppendItemHandler writes.
    b.AppendFragment({CRLF, "new i_Menu = menu_create(\"", title.colour, title.text, "\", \"MMENU\" )"});
    // An item added here does something only if AppendItemHandler writes a case with its number,
    // and that function picks its rows by IsRowEnabled.
    ForEachMenuItemRow(s, [&](int index, const MenuRow& row) {
        if (row.toggle)
            AppendSwitchItem(row, RowNumber(index), b);
        else
            AppendPlainItem(row, RowNumber(index), b);
    });
    b.AppendFragment(CRLF);
    b.AppendFragment({CRLF, "menu_setprop(i_Menu, MPROP_EXIT, MEXIT_ALL)"});
    b.AppendFragment({CRLF, "menu_display(id, i_Menu, 0)"});
    b.AppendFragment({CRLF, "return PLUGIN_HANDLED"});
    b.AppendFragment({CRLF, "}"});
}

// The case has no braces of its own, because a Pawn case takes one statement and the if with its
// else is one. A player without the flag gets the menu again.
void AppendAdminOnlyCase(const MenuSettings& s, const MenuRow& row, const std::string& n, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "case ", n, ":"});
    AppendAccessFlagTest(s.accessFlag, b);
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "client_cmd(id, \"", FormatText(row.itemCommand), "\" )"});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment({CRLF, "else"});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "server_menu(id)"});
    b.AppendFragment({CRLF, "}"});
}

// A switch row that is admin-only runs its commands for holders of the flag only; everyone else
// gets the menu again.
void AppendSwitchCase(const MenuSettings& s, const MenuRow& row, const std::string& n, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "case ", n, ":"});
    b.AppendFragment({CRLF, "{"});
    // Opens a block around the switch's own if and else. The second test of adminOnly below closes
    // it, so the two conditions must stay the same or the braces won't balance.
    if (row.adminOnly) {
        AppendAccessFlagTest(s.accessFlag, b);
        b.AppendFragment({CRLF, "{"});
    }
    // A nonzero state means on, so itemCommand switches off and offCommand switches on. With
    // cl_showfps 0 as itemCommand and cl_showfps 1 as offCommand, a new player's first choice
    // finds 0, runs cl_showfps 1 and stores 1; the next one runs cl_showfps 0 and stores 0.
    b.AppendFragment({CRLF, "if(punkt", n, "[id])"});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "client_cmd(id, \"", FormatText(row.itemCommand), "\" )"});
    b.AppendFragment({CRLF, "punkt", n, "[id] = 0"});
    // Shows the menu again after the state is stored, since server_menu picks the label by that
    // state.
    b.AppendFragment({CRLF, "server_menu(id)"});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment({CRLF, "else"});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "client_cmd(id, \"", FormatText(row.offCommand), "\" )"});
    b.AppendFragment({CRLF, "punkt", n, "[id] = 1"});
    b.AppendFragment({CRLF, "server_menu(id)"});
    b.AppendFragment({CRLF, "}"});
    if (row.adminOnly) {
        b.AppendFragment({CRLF, "}"});
        b.AppendFragment({CRLF, "else"});
        b.AppendFragment({CRLF, "{"});
        b.AppendFragment({CRLF, "server_menu(id)"});
        b.AppendFragment({CRLF, "}"});
    }
    b.AppendFragment({CRLF, "}"});
}

// Unlike a switch, a plain item runs its command and leaves the menu closed.
void AppendPlainCase(const MenuRow& row, const std::string& n, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "case ", n, ":"});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "client_cmd(id, \"", FormatText(row.itemCommand), "\" )"});
    b.AppendFragment({CRLF, "}"});
}

void AppendItemHandler(const MenuSettings& s, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "public MMENU(id, menu, item)"});
    b.AppendFragment({CRLF, "{"});
    // Leaving the menu is handled before the item is looked up, since MENU_EXIT is a status code
    // and not the index of an item.
    b.AppendFragment({CRLF, "if (item == MENU_EXIT)"});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "menu_destroy(menu)"});
    b.AppendFragment(CRLF);
    b.AppendFragment({CRLF, "return PLUGIN_HANDLED"});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment({CRLF, "new s_Data[6], s_Name[64], i_Access, i_Callback"});
    b.AppendFragment({CRLF, "menu_item_getinfo(menu, item, i_Access, s_Data, charsmax(s_Data), s_Name, "
                            "charsmax(s_Name), i_Callback)"});
    // The case is picked by the row number stored in the item, not by the item's position. With
    // row 2 disabled, the second item can be row 3 and still reaches case 3.
    b.AppendFragment({CRLF, "new i_Key = str_to_num(s_Data)"});
    b.AppendFragment({CRLF, "switch(i_Key)"});
    b.AppendFragment({CRLF, "{"});
    for (int index = 0; index < MenuRowCount; ++index) {
        if (!s.IsRowEnabled(index))
            continue;
        const MenuRow& row = s.rows[index];
        // A row that is both admin-only and a switch must go to AppendSwitchCase, which writes the
        // flag test itself; AppendAdminOnlyCase would lose its offCommand and its state.
        if (row.adminOnly && !row.toggle)
            AppendAdminOnlyCase(s, row, RowNumber(index), b);
        else if (row.toggle)
            AppendSwitchCase(s, row, RowNumber(index), b);
        else
            AppendPlainCase(row, RowNumber(index), b);
    }
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment(CRLF);
    // Reached after every case. It frees the menu just used, by the handle passed in; a menu that
    // a case has opened again through server_menu has its own handle and stays.
    b.AppendFragment({CRLF, "menu_destroy(menu)"});
    b.AppendFragment({CRLF, "return PLUGIN_HANDLED"});
    b.AppendFragment(CRLF);
    b.AppendFragment({CRLF, "}"});
}

} // namespace

// Appends the whole plugin source to the buffer. The header comes first because Pawn wants the
// include, the global variables and the defines ahead of their use. The functions may call each
// other regardless of order, as MMENU and server_menu do.
void GenerateMenuPlugin(const MenuSettings& settings, CodeBuffer& buffer)
{
    AppendHeader(settings, buffer);
    AppendPluginInit(settings, buffer);
    AppendSwitchResetOnEntry(settings, buffer);
    AppendHudMessage(settings, buffer);
    AppendAutoBind(settings, buffer);
    AppendMenuBuilder(settings, buffer);
    AppendItemHandler(settings, buffer);
}

} // namespace brastel
