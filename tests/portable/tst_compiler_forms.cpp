// SPDX-License-Identifier: GPL-3.0-or-later
// Forms typed into the fields of each kind's plugin, with what the AMX Mod X compilers of 1.10
// and 1.8.2 make of that plugin, as recorded from them: the check for a version calls the field an
// error exactly when that version's compiler rejects the plugin. Where BRASTEL_AMXXPC_1_10 and
// BRASTEL_AMXXPC_1_8_2 name the compilers (the amxxpc programs of ../shared/pawn-compiler), every
// recorded label is held to the compiler itself first, so that the table cannot drift from it.
//
// Each form starts from the worked example of its kind (tests/fixtures/KIND_example.json): the
// field lands in its usual place, between the plugin's own names (the menu handler's s_Data[6]
// and i_Key, the JailBreak handler's Players[32], the DeathRun globals).

#include "core/Messages.h"
#include "core/SettingsJson.h"
#include "kinds/PluginKinds.h"

#include <doctest/doctest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace brastel;

namespace {

// The windows and the page show the check's messages in Russian.
[[maybe_unused]] const bool RussianMessages = (SetMessageLanguage(MessageLanguage::Russian), true);

// A verdict on the whole plugin, not on the field alone. Warnings do not count: CompilerAccepts
// looks only for the output file and the closing "Done.", so a form the compiler merely warns
// about is still Compiles.
enum class Label { Compiles, Fails };
// Short names keep each row of the table on one line. The tests also map their booleans onto them:
// an accepted plugin becomes C, and an error found by the check must match F.
constexpr Label C = Label::Compiles;
constexpr Label F = Label::Fails;

// One row of the table. The strings are literals, so the pointers stay valid for the whole run.
// The two labels are separate members of the same type so that HoldLabelsToTheCompiler can be told
// which one to read through a pointer to member.
struct FormCase {
    const char* kind;
    // Keys separated by dots, each with an optional index in brackets, as in "rows[0].itemText".
    // The path has to name a field that the example already has: SettingsWith would add an unknown
    // key to the JSON instead of reporting it.
    const char* path; // as brastel-gen spells it
    // The text as typed, after C++ has read its escapes: "a\\\nb" is the letter a, a backslash, a
    // line break and the letter b. It is stored as a JSON string even for fields that usually hold
    // a number, such as terrorists.health.
    const char* value;
    // The labels differ where the compilers do: __LINE__ as the menu's accessFlag compiles on 1.10
    // and fails on 1.8.2, so one row can demand opposite answers from the check.
    Label newer; // AMX Mod X 1.10
    Label older; // AMX Mod X 1.8.2
};

// clang-format off
const FormCase Cases[] = {
    {"menu", "accessFlag", "EOS", C, C},
    {"menu", "accessFlag", "cellbits", C, C},
    {"menu", "accessFlag", "__LINE__", C, F},
    {"menu", "accessFlag", "MAX_PLAYERS", C, F},
    {"menu", "accessFlag", "PLUGIN_HANDLED", C, C},
    {"menu", "accessFlag", "MENU_EXIT", C, C},
    {"menu", "accessFlag", "CSW_AK47", C, C},
    {"menu", "accessFlag", "is_user_admin(id)", F, F},
    {"menu", "accessFlag", "cs_get_user_money(id)", F, F},
    {"menu", "accessFlag", "HAM_SUPERCEDE", F, F},
    {"menu", "accessFlag", "defined cs_get_user_money", C, C},
    {"menu", "accessFlag", "sizeof s_Data", C, C},
    {"menu", "accessFlag", "charsmax(s_Name)", C, C},
    {"menu", "accessFlag", "tagof(Float:)", C, F},
    {"menu", "accessFlag", "Float:ADMIN_KICK", C, C},
    {"menu", "accessFlag", "Foo:ADMIN_KICK", C, C},
    {"menu", "accessFlag", "ADMIN_KICK char", C, C},
    {"menu", "accessFlag", "i_Key++", C, C},
    {"menu", "accessFlag", "'''", C, C},
    {"menu", "accessFlag", "s_Data", F, F},
    {"menu", "accessFlag", "s_Data[5]", C, C},
    {"menu", "accessFlag", "s_Data[6]", F, F},
    {"menu", "accessFlag", "punkt2[id]", C, C},
    {"menu", "accessFlag", "punkt2[33]", F, F},
    {"menu", "accessFlag", "1 ? ADMIN_KICK : \"x\"", F, F},
    {"menu", "accessFlag", "PLUGIN", F, F},
    {"menu", "accessFlag", "sizeof PLUGIN", F, F},
    {"menu", "accessFlag", "AMXX_VERSION_STR", F, F},
    {"menu", "accessFlag", "MMENU", F, F},
    {"menu", "accessFlag", "server_menu(id)", C, C},
    {"menu", "accessFlag", "MMENU(id)", F, F},
    {"menu", "accessFlag", "0x80000000 / -1", F, F},
    {"menu", "accessFlag", "ADMIN_KICK) || (0", C, C},
    {"menu", "accessFlag", "ADMIN_KICK, 1", C, C},
    {"menu", "accessFlag", "s_Data, 1", C, C},
    {"menu", "accessFlag", "1, s_Data", F, F},
    {"menu", "accessFlag", "i_Key++, ADMIN_KICK", C, C},
    {"menu", "accessFlag", "ADMIN_KICK, foo", F, F},
    {"menu", "accessFlag", "ADMIN_KICK,", F, F},
    {"menu", "accessFlag", "1, 0x80000000 / -1", F, F},
    {"menu", "accessFlag", "get_players(s_Name, i_Key)", F, F},
    {"menu", "accessFlag", "read_flags(s_Data)", C, C},
    {"menu", "accessFlag", "ADMIN_KICK \\\n", C, C},
    {"menu", "accessFlag", "ADMIN_KICK // x \\\n", F, F},
    {"menu", "rows[0].itemText", "a\" + \"b", C, F},
    {"menu", "rows[0].itemText", "a\" + __DATE__ + \"b", C, F},
    {"menu", "rows[0].itemText", "a\" + PLUGIN + \"b", C, F},
    {"menu", "rows[0].itemText", "a\" \"b", F, F},
    {"menu", "rows[0].itemText", "a\" + 1 + \"b", F, F},
    {"menu", "rows[0].itemText", "a\\\n   b", C, C},
    {"menu", "rows[0].itemText", "a\" +\n\"b", C, F},
    {"menu", "rows[0].itemText", "a\" // x\n + \"b", C, F},
    {"menu", "rows[0].itemText", "a\\ // x\nb", F, F},
    {"menu", "rows[0].itemText", "a^\\\nb", F, F},
    {"menu", "rows[0].itemText", "a\", \"b", F, F},
    {"menu", "rows[0].itemText", "a\" // x", F, F},
    {"menu", "pluginName", "a\" + \"b", C, F},
    {"menu", "pluginName", "a\" // x", C, C},
    {"menu", "pluginName", "a\\\n b", C, C},
    {"menu", "pluginName", "a\" + VERSION + \"b", C, F},
    {"menu", "pluginName", "a\" + 1", F, F},
    {"menu", "command", "say /a\" + \"b", C, F},
    {"menu", "command", "say /a\\\nb", C, C},
    {"vip", "accessFlag", "is_user_admin(id)", F, F},
    {"vip", "accessFlag", "cs_get_user_money(id)", C, C},
    {"vip", "accessFlag", "CS_TEAM_T", C, C},
    {"vip", "accessFlag", "ADMIN_LEVEL_H|ADMIN_KICK", C, C},
    {"vip", "accessFlag", "get_user_name(id)", F, F},
    {"vip", "accessFlag", "VIPMenu", F, F},
    {"vip", "accessFlag", "VIPMenu(id)", C, C},
    {"vip", "accessFlag", "Spawn_player(id)", C, C},
    {"vip", "accessFlag", "plugin_precache()", F, F},
    {"vip", "accessFlag", "client_putinserver(id)", F, F},
    {"vip", "accessFlag", "plugin_init()", C, C},
    {"vip", "accessFlag", "defined VIPMenu", C, C},
    {"vip", "accessFlag", "tagof(id)", C, C},
    {"vip", "accessFlag", "tagof(bool:)", C, F},
    {"vip", "accessFlag", "__LINE__", C, F},
    {"vip", "accessFlag", "MAX_PLAYERS", C, F},
    {"vip", "accessFlag", "EngFunc_Spawn", F, F},
    {"vip", "accessFlag", "IN_ATTACK", C, C},
    {"vip", "accessFlag", "kRenderFxGlowShell", C, C},
    {"vip", "accessFlag", "\"a\" + \"b\"", F, F},
    {"vip", "accessFlag", "1 ? ADMIN_KICK : \"x\"", F, F},
    {"vip", "accessFlag", "ADMIN_KICK % 0", F, F},
    {"vip", "accessFlag", "-5 / 2", C, C},
    {"vip", "deniedMessage", "a\" + \"b", C, F},
    {"vip", "deniedMessage", "a\\\n b", C, C},
    {"vip", "deniedMessage", "a\" + __TIME__ + \"b", C, F},
    {"vip", "deniedMessage", "a\" \"b", F, F},
    {"vip", "rows[0].itemText", "a\" + \"b", C, F},
    {"vip", "rows[0].itemText", "a\\\nb", C, C},
    {"vip", "rows[0].itemText", "a\", \"b", F, F},
    {"deathrun", "terrorists.health", "EOS", C, C},
    {"deathrun", "terrorists.health", "charmax", C, C},
    {"deathrun", "terrorists.health", "__LINE__", C, F},
    {"deathrun", "terrorists.health", "HAM_SUPERCEDE", C, C},
    {"deathrun", "terrorists.health", "CS_TEAM_T", C, C},
    {"deathrun", "terrorists.health", "is_user_admin(i)", F, F},
    {"deathrun", "terrorists.health", "g_buttons", C, C},
    {"deathrun", "terrorists.health", "Activated", C, C},
    {"deathrun", "terrorists.health", "Activated++", C, C},
    {"deathrun", "terrorists.health", "i++", C, C},
    {"deathrun", "terrorists.health", "--i", C, C},
    {"deathrun", "terrorists.health", "sizeof i", C, C},
    {"deathrun", "terrorists.health", "sizeof g_buttons", C, C},
    {"deathrun", "terrorists.health", "charsmax(i)", C, C},
    {"deathrun", "terrorists.health", "defined Activated", C, C},
    {"deathrun", "terrorists.health", "defined Foo", C, C},
    {"deathrun", "terrorists.health", "tagof(Float:)", C, F},
    {"deathrun", "terrorists.health", "tagof Activated", C, C},
    {"deathrun", "terrorists.health", "Float:100", C, C},
    {"deathrun", "terrorists.health", "bool:1", C, C},
    {"deathrun", "terrorists.health", "Foo:100", C, C},
    {"deathrun", "terrorists.health", "2 char", C, C},
    {"deathrun", "terrorists.health", "100); (0", C, C},
    {"deathrun", "terrorists.health", "100), (0", C, C},
    {"deathrun", "terrorists.health", "0x80000000 / -1", F, F},
    {"deathrun", "terrorists.health", "(-2147483647-1) % -1", F, F},
    {"deathrun", "terrorists.health", "-5 / 2", C, C},
    {"deathrun", "terrorists.health", "'''", C, C},
    {"deathrun", "terrorists.health", "''", F, F},
    {"deathrun", "terrorists.health", "100 \\\n", C, C},
    {"deathrun", "terrorists.health", "100 // x \\\n", F, F},
    {"deathrun", "terrorists.health", "100 \\ // x\n", F, F},
    {"deathrun", "terrorists.health", "i[0]", F, F},
    {"deathrun", "terrorists.health", "Activated(1)", F, F},
    {"deathrun", "terrorists.health", "Activate", F, F},
    {"deathrun", "terrorists.health", "Activate(i)", C, C},
    {"deathrun", "terrorists.health", "event_new_round(i)", C, C},
    {"deathrun", "terrorists.health", "fwdTouch(i, i)", C, C},
    {"deathrun", "terrorists.health", "fwdTouch(i)", F, F},
    {"deathrun", "terrorists.health", "key(i, i, i, i, 1.0)", C, C},
    {"deathrun", "terrorists.health", "cs_get_user_team(i)", C, C},
    {"deathrun", "terrorists.health", "_:cs_get_user_team(i)", C, C},
    {"deathrun", "terrorists.health", "get_user_team(i)", C, C},
    {"deathrun", "terrorists.health", "get_user_team(i, Activated)", F, F},
    {"deathrun", "dhudText", "a\" + \"b", C, F},
    {"deathrun", "dhudText", "a\\\n b", C, C},
    {"deathrun", "dhudText", "a\" // x", F, F},
    {"jailbreak", "terrorists.health", "Players", F, F},
    {"jailbreak", "terrorists.health", "Players[40]", F, F},
    {"jailbreak", "terrorists.health", "Players[31]", C, C},
    {"jailbreak", "terrorists.health", "Players[-1]", F, F},
    {"jailbreak", "terrorists.health", "sizeof Players", C, C},
    {"jailbreak", "terrorists.health", "charsmax(Players)", C, C},
    {"jailbreak", "terrorists.health", "charsmax (Players)", C, C},
    {"jailbreak", "terrorists.health", "charsmax Players", F, F},
    {"jailbreak", "terrorists.health", "Players char", F, F},
    {"jailbreak", "terrorists.health", "Players++", F, F},
    {"jailbreak", "terrorists.health", "Players[0]++", C, C},
    {"jailbreak", "terrorists.health", "Players[i]--", C, C},
    {"jailbreak", "terrorists.health", "playerCount(1)", F, F},
    {"jailbreak", "terrorists.health", "get_players(Players, playerCount)", C, C},
    {"jailbreak", "terrorists.health", "get_players(Players, 5)", F, F},
    {"jailbreak", "terrorists.health", "get_players(Players[0], playerCount)", F, F},
    {"jailbreak", "terrorists.health", "get_user_name(i, Players, 31)", C, C},
    {"jailbreak", "terrorists.health", "get_user_name(i, 5, 31)", F, F},
    {"jailbreak", "terrorists.health", "random_num(1)", F, F},
    {"jailbreak", "terrorists.health", "random_num(Players, 5)", F, F},
    {"jailbreak", "terrorists.health", "random_num(Players[1], 5)", C, C},
    {"jailbreak", "terrorists.health", "igrajb", F, F},
    {"jailbreak", "terrorists.health", "igrajb(i)", C, C},
    {"jailbreak", "terrorists.health", "igrajb()", F, F},
    {"jailbreak", "terrorists.health", "is_user_admin(i)", C, C},
    {"jailbreak", "terrorists.health", "cs_get_user_money(i)", C, C},
    {"jailbreak", "terrorists.health", "find_sky_ent(i)", F, F},
    {"jailbreak", "terrorists.health", "HAM_SUPERCEDE", C, C},
    {"jailbreak", "terrorists.health", "MAX_PLAYERS", C, F},
    {"jailbreak", "terrorists.health", "tagof(Float:1)", F, F},
    {"jailbreak", "terrorists.health", "sizeof Players[]", C, C},
    {"jailbreak", "terrorists.health", "sizeof Players[0]", F, F},
    {"jailbreak", "terrorists.health", "defined(Players)", C, C},
    {"jailbreak", "terrorists.health", "defined 5", F, F},
    {"jailbreak", "terrorists.health", "1 ? ADMIN_KICK : \"x\"", F, F},
    {"jailbreak", "terrorists.health", "\"a\" + \"b\"", F, F},
    {"jailbreak", "counterTerrorists.armor", "EOS", C, C},
    {"jailbreak", "counterTerrorists.armor", "CS_ARMOR_VESTHELM", C, C},
    {"jailbreak", "counterTerrorists.armor", "Players", F, F},
    {"jailbreak", "counterTerrorists.armor", "Players[32]", F, F},
    {"jailbreak", "counterTerrorists.armor", "100) (0", F, F},
    {"jailbreak", "counterTerrorists.armor", "100); (0", C, C},
    {"jailbreak", "counterTerrorists.armor", "(100, 50)", C, C},
    {"jailbreak", "counterTerrorists.armor", "100, 50", F, F},
    {"jailbreak", "counterTerrorists.armor", "Players[(1, 40)]", F, F},
    {"jailbreak", "counterTerrorists.armor", "i = 100", C, C},
    {"jailbreak", "counterTerrorists.armor", "playerCount += 5", C, C},
    {"jailbreak", "counterTerrorists.armor", "cellmax + 1", C, C},
    {"jailbreak", "counterTerrorists.armor", "0x80000000 / -1", F, F},
    {"jailbreak", "counterTerrorists.armor", "1/0", F, F},
    {"jailbreak", "counterTerrorists.weaponName", "weapon_\" + \"ak47", C, F},
    {"jailbreak", "counterTerrorists.weaponName", "weapon_\\\nak47", C, C},
    {"jailbreak", "counterTerrorists.weaponName", "weapon_ak47\" // x", F, F},
    {"jailbreak", "counterTerrorists.weaponName", "a\", \"b", F, F},
    // names of another function: not known where the field stands
    {"menu", "accessFlag", "i_Menu", F, F},
    {"vip", "accessFlag", "vip_menu", F, F},
    {"deathrun", "terrorists.health", "ent", F, F},
    {"deathrun", "terrorists.health", "idactivator", F, F},
    {"jailbreak", "counterTerrorists.armor", "Players[playerCount]", C, C},
};
// clang-format on

std::string CaseName(const FormCase& form, std::string_view version)
{
    // Line breaks are shown as a pilcrow so that a failure report stays on one line: the value
    // "100 \\\n" is printed as 100 \¶. The sign takes more than one byte in UTF-8, so it is
    // appended as a string and not as a char.
    std::string value;
    for (const char c : std::string_view(form.value))
        value += c == '\n' ? std::string("¶") : std::string(1, c);
    // The version is part of the name because each row is tested once for each version, and the
    // label alone would not tell which of the two runs failed.
    return std::string(form.kind) + " " + form.path + " «" + value + "» on " + std::string(version);
}

// A file that cannot be opened gives an empty string, not an error. For a fixture the failure then
// shows up in SettingsWith, where the JSON parser throws on empty input.
std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode hands over the bytes as stored, with no translation of line ends on any
    // platform.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The worked example of the kind with the field at path set to value.
std::string SettingsWith(const FormCase& form)
{
    // The kind picks the fixture, so "menu" reads menu_example.json. It is parsed anew for each
    // call, so a value set for one row cannot leak into the next.
    nlohmann::json settings = nlohmann::json::parse(
        ReadFile(std::string(BRASTEL_FIXTURES_DIR) + "/" + form.kind + "_example.json"));
    // A pointer and not a reference, because it has to move down one level at a time. At the end
    // it points at the field inside settings, and assigning through it changes the document that
    // is dumped.
    nlohmann::json* at = &settings;
    std::string_view path = form.path;
    // Each pass takes one key and at most one index. For "rows[0].itemText" the first pass takes
    // the key rows and then index 0, and drops the dot; the second takes itemText, finds no
    // further separator and empties the path.
    while (!path.empty()) {
        // The key ends at the next dot or bracket. With neither left, end is npos and substr takes
        // all the rest.
        const std::size_t end = path.find_first_of(".[");
        const std::string_view key = path.substr(0, end);
        // The key is empty when the path stands at a bracket already, as after the first index of
        // "a[0][1]". Looking up an empty key there would be wrong for an array, so the step is
        // skipped.
        if (!key.empty())
            at = &(*at)[std::string(key)];
        // remove_prefix may not be given more than the length of the view, so npos is turned into
        // the size, which ends the loop.
        path.remove_prefix(end == std::string_view::npos ? path.size() : end);
        if (path.starts_with("[")) {
            // The table has to close each bracket it opens and put digits between them: the
            // position found here is used without a test, and stoul throws on anything that does
            // not start as a number.
            const std::size_t close = path.find(']');
            // Position 0 is the opening bracket, so the digits start at 1 and there are close - 1
            // of them: for "[0]" close is 2 and one digit is read. The element has to exist in the
            // example, since indexing past the end would extend the array.
            at = &(*at)[std::stoul(std::string(path.substr(1, close - 1)))];
            path.remove_prefix(close + 1);
        }
        if (path.starts_with("."))
            path.remove_prefix(1);
    }
    *at = form.value;
    // Dumping escapes the quotes, backslashes and line breaks in the value, so that the settings
    // reader gets back exactly the characters of the table.
    return settings.dump();
}

// What one row gives for one version. Only error depends on the version; the plugin text is
// generated from the settings alone.
struct Checked {
    bool error = false;
    std::string plugin; // UTF-8
};

// Used by both tests: the recorded labels are compared with error, and the compilers are fed with
// plugin. Both therefore come from the same settings, read in the same way.
Checked CheckForm(const FormCase& form, AmxModXVersion version)
{
    Checked checked;
    // The kind is a string in the table but a type in the code. The visitor calls the lambda with
    // the matching type as its template argument, and the results leave through the captured
    // checked.
    const bool known = VisitPluginKind(form.kind, [&]<typename Kind>() {
        const typename Kind::Settings settings = ReadKindSettingsJson<Kind>(SettingsWith(form));
        // The check is given the same encoding in which CompilerAccepts saves the source, so both
        // judge the same bytes.
        const std::vector<Finding> findings = Kind::Check(settings, Windows1251Encoding(), version);
        // Findings of a lesser severity are ignored here, just as compiler warnings are ignored in
        // the labels.
        checked.error = std::any_of(findings.begin(), findings.end(), [](const Finding& finding) {
            return finding.severity == Severity::Error;
        });
        // Generated even when the check found an error, since the rows marked F need a plugin for
        // the compiler to reject.
        checked.plugin = Kind::Generate(settings);
    });
    // Without this a misspelled kind would leave error at false, and its rows marked C would pass
    // with nothing checked. REQUIRE ends the test case at once.
    REQUIRE(known);
    return checked;
}

// ---- the real compiler -------------------------------------------------------------------------

struct Compiler {
    std::filesystem::path program;
    std::string variable;
};

// A variable that is unset and one that is set to nothing both mean that there is no compiler to
// ask, which is not a failure.
std::optional<Compiler> CompilerNamed(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value || !*value)
        return std::nullopt;
    // Made absolute while the test's own working folder still applies: the command later changes
    // to the compiler's folder, where a relative path would point elsewhere.
    return Compiler{std::filesystem::absolute(value), variable};
}

// The folder of this run's plugins, and the one that gives the 1.8.2 compiler the DHUD natives.
const std::filesystem::path& WorkFolder()
{
    // Created on the first call and kept for the run. The first call may come from two compiler
    // threads at once; the language guarantees that only one of them runs the initialiser while
    // the other waits. It does not run again, so the folder may be removed only after the last
    // compilation.
    static const std::filesystem::path folder = [] {
        // The random suffix keeps runs that go on at the same time from overwriting each other's
        // sources and outputs.
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("brastel-compiler-forms-" +
                                            std::to_string(std::random_device()()));
        // Creates the run's folder and include below it in one call; both have to exist before the
        // file is written.
        std::filesystem::create_directories(path / "include");
        // AMX Mod X 1.8.2 has no dhudmessage.inc, which the DeathRun plugin includes before 1.8.3: a
        // server admin installs it beside the compiler. These are the natives as 1.8.3 and later
        // declare them (amxmodx.inc).
        std::ofstream(path / "include" / "dhudmessage.inc")
            << "native set_dhudmessage(red = 200, green = 100, blue = 0, Float:x = -1.0, Float:y = 0.35, "
               "effects = 0, Float:fxtime = 6.0, Float:holdtime = 12.0, Float:fadeintime = 0.1, "
               "Float:fadeouttime = 0.2);\n"
               "native show_dhudmessage(index, const message[], any:...);\n";
        return path;
    }();
    return folder;
}

// Compiles the plugin (UTF-8, saved in windows-1251 as the labels were made) with the compiler, run
// from its own folder with an empty standard input: it compiled when its output file is there and
// it said "Done." (1.8.2 exits with 0 after a failure, too).
bool CompilerAccepts(const Compiler& compiler, const std::string& plugin, const std::string& name)
{
#if defined(_WIN32)
    (void)compiler, (void)plugin, (void)name;
    // FAIL throws, so the return after it only satisfies the function's type.
    FAIL("the compiler runs on POSIX systems only");
    return false;
#else
    // The name has to be unique among compilations running at the same time, as it decides both
    // the source and the output file.
    const std::filesystem::path source = WorkFolder() / (name + ".sma");
    const std::filesystem::path output = WorkFolder() / (name + ".amxx");
    // Both versions use the same names, form0, form1 and so on. An output left by the first
    // compiler would make a plugin rejected by the second look compiled. Removing a file that does
    // not exist is no error.
    std::filesystem::remove(output);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // compiler opens the file.
    std::ofstream(source, std::ios::binary) << EncodePluginBytes(plugin, Windows1251Encoding()).bytes;
    // The single quotes allow spaces in the paths, but a path must not contain a single quote
    // itself. If the change of folder fails, && keeps the compiler from starting, no output
    // appears and the result is false. Error output is merged into the pipe so that all the
    // compiler says is read in one place.
    const std::string command = "cd '" + compiler.program.parent_path().string() + "' && ./'" +
                                compiler.program.filename().string() + "' '" + source.string() + "' '-o" +
                                output.string() + "' '-i" + (WorkFolder() / "include").string() +
                                "/' < /dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    REQUIRE(pipe);
    std::string said;
    char buffer[4096];
    // Reads until the compiler closes its end. Stopping early could leave it blocked on a full
    // pipe, or cut off the "Done." that comes late in its output.
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
        said.append(buffer, read);
    pclose(pipe);
    return std::filesystem::exists(output) && said.find("Done.") != std::string::npos;
#endif
}

// Compiles each row's plugin and compares the outcome with the label that the member pointer
// selects, &FormCase::newer or &FormCase::older. The version must belong to the same compiler: it
// names the failing case and is passed to the check, though only the plugin text is used here.
void HoldLabelsToTheCompiler(const Compiler& compiler, AmxModXVersion version, Label FormCase::* label)
{
    // Two at a time: the machines that run the tests have two cores.
    const std::size_t count = std::size(Cases);
    // One slot for each row, filled in table order, so that results can be matched to rows by
    // index whichever compiler finishes first.
    std::vector<std::future<bool>> results(count);
    for (std::size_t index = 0; index < count; ++index) {
        const std::string plugin = CheckForm(Cases[index], version).plugin;
        // The async policy demands a thread of its own; the default could put the work off until
        // get and run the pair one after the other. The plugin and index are copied because they
        // change with each pass, while the compiler outlives all the threads, which are waited for
        // before the function returns.
        results[index] = std::async(std::launch::async, [&compiler, plugin, index] {
            return CompilerAccepts(compiler, plugin, "form" + std::to_string(index));
        });
        // Waits after each odd index, when a pair is running, and after the last row, which may
        // stand alone if the count is odd.
        if (index % 2 == 1 || index + 1 == count) {
            // Starts at the even index of the pair: at index 3 it collects 2 and 3, and at a last
            // index of 4 only 4.
            for (std::size_t done = index - index % 2; done <= index; ++done) {
                const std::string name = CaseName(Cases[done], AmxModXVersionName(version));
                INFO(name);
                // get waits for the compiler, rethrows what its thread threw, and may be called
                // just once for each future. CHECK goes on after a mismatch, so one run reports
                // all the rows that disagree.
                CHECK((results[done].get() ? C : F) == Cases[done].*label);
            }
        }
    }
}

} // namespace

// Needs no compiler, so it runs on each machine and platform that builds the tests. Both
// directions count: an error for a form that compiles fails the test just as a missed error does.
TEST_CASE("checkAgreesWithTheRecordedLabels")
{
    for (const FormCase& form : Cases) {
        // Pairs each version with its own label, so a row is checked twice. For the menu's
        // MAX_PLAYERS the check must find no error for 1.10 and must find one for 1.8.2.
        for (const auto& [version, label] :
             {std::pair{AmxModXVersion::V1_10, form.newer}, std::pair{AmxModXVersion::V1_8_2, form.older}}) {
            const std::string name = CaseName(form, AmxModXVersionName(version));
            INFO(name);
            // An equality of two booleans: error is expected to be true exactly where the label is
            // F.
            CHECK(CheckForm(form, version).error == (label == F));
        }
    }
    // Each message that these forms made the check say has its Russian in the catalogue.
    const std::vector<std::string> missing = MessagesWithoutRussian();
    // Joined into one text so that a single failure lists all the untranslated messages instead of
    // the first one only.
    std::string names;
    for (const std::string& message : missing)
        names += message + "\n";
    CHECK_MESSAGE(missing.empty(), "no Russian for:\n" << names);
}

// The two compilers are independent: with only one of them named, its labels are still tested, and
// the message tells that the other column was not fully covered by this run.
TEST_CASE("recordedLabelsAreTheCompilers")
{
    const std::optional<Compiler> newer = CompilerNamed("BRASTEL_AMXXPC_1_10");
    const std::optional<Compiler> older = CompilerNamed("BRASTEL_AMXXPC_1_8_2");
    if (!newer || !older)
        MESSAGE(
            "BRASTEL_AMXXPC_1_10 and BRASTEL_AMXXPC_1_8_2 name no compilers: the labels stay as recorded");
    if (newer)
        HoldLabelsToTheCompiler(*newer, AmxModXVersion::V1_10, &FormCase::newer);
    if (older)
        HoldLabelsToTheCompiler(*older, AmxModXVersion::V1_8_2, &FormCase::older);
    // Comes after both calls because they share the folder. With no compiler named, this call
    // creates the folder first and then removes it, so nothing stays behind in either case.
    std::filesystem::remove_all(WorkFolder());
}
