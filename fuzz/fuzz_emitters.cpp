// SPDX-License-Identifier: GPL-3.0-or-later
// Drives CodeBuffer and every plugin kind's emitter with inputs decoded from the fuzzer's bytes.
//
// The emitters here are linked against the recording CodeBuffer (RecordingCodeBuffer.cpp),
// which builds the text with the reference append rule and keeps every fragment. Each run
// replays those fragments through the project's own CodeBuffer and requires the same text,
// so a fault in AppendFragment shows up on exactly the fragment sequences the emitters make.
// Besides: equal records give equal text, and a record whose texts hold no line break gives
// the line count that its plugin kind has.

#include "core/FieldPath.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzText.h"
#include "fuzz/RealCodeBuffer.h"
#include "fuzz/ReferenceBuffer.h"
#include "kinds/PluginKinds.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <type_traits>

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

// Runs a kind's emitter, then checks the text against the project's CodeBuffer fed the same
// fragments and against a second run on a copy of the record.
template <typename Kind>
std::string EmitAndCompare(const typename Kind::Settings& settings)
{
    RecordedFragments().clear();
    const std::string reference = Kind::Generate(settings);

    RealBuffer real;
    for (const std::string& fragment : RecordedFragments())
        real.Append({fragment});
    Require(real.Text() == reference, "CodeBuffer builds the text the reference append rule builds");

    const typename Kind::Settings copy = settings;
    Require(Kind::Generate(copy) == reference, "equal records give equal text");
    // Nothing recorded outlives the input, so that libFuzzer counts as many frees as allocations
    // and does not run a leak check after it.
    std::vector<std::string>().swap(RecordedFragments());
    return reference;
}

// A record decoded from the fuzzer's bytes through its field list. A list index is mostly a
// real entry or "nothing chosen", now and then a value no list can hold.
class FieldConsumer {
public:
    explicit FieldConsumer(FuzzedDataProvider& in) : in_(in) {}

    void operator()(const std::string&, bool& field) { field = in_.ConsumeBool(); }
    void operator()(const std::string&, std::string& field) { field = ConsumeText(in_); }
    void operator()(const std::string&, int& field, IntRange range)
    {
        switch (in_.ConsumeIntegralInRange(0, 7)) {
        case 0:
            field = in_.ConsumeIntegral<int>();
            break;
        case 1:
        case 2:
            field = -1;
            break;
        default:
            field = in_.ConsumeIntegralInRange(0, range.maximum);
        }
    }

private:
    FuzzedDataProvider& in_;
};

// True when no text field of the record holds a line break.
template <typename Settings>
bool TextsWithoutLineBreaks(const Settings& settings)
{
    bool found = false;
    ForEachField(settings, [&](const std::string&, const auto& field, auto...) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::string>)
            found = found || HasLineBreak(field);
    });
    return !found;
}

bool Contains(const std::string& text, const std::string& field)
{
    return text.find(field) != std::string::npos;
}

// A field as the plugin writes it for a native that formats it: every "%" twice.
std::string AsFormatText(const std::string& field)
{
    std::string written;
    for (const char c : field)
        written.append(c == '%' ? 2 : 1, c);
    return written;
}

// --- CodeBuffer on its own: arbitrary operation sequences ------------------------------------

std::optional<std::string> ConsumePiece(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return std::nullopt;
    case 1:
        return std::string("\r\n");
    case 2:
        return std::string("\r");
    case 3:
        return std::string("\n");
    default:
        return ConsumeText(in, 3);
    }
}

void CheckCodeBuffer(FuzzedDataProvider& in)
{
    RealBuffer real;
    std::string reference;
    // A measuring buffer given the same fragments counts every byte they write (GeneratedText
    // sizes its text so): the text's growth since the last Clear, whatever the append rule did.
    RealBuffer measuring(true);
    std::size_t appended = 0;
    const auto operations = in.ConsumeIntegralInRange(1, 64);
    for (int op = 0; op < operations && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0:
            real.Clear();
            reference.clear();
            measuring.Clear();
            appended = 0;
            break;
        case 1:
            reference = ConsumeText(in);
            real.SetText(reference);
            break;
        default: {
            std::vector<std::optional<std::string>> pieces(in.ConsumeIntegralInRange(1, 4));
            std::vector<bool> formatText(pieces.size());
            std::string fragment;
            for (std::size_t index = 0; index < pieces.size(); ++index) {
                pieces[index] = ConsumePiece(in);
                formatText[index] = in.ConsumeBool();
                fragment += formatText[index] ? AsFormatText(pieces[index].value_or(""))
                                              : pieces[index].value_or("");
            }
            real.Append(pieces, formatText);
            measuring.Append(pieces, formatText);
            const std::size_t before = reference.size();
            ReferenceAppend(reference, fragment);
            appended += reference.size() - before;
        }
        }
        Require(real.Text() == reference, "CodeBuffer follows the append rule after every operation");
        Require(measuring.Size() == appended && measuring.Text().empty(),
                "a measuring CodeBuffer counts the bytes the fragments write and keeps no text");
    }
}

// --- menu ------------------------------------------------------------------------------------

// Every fragment after the first adds one line: 39 fixed ones, one declaration and one reset
// per switch row, 13 for the HUD message (else 4 for the function that resets the switches,
// when there are any), 5 for the key bind, and per enabled row its item and case blocks (an
// admin-only switch adds its flag test: seven lines).
std::size_t MenuLineCount(const MenuSettings& s)
{
    std::size_t lines = 39 + (s.hudMessage ? 13 : 0) + (s.autoBind ? 5 : 0);
    bool anySwitch = false;
    for (int index = 0; index < MenuRowCount; ++index) {
        const MenuRow& row = s.rows[index];
        if (row.toggle) {
            lines += 2;
            anySwitch = true;
        }
        if (!s.IsRowEnabled(index))
            continue;
        if (row.toggle)
            lines += 8 + 15 + (row.adminOnly ? 7 : 0);
        else if (row.adminOnly)
            lines += 1 + 9;
        else
            lines += 1 + 4;
    }
    if (anySwitch && !s.hudMessage)
        lines += 4;
    return lines;
}

void CheckPlugin(const MenuSettings& s, const std::string& text)
{
    for (const std::string* field : {&s.pluginName, &s.version, &s.author, &s.command, &s.menuTitle})
        Require(Contains(text, *field), "menu fields go into the plugin unchanged");
    Require(Contains(text, s.rows[0].itemText), "row 1 is always part of the menu");
    if (TextsWithoutLineBreaks(s)) {
        Require(EndsWithLineBreak(text), "the menu plugin ends with CR LF");
        Require(CountLineBreaks(text) == MenuLineCount(s), "menu plugin line count");
    }
}

// --- VIP menu --------------------------------------------------------------------------------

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

void CheckPlugin(const VipMenuSettings& s, const std::string& text)
{
    for (const std::string* field : {&s.command, &s.accessFlag, &s.menuTitle})
        Require(Contains(text, *field), "VIP menu fields go into the plugin unchanged");
    Require(Contains(text, AsFormatText(s.deniedMessage)), "the denied message goes in as a format text");
    for (const VipMenuRow& row : s.rows) {
        if (row.enabled)
            Require(Contains(text, row.itemText), "an enabled row's item text goes into the plugin");
    }
    if (TextsWithoutLineBreaks(s)) {
        Require(EndsWithLineBreak(text), "the VIP menu plugin ends with CR LF");
        Require(CountLineBreaks(text) == VipLineCount(s), "VIP menu plugin line count");
    }
}

// --- DeathRun --------------------------------------------------------------------------------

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

void CheckPlugin(const DeathRunSettings& s, const std::string& text)
{
    for (const std::string* field : {&s.pluginName, &s.author, &s.version, &s.command, &s.terrorists.health,
                                     &s.counterTerrorists.health})
        Require(Contains(text, *field), "DeathRun fields go into the plugin unchanged");
    Require(Contains(text, AsFormatText(s.dhudText)), "the director HUD text goes in as a format text");
    if (TextsWithoutLineBreaks(s)) {
        Require(EndsWithLineBreak(text), "the DeathRun plugin ends with CR LF");
        Require(CountLineBreaks(text) == DeathRunLineCount(s), "DeathRun plugin line count");
    }
}

// --- JailBreak -------------------------------------------------------------------------------

std::size_t JailBreakOptionLines(const JailBreakTeamOptions& team)
{
    return (team.stripWeapons ? 1 : 0) + (team.speed ? 1 : 0) + (team.gravity ? 1 : 0) +
           (team.invisibility ? 1 : 0) + (team.giveWeapon ? 1 : 0);
}

void CheckPlugin(const JailBreakSettings& s, const std::string& text)
{
    for (const std::string* field :
         {&s.pluginName, &s.command, &s.author, &s.terrorists.health, &s.terrorists.armor,
          &s.counterTerrorists.health, &s.counterTerrorists.armor})
        Require(Contains(text, *field), "JailBreak fields go into the plugin unchanged");
    if (TextsWithoutLineBreaks(s)) {
        Require(EndsWithLineBreak(text), "the JailBreak plugin ends with CR LF");
        Require(CountLineBreaks(text) ==
                    40 + JailBreakOptionLines(s.terrorists) + JailBreakOptionLines(s.counterTerrorists),
                "JailBreak plugin line count");
    }
}

// --- every plugin kind ------------------------------------------------------------------------

// Decodes a record of the kind, emits it and checks the properties of its plugin text.
template <typename Kind>
void CheckKind(FuzzedDataProvider& in)
{
    typename Kind::Settings settings;
    ForEachField(settings, FieldConsumer(in));
    CheckPlugin(settings, EmitAndCompare<Kind>(settings));
}

} // namespace
} // namespace brastel_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brastel_fuzz;
    FuzzedDataProvider in(data, size);
    const int choice = in.ConsumeIntegralInRange<int>(0, int(PluginKindNames().size()));
    if (choice == 0) {
        CheckCodeBuffer(in);
        return 0;
    }
    int index = 0;
    ForEachPluginKind([&]<typename Kind>() {
        if (++index == choice)
            CheckKind<Kind>(in);
    });
    return 0;
}
