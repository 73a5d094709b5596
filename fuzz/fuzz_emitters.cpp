// Drives CodeBuffer and the four emitters with inputs decoded from the fuzzer's bytes.
//
// The emitters here are linked against the recording CodeBuffer (RecordingCodeBuffer.cpp),
// which builds the text with the reference append rule and keeps every fragment. Each run
// replays those fragments through the project's own CodeBuffer and requires the same text,
// so a fault in AppendFragment shows up on exactly the fragment sequences the emitters make.
// Besides: equal records give equal text, and a record whose texts hold no line break gives
// the line count that its plugin kind has.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzText.h"
#include "fuzz/RealCodeBuffer.h"
#include "fuzz/ReferenceBuffer.h"

#include "menu/MenuPlugin.h"
#include "modes/DeathRunPlugin.h"
#include "modes/JailBreakPlugin.h"
#include "vip/VipMenuPlugin.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>

namespace brastel_fuzz {
namespace {

using namespace brastel;

std::size_t CountLineBreaks(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++count;
    return count;
}

bool EndsWithLineBreak(const std::string& text)
{
    return text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
}

bool NoLineBreakIn(std::initializer_list<const std::string*> texts)
{
    for (const std::string* text : texts) {
        if (HasLineBreak(*text))
            return false;
    }
    return true;
}

// Runs one emitter, then checks the text against the project's CodeBuffer fed the same
// fragments and against a second run on a copy of the record in a reused buffer.
template <typename Settings, typename Emitter>
std::string EmitAndCompare(const Settings& settings, Emitter emit)
{
    CodeBuffer buffer;
    buffer.Clear();
    emit(settings, buffer);
    const std::string reference = buffer.Text();

    RealBuffer real;
    for (const std::string& fragment : RecordedFragments())
        real.Append({fragment});
    Require(real.Text() == reference, "CodeBuffer builds the text the reference append rule builds");

    const Settings copy = settings;
    buffer.SetText("left over from an earlier run\r\n");
    buffer.Clear();
    emit(copy, buffer);
    Require(buffer.Text() == reference, "equal records give equal text");
    return reference;
}

bool Contains(const std::string& text, const std::string& field)
{
    return text.find(field) != std::string::npos;
}

// --- CodeBuffer on its own: arbitrary operation sequences ------------------------------------

std::optional<std::string> ConsumePiece(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: return std::nullopt;
    case 1: return std::string("\r\n");
    case 2: return std::string("\r");
    case 3: return std::string("\n");
    default: return ConsumeText(in, 3);
    }
}

void CheckCodeBuffer(FuzzedDataProvider& in)
{
    RealBuffer real;
    std::string reference;
    const auto operations = in.ConsumeIntegralInRange(1, 64);
    for (int op = 0; op < operations && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0:
            real.Clear();
            reference.clear();
            break;
        case 1:
            reference = ConsumeText(in);
            real.SetText(reference);
            break;
        default: {
            std::vector<std::optional<std::string>> pieces(in.ConsumeIntegralInRange(1, 4));
            std::string fragment;
            for (auto& piece : pieces) {
                piece = ConsumePiece(in);
                fragment += piece.value_or("");
            }
            real.Append(pieces);
            reference = ReferenceAppend(reference, fragment);
        }
        }
        Require(real.Text() == reference, "CodeBuffer follows the append rule after every operation");
    }
}

// --- menu ------------------------------------------------------------------------------------

MenuSettings ConsumeMenuSettings(FuzzedDataProvider& in)
{
    MenuSettings s;
    for (std::string* text : {&s.pluginName, &s.version, &s.author, &s.accessFlag, &s.command,
                              &s.menuTitle, &s.titleColor, &s.bindKey, &s.hudText})
        *text = ConsumeText(in);
    s.autoBind = in.ConsumeBool();
    s.hudMessage = in.ConsumeBool();
    for (MenuRow& row : s.rows) {
        row.enabled = in.ConsumeBool();
        row.adminOnly = in.ConsumeBool();
        row.toggle = in.ConsumeBool();
        for (std::string* text : {&row.itemText, &row.color, &row.itemCommand, &row.offCommand})
            *text = ConsumeText(in);
    }
    return s;
}

bool MenuTextsWithoutLineBreaks(const MenuSettings& s)
{
    bool result = NoLineBreakIn({&s.pluginName, &s.version, &s.author, &s.accessFlag, &s.command,
                                 &s.menuTitle, &s.titleColor, &s.bindKey, &s.hudText});
    for (const MenuRow& row : s.rows)
        result = result && NoLineBreakIn({&row.itemText, &row.color, &row.itemCommand, &row.offCommand});
    return result;
}

// Every fragment after the first adds one line: 39 fixed ones, one declaration per switch row,
// 13 for the HUD message, 5 for the key bind, and per enabled row its item and case blocks.
std::size_t MenuLineCount(const MenuSettings& s)
{
    std::size_t lines = 39 + (s.hudMessage ? 13 : 0) + (s.autoBind ? 5 : 0);
    for (int index = 0; index < MenuRowCount; ++index) {
        const MenuRow& row = s.rows[index];
        if (row.toggle)
            ++lines;
        if (!s.IsRowEnabled(index))
            continue;
        if (row.toggle)
            lines += 8 + 15;
        else if (row.adminOnly)
            lines += 1 + 9;
        else
            lines += 1 + 4;
    }
    return lines;
}

void CheckMenu(FuzzedDataProvider& in)
{
    const MenuSettings s = ConsumeMenuSettings(in);
    const std::string text = EmitAndCompare(s, GenerateMenuPlugin);
    for (const std::string* field : {&s.pluginName, &s.version, &s.author, &s.command, &s.menuTitle})
        Require(Contains(text, *field), "menu fields go into the plugin unchanged");
    Require(Contains(text, s.rows[0].itemText), "row 1 is always part of the menu");
    if (MenuTextsWithoutLineBreaks(s)) {
        Require(EndsWithLineBreak(text), "the menu plugin ends with CR LF");
        Require(CountLineBreaks(text) == MenuLineCount(s), "menu plugin line count");
    }
}

// --- VIP menu --------------------------------------------------------------------------------

int ConsumeListIndex(FuzzedDataProvider& in, int entries)
{
    // Mostly a real entry or "nothing chosen", now and then a value no list can hold.
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return in.ConsumeIntegral<int>();
    case 1: case 2: return -1;
    default: return in.ConsumeIntegralInRange(0, entries - 1);
    }
}

VipMenuSettings ConsumeVipSettings(FuzzedDataProvider& in)
{
    VipMenuSettings s;
    for (std::string* text : {&s.command, &s.accessFlag, &s.menuTitle, &s.deniedMessage})
        *text = ConsumeText(in);
    for (VipMenuRow& row : s.rows) {
        row.enabled = in.ConsumeBool();
        row.ability = ConsumeListIndex(in, 10);
        row.weaponIndex = ConsumeListIndex(in, 25);
        row.itemText = ConsumeText(in);
        row.weaponText = ConsumeText(in);
    }
    return s;
}

// 61 lines with no row; an enabled row adds its item, three case lines (`case N:` and the
// braces), and a line each for an ability from the table and a chosen weapon.
std::size_t VipLineCount(const VipMenuSettings& s)
{
    std::size_t lines = 61;
    for (const VipMenuRow& row : s.rows) {
        if (!row.enabled)
            continue;
        lines += 1 + 3;
        if (row.ability >= 0 && row.ability <= 9)
            ++lines;
        if (row.weaponIndex != -1)
            ++lines;
    }
    return lines;
}

void CheckVip(FuzzedDataProvider& in)
{
    const VipMenuSettings s = ConsumeVipSettings(in);
    const std::string text = EmitAndCompare(s, GenerateVipMenuPlugin);
    for (const std::string* field : {&s.command, &s.accessFlag, &s.menuTitle, &s.deniedMessage})
        Require(Contains(text, *field), "VIP menu fields go into the plugin unchanged");
    bool withoutLineBreaks = NoLineBreakIn({&s.command, &s.accessFlag, &s.menuTitle, &s.deniedMessage});
    for (const VipMenuRow& row : s.rows) {
        if (row.enabled)
            Require(Contains(text, row.itemText), "an enabled row's item text goes into the plugin");
        withoutLineBreaks = withoutLineBreaks && NoLineBreakIn({&row.itemText, &row.weaponText});
    }
    if (withoutLineBreaks) {
        Require(EndsWithLineBreak(text), "the VIP menu plugin ends with CR LF");
        Require(CountLineBreaks(text) == VipLineCount(s), "VIP menu plugin line count");
    }
}

// --- DeathRun --------------------------------------------------------------------------------

void ConsumeTeam(FuzzedDataProvider& in, DeathRunTeamOptions& team)
{
    team.stripWeapons = in.ConsumeBool();
    team.speed = in.ConsumeBool();
    team.gravity = in.ConsumeBool();
    team.giveItems = in.ConsumeBool();
    for (std::string* text : {&team.health, &team.weaponCode, &team.ammoCode})
        *text = ConsumeText(in);
}

std::size_t DeathRunOptionLines(const DeathRunTeamOptions& team)
{
    return (team.stripWeapons ? 1 : 0) + (team.speed ? 1 : 0) + (team.gravity ? 1 : 0) +
           (team.giveItems ? 6 : 0);
}

// 66 fixed lines, plus the dhudmessage guard (2), `Activated = true;` (1) and the brace that
// closes the new-round block (1), plus the team options.
std::size_t DeathRunLineCount(const DeathRunSettings& s)
{
    return 66 + 4 + DeathRunOptionLines(s.terrorists) + DeathRunOptionLines(s.counterTerrorists);
}

void CheckDeathRun(FuzzedDataProvider& in)
{
    DeathRunSettings s;
    for (std::string* text : {&s.pluginName, &s.author, &s.version, &s.command, &s.dhudText})
        *text = ConsumeText(in);
    ConsumeTeam(in, s.terrorists);
    ConsumeTeam(in, s.counterTerrorists);

    const std::string text = EmitAndCompare(s, GenerateDeathRunPlugin);
    for (const std::string* field : {&s.pluginName, &s.author, &s.version, &s.command, &s.dhudText,
                                     &s.terrorists.health, &s.counterTerrorists.health})
        Require(Contains(text, *field), "DeathRun fields go into the plugin unchanged");
    if (NoLineBreakIn({&s.pluginName, &s.author, &s.version, &s.command, &s.dhudText,
                       &s.terrorists.health, &s.terrorists.weaponCode, &s.terrorists.ammoCode,
                       &s.counterTerrorists.health, &s.counterTerrorists.weaponCode,
                       &s.counterTerrorists.ammoCode})) {
        Require(EndsWithLineBreak(text), "the DeathRun plugin ends with CR LF");
        Require(CountLineBreaks(text) == DeathRunLineCount(s), "DeathRun plugin line count");
    }
}

// --- JailBreak -------------------------------------------------------------------------------

void ConsumeTeam(FuzzedDataProvider& in, JailBreakTeamOptions& team)
{
    team.stripWeapons = in.ConsumeBool();
    team.speed = in.ConsumeBool();
    team.gravity = in.ConsumeBool();
    team.invisibility = in.ConsumeBool();
    team.giveWeapon = in.ConsumeBool();
    for (std::string* text : {&team.health, &team.armor, &team.weaponName})
        *text = ConsumeText(in);
}

std::size_t JailBreakOptionLines(const JailBreakTeamOptions& team)
{
    return (team.stripWeapons ? 1 : 0) + (team.speed ? 1 : 0) + (team.gravity ? 1 : 0) +
           (team.invisibility ? 1 : 0) + (team.giveWeapon ? 1 : 0);
}

void CheckJailBreak(FuzzedDataProvider& in)
{
    JailBreakSettings s;
    for (std::string* text : {&s.pluginName, &s.command, &s.author})
        *text = ConsumeText(in);
    ConsumeTeam(in, s.terrorists);
    ConsumeTeam(in, s.counterTerrorists);

    const std::string text = EmitAndCompare(s, GenerateJailBreakPlugin);
    for (const std::string* field : {&s.pluginName, &s.command, &s.author, &s.terrorists.health,
                                     &s.terrorists.armor, &s.counterTerrorists.health,
                                     &s.counterTerrorists.armor})
        Require(Contains(text, *field), "JailBreak fields go into the plugin unchanged");
    if (NoLineBreakIn({&s.pluginName, &s.command, &s.author, &s.terrorists.health, &s.terrorists.armor,
                       &s.terrorists.weaponName, &s.counterTerrorists.health,
                       &s.counterTerrorists.armor, &s.counterTerrorists.weaponName})) {
        Require(EndsWithLineBreak(text), "the JailBreak plugin ends with CR LF");
        Require(CountLineBreaks(text) ==
                    40 + JailBreakOptionLines(s.terrorists) + JailBreakOptionLines(s.counterTerrorists),
                "JailBreak plugin line count");
    }
}

} // namespace
} // namespace brastel_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brastel_fuzz;
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: CheckCodeBuffer(in); break;
    case 1: CheckMenu(in); break;
    case 2: CheckVip(in); break;
    case 3: CheckDeathRun(in); break;
    case 4: CheckJailBreak(in); break;
    }
    return 0;
}
