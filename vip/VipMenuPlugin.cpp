// SPDX-License-Identifier: GPL-3.0-or-later
#include "vip/VipMenuPlugin.h"

#include "core/AccessFlagTest.h"
#include "vip/VipTables.h"

#include <string>

namespace brastel {

namespace {

// Writes the Pawn source of the VIP menu plugin by appending text lines to one shared CodeBuffer.
// The emitted parts refer to each other by name and number: the client command names VIPMenu,
// VIPMenu names menu_handler, and the key of each menu item selects a case label in that handler.
// The row settings are walked twice, once for the items and once for the cases, and both walks
// must keep the same rows and numbers.
void AppendHeader(CodeBuffer& b)
{
    b.AppendFragment({CRLF, "#include amxmodx"});
    b.AppendFragment({CRLF, "#include <fun>"});
    b.AppendFragment({CRLF, "#include <cstrike>"});
    b.AppendFragment({CRLF, "#include <engine>"});
    b.AppendFragment(CRLF);
    b.AppendFragment({CRLF, "#define PLUGIN \"vipmenu\""});
    b.AppendFragment({CRLF, "#define VERSION \"1.0\""});
    b.AppendFragment({CRLF, "#define AUTHOR \"BRS\""});
    b.AppendFragment(CRLF);
}

void AppendPluginInit(const VipMenuSettings& s, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "public plugin_init() "});
    b.AppendFragment({CRLF, "{"});
    // The handler is given as text, so VIPMenu must stay spelled as in the public function that
    // AppendVipMenu writes.
    b.AppendFragment({CRLF, "    register_clcmd( \"", s.command, "\", \"VIPMenu\" ); "});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment(CRLF);
}

void AppendVipMenu(const VipMenuSettings& s, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "public VIPMenu( id ) "});
    b.AppendFragment({CRLF, "{"});
    // The braces and the else written below belong to the condition appended here, so nothing may
    // come between this call and the opening brace.
    AppendAccessFlagTest(s.accessFlag, b);
    b.AppendFragment({CRLF, "{"});
    // The doubled backslash leaves \r in the Pawn text, the menu code for red. The name
    // menu_handler must match the function from AppendMenuHandler.
    b.AppendFragment({CRLF, "   new vip_menu = menu_create( \"\\r", s.menuTitle, "\", \"menu_handler\" ); "});
    for (int index = 0; index < VipMenuRowCount; ++index) {
        const VipMenuRow& row = s.rows[index];
        // The key is the row number, not the place in the menu: with only rows 2 and 5 enabled,
        // the items carry keys 2 and 5.
        if (row.enabled)
            b.AppendFragment({CRLF, "   menu_additem( vip_menu, \"", row.itemText, "\", \"",
                              std::to_string(index + 1), "\", 0 );"});
    }
    b.AppendFragment(CRLF);
    b.AppendFragment({CRLF, "menu_setprop( vip_menu, MPROP_EXIT, MEXIT_ALL ); "});
    b.AppendFragment({CRLF, "menu_display( id, vip_menu, 0 ); "});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment({CRLF, "else "});
    b.AppendFragment({CRLF, "  {"});
    // client_print reads its text as a format string, so the message goes through FormatText
    // first.
    b.AppendFragment({CRLF, "    client_print(id, print_chat, \"", FormatText(s.deniedMessage), "\") "});
    b.AppendFragment({CRLF, "  }"});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment(CRLF);
}

void AppendSpawnPlayer(CodeBuffer& b)
{
    b.AppendFragment({CRLF, "public Spawn_player(id)"});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "  if(is_user_alive(id) && is_user_connected(id))"});
    b.AppendFragment({CRLF, "  {"});
    b.AppendFragment({CRLF, "    set_user_rendering(id, kRenderFxGlowShell, 0, 0, 0, kRenderNormal,0)"});
    b.AppendFragment({CRLF, "    set_view( id, 0 )"});
    b.AppendFragment({CRLF, "    cs_set_user_armor(id, 0, CS_ARMOR_NONE)"});
    b.AppendFragment({CRLF, "    set_user_maxspeed(id, 250.0)"});
    b.AppendFragment({CRLF, "    set_user_gravity( id, 1.0 )"});
    b.AppendFragment({CRLF, "    set_user_health( id, 100 )"});
    b.AppendFragment({CRLF, "    set_user_noclip(id, 0)"});
    b.AppendFragment({CRLF, "    set_user_godmode(id, 0)"});
    b.AppendFragment({CRLF, "   }"});
    b.AppendFragment({CRLF, "}"});
    b.AppendFragment(CRLF);
}

void AppendCaseBlock(const VipMenuRow& row, int index, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "case ", std::to_string(index + 1), ":"});
    b.AppendFragment({CRLF, "{"});
    // Skips -1, which means no ability, and an index past the table. A row may have an ability and
    // a weapon, and then the ability statement runs first.
    if (row.ability >= 0 && row.ability < static_cast<int>(VipAbilityTable.size()))
        b.AppendFragment({CRLF, VipAbilityTable[row.ability].statement});
    // The index only tells whether a weapon is chosen; the name written comes from weaponText. An
    // untouched row has -1, so its prompt text never becomes an item name.
    if (row.weaponIndex != -1)
        b.AppendFragment({CRLF, "give_item( id, \"", row.weaponText, "\" );"});
    b.AppendFragment({CRLF, "}"});
}

void AppendMenuHandler(const VipMenuSettings& s, CodeBuffer& b)
{
    b.AppendFragment({CRLF, "public menu_handler( id, menu, item ) "});
    b.AppendFragment({CRLF, "{"});
    b.AppendFragment({CRLF, "   if( item == MENU_EXIT ) "});
    b.AppendFragment({CRLF, "    {"});
    b.AppendFragment({CRLF, "      menu_destroy( menu ); "});
    b.AppendFragment({CRLF, "      return PLUGIN_HANDLED; "});
    b.AppendFragment({CRLF, "    } "});
    b.AppendFragment({CRLF, "    new data[6], iName[64]; "});
    b.AppendFragment({CRLF, "    new access, callback;  "});
    b.AppendFragment({CRLF, "    menu_item_getinfo( menu, item, access, data,5, iName, 63, callback ); "});
    // The key was text in menu_additem, so the plugin turns it back into a number for the switch.
    b.AppendFragment({CRLF, "    new key = str_to_num( data );"});
    b.AppendFragment({CRLF, "  switch( key ) "});
    b.AppendFragment({CRLF, "{"});
    for (int index = 0; index < VipMenuRowCount; ++index) {
        // Must be the same test as in AppendVipMenu, so that each item shown has its case and
        // hidden rows leave none.
        if (s.rows[index].enabled)
            AppendCaseBlock(s.rows[index], index, b);
    }
    b.AppendFragment({CRLF, "} "});
    b.AppendFragment({CRLF, "menu_destroy( menu ); "});
    b.AppendFragment({CRLF, "return PLUGIN_HANDLED; "});
    b.AppendFragment({CRLF, "} "});
}

} // namespace

void GenerateVipMenuPlugin(const VipMenuSettings& settings, CodeBuffer& buffer)
{
    // The header goes first because the functions after it use natives that its includes declare.
    AppendHeader(buffer);
    AppendPluginInit(settings, buffer);
    AppendVipMenu(settings, buffer);
    AppendSpawnPlayer(buffer);
    AppendMenuHandler(settings, buffer);
}

} // namespace brastel
