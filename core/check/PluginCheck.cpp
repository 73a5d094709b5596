// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/PluginCheck.h"

#include "core/check/FieldRules.h"
#include "core/check/FieldWatcher.h"
#include "core/check/PluginScope.h"
#include "core/MenuColourCodes.h"
#include "core/Messages.h"
#include "core/TextScan.h"
#include "pawn/PawnExpression.h"

#include <algorithm>

namespace brastel {

std::string_view SeverityName(Severity severity)
{
    return severity == Severity::Error ? "error" : "warning";
}

using plugin_check::Bytes;
using plugin_check::FieldUse;
using plugin_check::FieldWatcher;
using plugin_check::MenuCall;
using plugin_check::MenuString;
using plugin_check::Placement;
using plugin_check::PluginScope;
using plugin_check::Problem;
using plugin_check::Shown;
using plugin_check::Trimmed;

namespace {

// The messages are English in the code; their Russian is in the catalogue.
constexpr MessageContext Tr("PluginCheck");

// ---- the findings --------------------------------------------------------------------------

class Findings {
public:
    explicit Findings(const std::vector<CheckedField>& fields) : fields_(fields) {}

    void Add(std::size_t field, Severity severity, const char* code, const std::string& message)
    {
        for (const Entry& entry : entries_) {
            if (entry.field == field && entry.finding.code == code)
                return;
        }
        entries_.push_back({field, FieldFinding(severity, code, *fields_[field].description, message)});
    }

    void Add(std::size_t field, const Problem& problem)
    {
        Add(field, problem.severity, problem.code, problem.message);
    }

    std::vector<Finding> InFieldOrder() &&
    {
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.field < b.field; });
        std::vector<Finding> findings;
        findings.reserve(entries_.size());
        for (Entry& entry : entries_)
            findings.push_back(std::move(entry.finding));
        return findings;
    }

private:
    struct Entry {
        std::size_t field;
        Finding finding;
    };

    const std::vector<CheckedField>& fields_;
    std::vector<Entry> entries_;
};

// The field where it first stands as code, read as the compiler reads its generated lines.
pawn::ExpressionReading ReadInItsLine(const std::string& plugin, const std::vector<Placement>& placements,
                                      std::size_t field, const PluginScope& scope)
{
    const auto placement = std::find_if(placements.begin(), placements.end(),
                                        [&](const Placement& p) { return p.field == field && p.code; });
    const std::size_t begin = placement->offset;
    return pawn::ReadFieldInPlace(plugin, begin, begin + placement->length, scope.ScopeAt(begin));
}

// A quote, or a "\" at the end of a line: what the compiler may read otherwise than as text.
bool ReadOtherwiseThanText(std::string_view text)
{
    if (text.find('"') != std::string_view::npos)
        return true;
    for (std::size_t slash = text.find('\\'); slash != std::string_view::npos;
         slash = text.find('\\', slash + 1)) {
        std::size_t after = slash + 1;
        while (after < text.size() && text[after] != '\n' && static_cast<unsigned char>(text[after]) <= ' ')
            ++after;
        if (after < text.size() && text[after] == '\n')
            return true;
    }
    return false;
}

// A text field inside string literals, read where the plugin puts it as the compiler reads it:
// whether it is one string in each place, and what it gives in the first. The game gets each "%"
// of a text that the plugin doubles for a formatting native once.
pawn::StringReading ReadStringInItsPlaces(const std::string& plugin, const std::vector<Placement>& placements,
                                          std::size_t field, const PluginScope::At& scope)
{
    std::optional<pawn::StringReading> first;
    for (const Placement& placement : placements) {
        if (placement.field != field || placement.code || placement.stringOpen == SIZE_MAX ||
            placement.stringClose == SIZE_MAX)
            continue;
        // A "#define" is read where its name stands, after every macro of the plugin.
        const std::size_t lineStart = plugin.rfind('\n', placement.offset) + 1;
        const bool define = std::string_view(plugin).substr(lineStart).starts_with("#define");
        pawn::StringReading reading = pawn::ReadStringInPlace(
            plugin, placement.stringOpen, placement.stringClose, placement.offset,
            placement.offset + placement.length, scope.Elsewhere(define ? plugin.size() : placement.offset));
        if (!reading.compiles)
            return reading;
        if (placement.doubled > 0) {
            std::string once;
            for (std::size_t at = 0; at < reading.fieldText.size(); ++at) {
                once += reading.fieldText[at];
                if (reading.fieldText[at] == '%' && at + 1 < reading.fieldText.size() &&
                    reading.fieldText[at + 1] == '%')
                    ++at;
            }
            reading.fieldText = std::move(once);
        }
        if (!first)
            first = std::move(reading);
    }
    return first.value_or(pawn::StringReading{});
}

// A text inside string literals: read where it stands when the compiler may read its quotes or
// line ends otherwise than as text, else on its own.
std::vector<Problem> QuotedProblems(const std::string& text, const std::string& plugin,
                                    const std::vector<Placement>& placements, std::size_t field,
                                    const PluginScope& scope)
{
    if (!ReadOtherwiseThanText(text))
        return plugin_check::StringLiteralProblems(text);
    const PluginScope::At here = scope.ScopeAt(0);
    const pawn::StringReading reading = ReadStringInItsPlaces(plugin, placements, field, here);
    if (reading.compiles)
        return plugin_check::InPlaceStringProblems(reading);
    // What 1.9 and later join, 1.8.2 does not.
    const bool joinsLater = !here.Rules().joinsStrings &&
                            ReadStringInItsPlaces(plugin, placements, field, here.JoiningStrings()).compiles;
    return plugin_check::StringLiteralProblems(text, joinsLater);
}

void CheckCharacters(Findings& findings, std::size_t field, const TextSize& size, const FieldUse& use,
                     const TextMeter& meter)
{
    const std::string_view pageName = meter.Name();
    const std::size_t unheld = size.unheld + use.literal.unheld;
    if (unheld > 0) {
        const std::string count = Tr.Counted("%1 character|%1 characters", unheld);
        findings.Add(
            field, Severity::Warning, "unheld-characters",
            use.literal.unheld > 0
                ? Tr("%2 has no place for %1, counting the plugin's own text %3: they become \"?\" in the "
                     "file. Remove them or save the plugin in UTF-8.",
                     {count, pageName, Shown(use.literal.sample)})
                : Tr("%2 has no place for %1: they become \"?\" in the file. Remove them or save the "
                     "plugin in UTF-8.",
                     {count, pageName}));
    }
    const bool cyrillic = size.cyrillic;
    if (meter.Name() == Windows1251Encoding().Name() && (cyrillic || use.literal.cyrillic)) {
        findings.Add(
            field, Severity::Warning, "cp1251-cyrillic",
            cyrillic ? Tr("Russian text in a windows-1251 file shows right only in old clients without "
                          "Steam; today's Counter-Strike 1.6 client on Steam expects UTF-8. Save the plugin "
                          "in UTF-8.")
                     : Tr("the plugin's own Russian text %1 beside it shows right in a windows-1251 file "
                          "only in old clients without Steam; today's Counter-Strike 1.6 client on Steam "
                          "expects UTF-8. Save the plugin in UTF-8.",
                          {Shown(use.literal.sample)}));
    }
}

// The menu's colour codes as a list: "\\w, \\r, \\y, \\d".
std::string MenuColourList()
{
    std::string list;
    for (const std::string_view code : MenuColourEntries)
        list.append(list.empty() ? "" : ", ").append(code);
    return list;
}

void CheckRole(Findings& findings, std::size_t field, const CheckedField& checked, const FieldUse& use,
               const TextSize& size, const TextMeter& meter, const std::string& plugin,
               const std::vector<Placement>& placements, const PluginScope& scope)
{
    const std::string& text = *checked.text;
    switch (checked.description->role) {
    case FieldRole::Text:
        break;
    case FieldRole::AccessFlag:
    case FieldRole::WholeNumber:
    case FieldRole::Health:
        if (use.code) {
            const pawn::ExpressionReading reading = ReadInItsLine(plugin, placements, field, scope);
            for (const Problem& problem :
                 plugin_check::CodeFieldProblems(checked.description->role, text, reading))
                findings.Add(field, problem);
        }
        break;
    case FieldRole::ColourCode:
        if (std::find(MenuColourEntries.begin(), MenuColourEntries.end(), text) == MenuColourEntries.end())
            findings.Add(
                field, Severity::Warning, "odd-color",
                Tr("%1 is no menu colour: the game shows these characters as text. Choose one of %2.",
                   {Shown(text), MenuColourList()}));
        break;
    case FieldRole::ChatCommand:
        if (Trimmed(text).empty())
            findings.Add(
                field, Severity::Warning, "empty-command",
                Tr("the field is empty, and nothing in the game calls the plugin. Type a command, for "
                   "example say /menu."));
        break;
    case FieldRole::HudText: {
        const std::size_t bytes = size.bytes;
        if (bytes > HudTextLimit)
            findings.Add(
                field, Severity::Warning, "hud-too-long",
                Tr("%1 in %2, but a HUD message is cut after %3 bytes. Shorten the text (a Russian letter "
                   "takes 2 bytes in UTF-8).",
                   {Bytes(bytes), meter.Name(), std::to_string(HudTextLimit)}));
        if (bytes > HudLineBytes && text.find("^n") == std::string::npos)
            findings.Add(
                field, Severity::Warning, "hud-line-breaks",
                Tr("the text is longer than %1 bytes and has no ^n: AMX Mod X breaks it into lines every %1 "
                   "bytes, even in the middle of a word. Put ^n where a new line should start.",
                   {std::to_string(HudLineBytes)}));
        break;
    }
    case FieldRole::DirectorHudText: {
        const std::size_t bytes = size.bytes;
        if (bytes > DirectorHudTextLimit)
            findings.Add(
                field, Severity::Warning, "dhud-too-long",
                Tr("%1 in %2, but a DHUD message holds at most %3 characters (a Russian letter counts 2 in "
                   "UTF-8). Shorten the text.",
                   {Bytes(bytes), meter.Name(), std::to_string(DirectorHudTextLimit)}));
        break;
    }
    }
}

// A line's bytes: the emitter's own text measured, each field on it whole by its known size and
// the "%" it has written twice.
std::size_t LineBytes(std::string_view text, std::size_t start, std::size_t end,
                      std::vector<Placement>::const_iterator placement,
                      std::vector<Placement>::const_iterator last, const std::vector<TextSize>& fieldSizes,
                      const TextMeter& meter)
{
    std::size_t bytes = 0;
    std::size_t at = start;
    for (; placement != last && placement->offset < end; ++placement) {
        const std::size_t from = std::max(at, placement->offset);
        const std::size_t to = std::min(end, placement->offset + placement->length);
        bytes += meter.Measure(text.substr(at, from - at)).bytes;
        if (from == placement->offset && to == placement->offset + placement->length)
            bytes += fieldSizes[placement->field].bytes + placement->doubled;
        else
            bytes += meter.Measure(text.substr(from, to - from)).bytes;
        at = to;
    }
    return bytes + meter.Measure(text.substr(at, end - at)).bytes;
}

void CheckLines(Findings& findings, const std::string& text, const std::vector<Placement>& placements,
                const std::vector<TextSize>& fieldSizes, const TextMeter& meter)
{
    std::size_t start = 0;
    std::size_t line = 1;
    while (start < text.size()) {
        const std::size_t lineFeed = text.find('\n', start);
        const std::size_t next = lineFeed == std::string::npos ? text.size() : lineFeed + 1;
        std::size_t end = lineFeed == std::string::npos ? text.size() : lineFeed;
        if (end > start && text[end - 1] == '\r')
            --end;
        // No code page takes more than four bytes for one byte of UTF-8.
        if ((end - start) * 4 > CompilerLineLimit) {
            auto placement = std::lower_bound(placements.begin(), placements.end(), start,
                                              [](const Placement& p, std::size_t s) {
                                                  return p.offset + p.length <= s;
                                              });
            const std::size_t bytes = LineBytes(text, start, end, placement, placements.end(), fieldSizes,
                                                meter);
            if (bytes > CompilerLineLimit) {
                // The field that fills most of the line.
                std::size_t best = SIZE_MAX;
                std::size_t bestOverlap = 0;
                for (; placement != placements.end() && placement->offset < end; ++placement) {
                    const std::size_t overlap = std::min(end, placement->offset + placement->length) -
                                                std::max(start, placement->offset);
                    if (best == SIZE_MAX || overlap > bestOverlap) {
                        best = placement->field;
                        bestOverlap = overlap;
                    }
                }
                if (best != SIZE_MAX)
                    findings.Add(
                        best, Severity::Error, "line-too-long",
                        Tr("with this text line %1 of the plugin takes %2 in %3, but the AMX Mod X compiler "
                           "takes lines of at most %4 bytes. Shorten the text.",
                           {std::to_string(line), Bytes(bytes), meter.Name(),
                            std::to_string(CompilerLineLimit)}));
            }
        }
        start = next;
        ++line;
    }
}

// An item as the plugin adds it, seen through the emitter.
struct ObservedItem {
    MenuString name;
    std::string info;
};

// The menu's items as the game counts them: menu_additem calls with the same info string are one
// item shown one way or another (a switch's on and off labels); the longer name counts.
std::size_t MenuStringBytes(const MenuString& string, const std::vector<TextSize>& fieldSizes,
                            const TextMeter& meter)
{
    std::size_t bytes = meter.Measure(string.literal).bytes;
    for (const std::size_t field : string.fields)
        bytes += fieldSizes[field].bytes;
    return bytes;
}

std::vector<ObservedItem> ObservedItems(const std::vector<MenuCall>& calls,
                                        const std::vector<TextSize>& fieldSizes, const TextMeter& meter)
{
    std::vector<ObservedItem> items;
    for (const MenuCall& call : calls) {
        if (call.create || call.strings.empty())
            continue;
        ObservedItem item{call.strings[0], call.strings.size() > 1 ? call.strings[1].text : std::string()};
        item.name.bytes = MenuStringBytes(item.name, fieldSizes, meter);
        const auto same = std::find_if(items.begin(), items.end(), [&](const ObservedItem& other) {
            return call.strings.size() > 1 && other.info == item.info;
        });
        if (same == items.end())
            items.push_back(std::move(item));
        else if (item.name.bytes > same->name.bytes)
            same->name = std::move(item.name);
    }
    return items;
}

void CheckMenu(Findings& findings, const std::vector<MenuCall>& calls,
               const std::vector<TextSize>& fieldSizes, const TextMeter& meter)
{
    const auto create = std::find_if(calls.begin(), calls.end(),
                                     [](const MenuCall& call) { return call.create; });
    if (create == calls.end() || create->strings.empty())
        return;
    MenuString title = create->strings[0];
    title.bytes = MenuStringBytes(title, fieldSizes, meter);
    const std::vector<ObservedItem> items = ObservedItems(calls, fieldSizes, meter);
    std::vector<std::string_view> names;
    for (const ObservedItem& item : items)
        names.push_back(item.name.text);

    const int pages = std::max(1, MenuPageCount(items.size()));
    if (pages > 1 && items[MenuItemsPerPage].name.field != SIZE_MAX)
        findings.Add(
            items[MenuItemsPerPage].name.field, Severity::Warning, "two-pages",
            Tr("the menu has %1: the game shows them on two pages of %2, and from this item on the player "
               "must turn the page. Keep at most %2 items for one page.",
               {Tr.Counted("%1 item|%1 items", items.size()), std::to_string(MenuItemsPerPage)}));

    using Kind = MenuPagePiece::Kind;
    for (int page = 0; page < pages; ++page) {
        const std::size_t first = static_cast<std::size_t>(page) * MenuItemsPerPage;
        const std::size_t onPage = std::min<std::size_t>(MenuItemsPerPage, items.size() - first);
        std::size_t pageBytes = 0;
        bool overflowFound = false;
        for (const MenuPagePiece& piece : MenuPagePieces(title.text, names, page)) {
            const bool named = piece.kind == Kind::Title || piece.kind == Kind::Item;
            const MenuString& source = piece.kind == Kind::Item ? items[piece.item].name : title;
            // Around the name a piece holds only ASCII of the game's own.
            const std::size_t bytes = named && meter.AsciiAsIs()
                                          ? piece.text.size() - source.text.size() + source.bytes
                                          : meter.Measure(piece.text).bytes;
            if (bytes > MenuPieceBytes && named && source.field != SIZE_MAX)
                findings.Add(
                    source.field, Severity::Warning,
                    piece.kind == Kind::Title ? "title-too-long" : "item-too-long",
                    Tr(piece.kind == Kind::Title
                           ? "the menu's title line takes %1 in %2, but AMX Mod X builds it in a buffer of "
                             "%3 "
                             "bytes: the rest is cut off. Shorten the text."
                           : "the menu's item line takes %1 in %2, but AMX Mod X builds it in a buffer of %3 "
                             "bytes: the rest is cut off. Shorten the text.",
                       {Bytes(bytes), meter.Name(), std::to_string(MenuPieceBytes)}));
            pageBytes += piece.kind == Kind::EmptySlots ? bytes : std::min(bytes, MenuPieceBytes);
            if (pageBytes > MenuPageBytes && !overflowFound) {
                overflowFound = true;
                // The first item that does not fit, else the last one on the page, else the title.
                const bool item = piece.kind == Kind::Item;
                const MenuString& blamed = item         ? source
                                           : onPage > 0 ? items[first + onPage - 1].name
                                                        : title;
                if (blamed.field != SIZE_MAX)
                    findings.Add(
                        blamed.field, Severity::Warning, "page-too-long",
                        Tr(item ? "page %1 of the menu does not fit into the %2 bytes that the game shows, "
                                  "and the items from this one on will not be seen. Shorten the menu's "
                                  "title and the items' texts."
                                : "page %1 of the menu does not fit into the %2 bytes that the game shows, "
                                  "and the menu's bottom lines will not be seen. Shorten the menu's title "
                                  "and the items' texts.",
                           {std::to_string(page + 1), std::to_string(MenuPageBytes)}));
            }
        }
    }
}

} // namespace

Finding FieldFinding(Severity severity, std::string code, const FieldDescription& field,
                     std::string_view text)
{
    return {severity, std::move(code), field.path, FindingMessage(field, text)};
}

// The windows and the page show a finding without its path, so in Russian it opens with the
// field's label; brastel-gen prints the path before it, and its English leaves the label out.
std::string FindingMessage(const FieldDescription& field, std::string_view text)
{
    if (CurrentMessageLanguage() == MessageLanguage::Russian)
        return field.label + ": " + std::string(text);
    return std::string(text);
}

void InsertInFieldOrder(std::vector<Finding>& findings, Finding finding,
                        std::span<const FieldDescription> descriptions)
{
    const auto order = [&](const std::string& path) {
        return std::find_if(descriptions.begin(), descriptions.end(),
                            [&](const FieldDescription& field) { return field.path == path; }) -
               descriptions.begin();
    };
    const auto place = order(finding.path);
    const auto after = std::find_if(findings.begin(), findings.end(),
                                    [&](const Finding& other) { return order(other.path) > place; });
    findings.insert(after, std::move(finding));
}

namespace plugin_check {

std::vector<Finding> CheckFields(const std::vector<CheckedField>& fields, Emit run, const void* context,
                                 const CharacterEncoding& encoding, AmxModXVersion version)
{
    const TextMeter meter(encoding);
    FieldWatcher watcher(fields, meter);
    // Kept from check to check: a plugin of long fields runs to hundreds of kilobytes, and a
    // fresh buffer for each keystroke would grow and fault its pages in every time.
    thread_local CodeBuffer buffer;
    buffer.Clear();
    buffer.SetObserver(&watcher);
    run(buffer, context);
    buffer.SetObserver(nullptr);

    const PluginScope scope(buffer.Text(), watcher.Placements(), version);
    Findings findings(fields);
    std::vector<TextSize> sizes(fields.size());
    for (std::size_t field = 0; field < fields.size(); ++field) {
        const FieldUse& use = watcher.Uses()[field];
        if (!use.quoted && !use.code)
            continue; // not in the plugin
        const std::string& text = *fields[field].text;
        const TextSize& size = sizes[field] = meter.Measure(text);
        if (use.quoted) {
            for (const Problem& problem :
                 QuotedProblems(text, buffer.Text(), watcher.Placements(), field, scope))
                findings.Add(field, problem);
        } else if (text.find('\0') != std::string::npos) {
            findings.Add(field, Severity::Error, "nul",
                         Tr("a NUL character keeps the plugin from compiling. Remove it."));
        }
        CheckRole(findings, field, fields[field], use, size, meter, buffer.Text(), watcher.Placements(),
                  scope);
        const std::string& hint = fields[field].description->hint;
        if (!hint.empty() && text == hint)
            findings.Add(
                field, Severity::Warning, "hint-text",
                Tr("the window's hint %1 is still in the field: the plugin takes it as it stands, and in the "
                   "game it does not work. Type your own value.",
                   {Shown(hint)}));
        if (use.quoted)
            CheckCharacters(findings, field, size, use, meter);
    }
    CheckLines(findings, buffer.Text(), watcher.Placements(), sizes, meter);
    CheckMenu(findings, watcher.MenuCalls(), sizes, meter);
    return std::move(findings).InFieldOrder();
}

} // namespace plugin_check

} // namespace brastel
