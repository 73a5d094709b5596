// SPDX-License-Identifier: GPL-3.0-or-later
// What a plugin puts on a game server: its file name, the plugin list merge as AMX Mod X reads
// the list, the package's files and the note for the admin.

#include "core/server/PackageReadme.h"
#include "core/server/PluginList.h"
#include "core/server/ServerPlugin.h"
#include "kinds/PluginKinds.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace brastel;

using Strings = std::vector<std::string>;

// Takes one character at a time: the first byte gives the length, and the bytes after it must be
// continuation bytes. For "Щ", 0xD0 0xA9, the lead gives length 2 and 0xA9 & 0xC0 is 0x80. Leads
// from 0x80 to 0xC1 get length 0, as they cannot start a character in UTF-8. An empty text passes.
bool IsWellFormedUtf8(std::string_view text)
{
    for (std::size_t index = 0; index < text.size();) {
        const auto lead = static_cast<unsigned char>(text[index]);
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC2 ? 2
                                                  : 0;
        // Must come before the inner loop, which would otherwise read past the end when a
        // character is cut off, such as a final 0xC3. Refusing length 0 also keeps the outer loop
        // from standing still.
        if (length == 0 || index + length > text.size())
            return false;
        for (std::size_t at = index + 1; at < index + length; ++at) {
            if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
                return false;
        }
        index += length;
    }
    return true;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

TEST_CASE("serverPluginName")
{
    struct Row {
        const char* name;
        std::string pluginName;
        std::string expected;
    };
    // Longer than the limit on purpose of length alone: all its characters are allowed, so the
    // expected name is simply its beginning.
    const std::string longName(100, 'a');
    // Runs of refused characters become one "_", and separators at either end are dropped:
    // "-_-100% DR-" gives "100_DR". The last row has 63 letters, a blank and "c". The blank
    // becomes "_", the cut at 64 would leave it at the end, and it is dropped, so 63 letters
    // remain. The literal with the bad bytes is split because "\xfeab" would be read as one hex
    // escape.
    const Row rows[] = {
        {"plain", "MyMenu", "MyMenu"},
        {"Russian spelt in Latin letters", "Меню сервера", "Menyu_servera"},
        {"capitals and two-letter spellings", "Жёлтый Щит", "Zheltyy_Shchit"},
        {"hard and soft signs spelt as nothing", "Объезд", "Obezd"},
        {"a path is no path", "../../etc/passwd", "etc_passwd"},
        {"characters Windows refuses", "a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"a list's comment and blanks", "vip menu; debug", "vip_menu_debug"},
        {"dots and the extension", "menu.amxx", "menu_amxx"},
        {"starts with a letter or digit", "-_-100% DR-", "100_DR"},
        {"other scripts", "日本 menu", "menu"},
        {"bytes that are no UTF-8",
         "\xff\xfe"
         "ab\xc3",
         "ab"},
        {"nothing left", "  ...  ", "fallback"},
        {"empty", "", "fallback"},
        {"Windows devices", "CON", "CON_plugin"},
        {"Windows devices in any case", "lpt1", "lpt1_plugin"},
        {"only whole device names", "console", "console"},
        {"cut to the limit", longName, longName.substr(0, ServerPluginNameLimit)},
        {"no separator at the cut", std::string(ServerPluginNameLimit - 1, 'b') + " c", std::string(63, 'b')},
    };
    for (const Row& row : rows) {
        INFO(row.name);
        // The second argument is expected back only where nothing usable is left of the name, as
        // in the rows for an empty text and for dots and blanks.
        CHECK(ServerPluginName(row.pluginName, "fallback") == row.expected);
    }
}

TEST_CASE("kindPluginNames")
{
    // The name field where the kind has one, else the kind's name.
    CHECK(ServerPluginName<MenuPluginKind>(MenuSettings{}) == "MyMenu");
    CHECK(ServerPluginName<VipMenuPluginKind>(VipMenuSettings{}) == "vip");
    // DeathRun has a name field, but it is empty by default, so the expected result is the kind's
    // name.
    CHECK(ServerPluginName<DeathRunPluginKind>(DeathRunSettings{}) == "deathrun");
    JailBreakSettings jailBreak;
    jailBreak.pluginName = "Тюрьма 2";
    CHECK(ServerPluginName<JailBreakPluginKind>(jailBreak) == "Tyurma_2");
}

TEST_CASE("pluginListLoadsAsAmxModXReadsIt")
{
    struct Row {
        const char* name;
        std::string list;
        bool loads;
    };
    // The long rows depend on a line being read in pieces of 511 bytes. With 511 blanks in front,
    // or a comment of exactly 511 bytes, the name opens the next piece and counts as a line of its
    // own. With ";" and 500 letters, name and line feed bring the piece to 511 bytes, so the name
    // still belongs to the comment.
    const Row rows[] = {
        {"alone", "menu.amxx\n", true},
        {"without a final line break", "admin.amxx\nmenu.amxx", true},
        {"with debug", "menu.amxx debug\n", true},
        {"with a comment", "menu.amxx ; from Brastel\n", true},
        {"comment without a blank", "menu.amxx;old\n", true},
        {"blanks around, CR LF", "  \tmenu.amxx \r\n", true},
        {"commented out", "; menu.amxx\n", false},
        {"commented out after blanks", "   ;menu.amxx\n", false},
        {"second word", "other.amxx menu.amxx\n", false},
        {"longer name", "menu.amxxx\n", false},
        {"other case", "Menu.amxx\n", false},
        {"behind a byte-order mark", "\xEF\xBB\xBFmenu.amxx\n", false},
        {"after 511 bytes of a line: read as a line of its own", std::string(511, ' ') + "menu.amxx\n", true},
        {"after a comment of 511 bytes", ";" + std::string(510, 'x') + "menu.amxx\n", true},
        {"within a comment of 511 bytes", ";" + std::string(500, 'x') + "menu.amxx\n", false},
        {"empty", "", false},
    };
    for (const Row& row : rows) {
        INFO(row.name);
        CHECK(PluginListLoads(row.list, "menu.amxx") == row.loads);
    }
}

TEST_CASE("pluginListMerge")
{
    const std::string header = std::string(PluginListHeader) + "\n";
    struct Row {
        const char* name;
        std::optional<std::string> old;
        std::string expected;
    };
    // A missing list and an empty one are different cases: nullopt gets the header line, while ""
    // gets the plugin's line alone. Where text exists, the new line uses the list's own kind of
    // line break, and a last line without one is closed first so that the two names do not run
    // together.
    const Row rows[] = {
        {"missing: created", std::nullopt, header + "menu.amxx\n"},
        {"empty", "", "menu.amxx\n"},
        {"other lines and comments kept", "; mine\nadmin.amxx\n", "; mine\nadmin.amxx\nmenu.amxx\n"},
        {"last line without a break", "admin.amxx", "admin.amxx\nmenu.amxx\n"},
        {"CR LF kept", "; mine\r\nadmin.amxx", "; mine\r\nadmin.amxx\r\nmenu.amxx\r\n"},
        {"there with debug: unchanged", "menu.amxx debug\n; x\n", "menu.amxx debug\n; x\n"},
        {"there with a comment: unchanged", "a.amxx\nmenu.amxx ; mine", "a.amxx\nmenu.amxx ; mine"},
        {"commented out: the line added", "; menu.amxx\n", "; menu.amxx\nmenu.amxx\n"},
        {"Russian comment, no byte touched", "; Плагины\r\nmenu.amxx\r\n", "; Плагины\r\nmenu.amxx\r\n"},
    };
    for (const Row& row : rows) {
        INFO(row.name);
        const std::string merged = MergePluginList(row.old, "menu.amxx");
        CHECK(merged == row.expected);
        // Ties the merge to the reader: whatever was there before, the plugin has to load
        // afterwards. The commented-out row needs this, since its name is present in the list but
        // does not load.
        CHECK(PluginListLoads(merged, "menu.amxx"));
        CHECK(MergePluginList(merged, "menu.amxx") == merged); // never twice
    }
}

TEST_CASE("accessFlags")
{
    struct Row {
        const char* flag;
        std::optional<std::string> letters;
    };
    // A letter stands for a bit counted from "a" as 0, so 1<<19 is "t" and 1<<25 would be "z".
    // 1<<26 lies past the last letter, and 0 has no bit to name, so both give nullopt. An
    // expression that cannot be worked out as a constant, or has a bracket too many, gives nullopt
    // as well.
    const Row rows[] = {
        {"ADMIN_LEVEL_H", "t"},
        {"ADMIN_IMMUNITY", "a"},
        {"ADMIN_USER", "z"},
        {"ADMIN_KICK|ADMIN_BAN", "cd"},
        {"(ADMIN_KICK | ADMIN_BAN)", "cd"},
        {"1<<19", "t"},
        {"0", std::nullopt},
        {"ADMIN_ALL", std::nullopt},
        {"1<<26", std::nullopt},
        {"-1", std::nullopt},
        {"read_flags(\"t\")", std::nullopt},
        {"ADMIN_LEVEL_H)", std::nullopt},
    };
    for (const Row& row : rows) {
        INFO(row.flag);
        CHECK(AccessFlagLetters(row.flag) == row.letters);
    }

    // Each test's flag up to the bracket that closes the test, once.
    const std::string source = "if(get_user_flags(id) & ADMIN_LEVEL_H)\r\n{\r\n"
                               "if(get_user_flags(id) & (ADMIN_KICK|ADMIN_BAN))\r\n"
                               "if(get_user_flags(id) & ADMIN_LEVEL_H)\r\n"
                               "if (get_user_flags(i)&ADMIN_CFG && alive)\r\n"
                               "if(get_user_flags(id) && x)\r\n"
                               "if(get_user_flags(id) & (ADMIN_KICK) | (ADMIN_BAN))\r\n";
    // The repeated ADMIN_LEVEL_H is listed once, and the line with "&&" directly after the call is
    // no flag test. Brackets go only when one pair encloses the whole flag:
    // "(ADMIN_KICK|ADMIN_BAN)" loses them, "(ADMIN_KICK) | (ADMIN_BAN)" keeps them.
    CHECK(AccessFlagsOfSource(source) == Strings{"ADMIN_LEVEL_H", "ADMIN_KICK|ADMIN_BAN",
                                                 "ADMIN_CFG && alive", "(ADMIN_KICK) | (ADMIN_BAN)"});
}

TEST_CASE("sourceModules")
{
    const std::string source = "#include amxmodx\r\n#include <fun>\r\n  #include \"cstrike.inc\"\r\n"
                               "#include <amxmisc>\r\n#tryinclude <hamsandwich>\r\n#include <fun>\r\n"
                               "// #include <engine>\r\n";
    // Names come in order of first appearance, each once and without ".inc". amxmodx and amxmisc
    // are left out, #tryinclude counts like #include, and the commented-out engine line does not.
    CHECK(SourceModules(source) == Strings{"fun", "cstrike", "hamsandwich"});
    CHECK(SourceModules(VipMenuPluginKind::Generate(VipMenuSettings{})) ==
          Strings{"fun", "cstrike", "engine"});
    CHECK(SourceModules(MenuPluginKind::Generate(MenuSettings{})).empty());
}

TEST_CASE("packageFiles")
{
    ServerPlugin plugin{"MyMenu", "plugin source\r\n", std::nullopt, std::nullopt};
    std::vector<ServerFile> files = ServerPackage(plugin);
    // The checks below index into the list, so the test stops here if the count is wrong.
    REQUIRE(files.size() == 3);
    CHECK(files[0].path == "README.txt");
    CHECK(files[1] == ServerFile{"addons/amxmodx/configs/plugins-brastel.ini",
                                 std::string(PluginListHeader) + "\nMyMenu.amxx\n"});
    CHECK(files[2] == ServerFile{"addons/amxmodx/scripting/MyMenu.sma", "plugin source\r\n"});

    // The length is passed because the data contains a zero byte. Built from the literal alone,
    // the string would end after "AMXX"; with 10 it holds all the bytes, as a binary file needs.
    plugin.compiled = std::string("AMXX\0bytes", 10);
    files = ServerPackage(plugin);
    REQUIRE(files.size() == 4);
    CHECK(files[2] == ServerFile{"addons/amxmodx/plugins/MyMenu.amxx", *plugin.compiled});
    CHECK(files[3].path == "addons/amxmodx/scripting/MyMenu.sma");
    // PluginFiles is the package without its first two entries, the note and the plugin list. The
    // comparison relies on those two standing in front.
    CHECK(PluginFiles(plugin) == std::vector<ServerFile>(files.begin() + 2, files.end()));
}

TEST_CASE("packageReadme")
{
    VipMenuSettings vip;
    vip.accessFlag = "ADMIN_KICK|ADMIN_BAN";
    ServerPlugin plugin{"vip", VipMenuPluginKind::Generate(vip), std::nullopt, std::nullopt};
    const std::string uncompiled = PackageReadme(plugin);
    CHECK(uncompiled.starts_with("\xEF\xBB\xBF"));
    CHECK(IsWellFormedUtf8(uncompiled));
    // Looks at each line feed in turn and asks for a carriage return before it, so a single line
    // with a bare line feed is caught and its position reported.
    for (std::size_t at = uncompiled.find('\n'); at != std::string::npos;
         at = uncompiled.find('\n', at + 1)) {
        INFO("line feed at " << at);
        CHECK(uncompiled[at - 1] == '\r');
    }
    CHECK(Contains(uncompiled, "Плагин vip для AMX Mod X"));
    CHECK(Contains(uncompiled, "./amxxpc vip.sma -ovip.amxx"));
    CHECK(Contains(uncompiled, "cstrike"));
    CHECK(Contains(uncompiled, "Модули: плагину нужны модули fun, cstrike, engine."));
    // One letter is enough because the plugin tests the flags with "&", which succeeds as soon as
    // one bit is shared. The "cd" in the sample users.ini line below comes from the same access
    // flag.
    CHECK(Contains(uncompiled, "буквы c, d: хватит любой"));
    CHECK(Contains(uncompiled, "\r\n\"STEAM_0:0:12345678\" \"\" \"cd\" \"ce\"\r\n"));
    CHECK(Contains(uncompiled, "\r\n   vip.amxx\r\n")); // the line to add by hand to an existing list

    // Compiled: no compile step, the .amxx listed, the compiler's modules.
    plugin.compiled = "amxx";
    // The source still includes fun, cstrike and engine. Expecting fun alone shows that the given
    // list takes precedence over the one read from the source.
    plugin.modules = Strings{"fun"};
    const std::string compiled = PackageReadme(plugin);
    CHECK_FALSE(Contains(compiled, "amxxpc"));
    CHECK(Contains(compiled, "addons/amxmodx/plugins/vip.amxx — плагин"));
    CHECK(Contains(compiled, "Модули: плагину нужен модуль fun.\r\n"));

    // Without access tests or modules; with a flag that is no constant; with a flag of 0.
    const std::string plain = PackageReadme({"MyMenu", MenuPluginKind::Generate(MenuSettings{}), {}, {}});
    CHECK(Contains(plain, "Модули: плагину хватает самого AMX Mod X."));
    CHECK_FALSE(Contains(plain, "users.ini"));
    // AccessFlagLetters gives nullopt for this call, so the note quotes the flag as written
    // instead of offering letters.
    vip.accessFlag = "read_flags(\"t\")";
    CHECK(Contains(PackageReadme({"vip", VipMenuPluginKind::Generate(vip), {}, {}}),
                   "Доступ: флаг «read_flags(\"t\")» не переводится в буквы users.ini сам"));
    // This constant is 0, and any flags combined with 0 by "&" give 0, so the test in the plugin
    // can never succeed. The note has to say that no player gets through.
    vip.accessFlag = "ADMIN_ALL";
    CHECK(Contains(PackageReadme({"vip", VipMenuPluginKind::Generate(vip), {}, {}}),
                   "не пропустит ни одного игрока"));
}
