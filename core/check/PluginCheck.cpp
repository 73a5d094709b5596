// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/PluginCheck.h"

#include "core/check/FieldRules.h"
#include "core/Messages.h"
#include "core/TextScan.h"
#include "pawn/PawnExpression.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace brastel {

// Finds problems in a plugin's settings by running the emitter into a buffer and noting where each
// settings field lands in the generated text. CheckFields drives it: FieldWatcher records uses,
// placements and menu calls during the run, and the findings are drawn from these records
// afterwards. The field's index in the list passed in ties uses, sizes, placements and findings
// together. The per-field pass must come first, because it fills the sizes from which CheckLines
// and CheckMenu count bytes. Findings gathers the results and puts them back into field order at
// the end.
std::string_view SeverityName(Severity severity)
{
    return severity == Severity::Error ? "error" : "warning";
}

using plugin_check::Bytes;
using plugin_check::Problem;
using plugin_check::Shown;
using plugin_check::Trimmed;

namespace {

// The messages are English in the code; their Russian is in the catalogue.
constexpr MessageContext Tr("PluginCheck");

// ---- text ----------------------------------------------------------------------------------

bool HasNonAscii(std::string_view text)
{
    // The cast matters where char is signed: a byte such as 0xD0 would be negative there and never
    // reach 0x80.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// ---- what the emitter did with the fields ------------------------------------------------------

enum class LexState { Code, String, StringCaret };

// One appearance of a field in the generated text; a field written three times has three.
// CheckLines searches them by binary search, so they must stay in ascending order of offset.
struct Placement {
    std::size_t offset; // in the generated text
    std::size_t length; // as written: a format text's "%" twice
    std::size_t field;
    bool code;           // written as code, not inside a string literal
    // LineBytes adds it to the field's measured size, since that size is taken from the field's
    // own text, where each "%" stands once.
    std::size_t doubled; // "%" written twice (FormatText): bytes beyond the field's own
};

// The emitter's own text with Cyrillic or unheld characters in a fragment, charged to the field
// next to it.
struct LiteralNote {
    // Taken from the first piece that had something to report; the counts go on adding up over
    // later pieces.
    std::string sample;
    bool cyrillic = false;
    std::size_t unheld = 0;
};

// Both flags may be set when a field is written in several places. Neither set means that the
// emitter left the field out, and CheckFields then reports nothing about it.
struct FieldUse {
    bool quoted = false; // inside a string literal at least once
    bool code = false;   // as code at least once
    LiteralNote literal;
};

// One string argument of a menu native as the game gets it: literal text and whole fields.
struct MenuString {
    std::string text;                // as the game gets it (fields left out where sizes do)
    // SIZE_MAX means that the string holds no field, so there is nobody to charge a finding to.
    std::size_t field = SIZE_MAX;    // the last field inside
    std::string literal;             // the emitter's own part of text
    std::vector<std::size_t> fields; // every field inside
    // Stays 0 while the emitter runs: field sizes are not known yet. ObservedItems and CheckMenu
    // fill it later through MenuStringBytes.
    std::size_t bytes = 0;           // of text in the code page: literal measured, fields by their size
};

// The strings stand in the order of the call's literals: the first is the title or the item's
// name, the second of a menu_additem is its info string.
struct MenuCall {
    bool create = false; // menu_create; else menu_additem
    std::vector<MenuString> strings;
};

// Recognises a field by the address of its characters, not by its content, so two fields with
// equal text stay apart. The emitter must therefore pass the very strings listed in the checked
// fields: a copy would count as the plugin's own text. The fields and the meter are held by
// reference and must outlive the watcher.
class FieldWatcher final : public FragmentObserver {
public:
    FieldWatcher(const std::vector<CheckedField>& fields, const TextMeter& meter)
        : fields_(fields), meter_(meter), uses_(fields.size())
    {
        // The addresses stay good only while the strings are neither changed nor moved, so the
        // settings must hold still until the emitter has run.
        for (std::size_t index = 0; index < fields.size(); ++index)
            fieldAt_.emplace(fields[index].text->data(), index);
    }

    // Goes over the pieces twice: first to learn which are fields and whether the fragment is a
    // menu call, then to follow the quotes and record placements. The first pass is needed because
    // a literal opened early in the fragment is collected only if the call is already known to be
    // a menu one.
    void FragmentAppended(std::initializer_list<Piece> pieces, std::size_t offset) override
    {
        bool anyField = false;
        bool menuCall = false;
        MenuCall call;
        pieceFields_.clear();
        for (const Piece& piece : pieces) {
            const std::size_t field = FieldOf(piece.Text());
            pieceFields_.push_back(field);
            if (field != SIZE_MAX) {
                // Looked for in the emitter's own pieces alone, so a field whose text happens to
                // contain "menu_create(" does not make a menu call.
                anyField = true;
            } else if (piece.Text().find("menu_create(") != std::string_view::npos) {
                menuCall = call.create = true;
            } else if (piece.Text().find("menu_additem(") != std::string_view::npos) {
                menuCall = true;
            }
        }
        // Plain code without a field or a menu call leaves nothing to record, and the walk over
        // its characters is saved.
        if (!anyField && !menuCall)
            return;

        // Each fragment starts as code, whatever the one before it ended in. A string literal must
        // thus open and close within one fragment, or its fields would be taken for code.
        LexState state = LexState::Code;
        std::size_t at = offset;
        std::size_t open = SIZE_MAX; // the menu string being collected
        std::size_t lastField = SIZE_MAX;
        std::size_t index = 0;
        for (const Piece& piece : pieces) {
            const std::string_view text = piece.Text();
            // The size in the generated text, which may exceed the piece's own. Offsets are
            // advanced by it; with text.size() the placements after a doubled "%" would slip.
            const std::size_t written = piece.WrittenSize();
            const std::size_t field = pieceFields_[index++];
            if (field != SIZE_MAX) {
                // A field's characters are not scanned for quotes: the state before it decides how
                // it is used, and a quote typed by the user does not end the literal here.
                const bool quoted = state != LexState::Code;
                // A caret that ended the previous piece is used up by the field, so the next piece
                // goes on as ordinary string text.
                if (state == LexState::StringCaret)
                    state = LexState::String;
                (quoted ? uses_[field].quoted : uses_[field].code) = true;
                // For "50%" in a format text, written is 4 and the text's size is 3, so doubled is
                // 1.
                placements_.push_back({at, written, field, !quoted, written - text.size()});
                if (open != SIZE_MAX) {
                    // Byte counts of menu lines need a field's text only where ASCII is not
                    // one byte each; elsewhere its size does.
                    if (!meter_.AsciiAsIs())
                        call.strings[open].text.append(text);
                    call.strings[open].field = field;
                    call.strings[open].fields.push_back(field);
                }
                lastField = field;
            } else {
                // The plugin's own text has no field to show a finding at, so it goes to the
                // nearest field before it in the fragment, or to the first one when none came
                // before. Without anyField there might be none at all.
                if (anyField && HasNonAscii(text))
                    NoteLiteral(lastField != SIZE_MAX ? lastField : FirstField(), text);
                for (const char c : text) {
                    switch (state) {
                    case LexState::Code:
                        if (c == '"') {
                            state = LexState::String;
                            if (menuCall) {
                                call.strings.emplace_back();
                                // An index rather than a pointer, because the next emplace_back
                                // may move the strings elsewhere.
                                open = call.strings.size() - 1;
                            }
                        }
                        break;
                    case LexState::String:
                        // The caret is Pawn's escape character here: after it the next character
                        // is taken as part of the text, so ^" does not close the literal.
                        if (c == '^') {
                            state = LexState::StringCaret;
                        } else if (c == '"') {
                            state = LexState::Code;
                            // Ends the collecting, so that code between two arguments does not run
                            // into the menu string.
                            open = SIZE_MAX;
                        } else if (open != SIZE_MAX) {
                            call.strings[open].text += c;
                            call.strings[open].literal += c;
                        }
                        break;
                    case LexState::StringCaret:
                        if (open != SIZE_MAX) {
                            // Both characters of the pair are kept as written: ^n adds a caret and
                            // an n, not a line feed.
                            call.strings[open].text.append({'^', c});
                            call.strings[open].literal.append({'^', c});
                        }
                        state = LexState::String;
                        break;
                    }
                }
            }
            // Fields and own text alike move the offset on; skipping either would misplace
            // everything later in the fragment.
            at += written;
        }
        if (menuCall)
            menuCalls_.push_back(std::move(call));
    }

    const std::vector<FieldUse>& Uses() const { return uses_; }
    const std::vector<Placement>& Placements() const { return placements_; }
    const std::vector<MenuCall>& MenuCalls() const { return menuCalls_; }

private:
    // Gives the field's index, or SIZE_MAX for the emitter's own text. The size is compared as
    // well as the address, so a piece that is just the beginning of a field does not pass for the
    // whole.
    std::size_t FieldOf(std::string_view piece) const
    {
        const auto found = fieldAt_.find(piece.data());
        if (found == fieldAt_.end() || fields_[found->second].text->size() != piece.size())
            return SIZE_MAX;
        return found->second;
    }

    // Reads the list made by the first pass of FragmentAppended, so it may name a field that the
    // second pass has not reached yet.
    std::size_t FirstField() const
    {
        for (const std::size_t field : pieceFields_) {
            if (field != SIZE_MAX)
                return field;
        }
        return SIZE_MAX;
    }

    void NoteLiteral(std::size_t field, std::string_view text)
    {
        LiteralNote& note = uses_[field].literal;
        const TextSize size = meter_.Measure(text);
        const bool cyrillic = size.cyrillic;
        // Text can be non-ASCII and still harmless, for example a sign the code page holds that is
        // not Cyrillic; nothing is noted then.
        if (size.unheld == 0 && !cyrillic)
            return;
        note.unheld += size.unheld;
        note.cyrillic = note.cyrillic || cyrillic;
        if (note.sample.empty()) {
            // The part of a string literal the piece holds: up to its closing quote.
            note.sample = std::string(text.substr(0, text.find('"')));
        }
    }

    const std::vector<CheckedField>& fields_;
    const TextMeter& meter_;
    std::unordered_map<const char*, std::size_t> fieldAt_;
    std::vector<FieldUse> uses_;
    std::vector<Placement> placements_;
    std::vector<MenuCall> menuCalls_;
    // Scratch of one FragmentAppended call, one entry per piece; a member so that its memory is
    // reused from fragment to fragment.
    std::vector<std::size_t> pieceFields_;
};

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

    // Line and menu findings are added after the per-field ones, so they have to be sorted in. The
    // stable sort keeps the findings of one field in the order they were made. The entries are
    // moved out, so the object is spent afterwards.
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
        // Kept beside the finding because the finding itself carries the field's path and not its
        // index, which the sort and the duplicate test need.
        std::size_t field;
        Finding finding;
    };

    const std::vector<CheckedField>& fields_;
    std::vector<Entry> entries_;
};

// The field where it first stands as code, read as the compiler reads its generated line.
pawn::ExpressionReading ReadInItsLine(const std::string& plugin, const std::vector<Placement>& placements,
                                      std::size_t field)
{
    // The result is used without a test for the end, so the field must have been written as code
    // at least once; CheckRole asks for use.code first.
    const auto placement = std::find_if(placements.begin(), placements.end(),
                                        [&](const Placement& p) { return p.field == field && p.code; });
    const std::size_t begin = placement->offset;
    const std::size_t end = begin + placement->length;
    // At offset 0, begin - 1 would wrap around and rfind would search the whole text from its end.
    const std::size_t lineFeed = begin == 0 ? std::string::npos : plugin.rfind('\n', begin - 1);
    const std::size_t lineStart = lineFeed == std::string::npos ? 0 : lineFeed + 1;
    // The search starts from the field's end, so a field with a line feed inside stays whole in
    // the line. On the last line find gives npos, and min turns it into the text's size.
    std::size_t lineEnd = std::min(plugin.find('\n', end), plugin.size());
    // Drops the carriage return of a CRLF ending, but not one that belongs to the field itself.
    if (lineEnd > end && plugin[lineEnd - 1] == '\r')
        --lineEnd;
    const std::string_view line = std::string_view(plugin).substr(lineStart, lineEnd - lineStart);
    // Positions are passed relative to the line: a field at 112 to 114 in a line that starts at
    // 100 becomes 12 to 14.
    return pawn::ReadFieldInLine(line, begin - lineStart, end - lineStart);
}

// Counts the field's own characters together with those of the plugin's text charged to it by
// NoteLiteral, so a field in plain ASCII can get a warning too. The message then quotes the sample
// to show where the characters come from.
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
    // When both the field and the text beside it are Cyrillic, the message speaks of the field,
    // which the user can change.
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

// Applies the tests that depend on what the field is for. Sizes come in ready from CheckFields;
// the generated text and the placements are needed just for the roles that are read as code.
void CheckRole(Findings& findings, std::size_t field, const CheckedField& checked, const FieldUse& use,
               const TextSize& size, const TextMeter& meter, const std::string& plugin,
               const std::vector<Placement>& placements)
{
    const std::string& text = *checked.text;
    switch (checked.description->role) {
    case FieldRole::Text:
        break;
    case FieldRole::AccessFlag:
    case FieldRole::WholeNumber:
    case FieldRole::Health:
        // A field used solely inside string literals has no code placement, and ReadInItsLine
        // relies on one.
        if (use.code) {
            const pawn::ExpressionReading reading = ReadInItsLine(plugin, placements, field);
            for (const Problem& problem :
                 plugin_check::CodeFieldProblems(checked.description->role, text, reading))
                findings.Add(field, problem);
        }
        break;
    case FieldRole::ColourCode:
        // The comparison is exact: an empty field or a space beside the code is reported as well.
        if (text != "\\w" && text != "\\r" && text != "\\y" && text != "\\d")
            findings.Add(
                field, Severity::Warning, "odd-color",
                Tr("%1 is no menu colour: the game shows these characters as text. Choose \\w, \\r, \\y "
                   "or \\d.",
                   {Shown(text)}));
        break;
    case FieldRole::ChatCommand:
        // Spaces alone count as empty.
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
        // Separate from the length test above: a text over both limits and without ^n gets both
        // warnings. The ^n looked for is the two typed characters.
        if (bytes > HudLineBytes && text.find("^n") == std::string::npos)
            findings.Add(
                field, Severity::Warning, "hud-line-breaks",
                Tr("the text is longer than %1 bytes and has no ^n: AMX Mod X breaks it into lines every %1 "
                   "bytes, even in the middle of a word. Put ^n where a new line should start.",
                   {std::to_string(HudLineBytes)}));
        break;
    }
    // Compared by the same encoded size as HUD text, but against its own limit and without a test
    // for line breaks.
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
    // Sums alternately the own text before a field and the field. With 10 bytes of own text, a
    // 20-byte field holding one doubled "%", and 5 bytes after it, the line takes 10 + 21 + 5 =
    // 36.
    std::size_t bytes = 0;
    std::size_t at = start;
    for (; placement != last && placement->offset < end; ++placement) {
        // A field with a line feed inside may have begun on an earlier line; its part here starts
        // where the line does.
        const std::size_t from = std::max(at, placement->offset);
        const std::size_t to = std::min(end, placement->offset + placement->length);
        bytes += meter.Measure(text.substr(at, from - at)).bytes;
        // The known size is good for a whole field alone. A part cut off by the line's ends is
        // measured from the generated text, where doubled "%" already stand twice.
        if (from == placement->offset && to == placement->offset + placement->length)
            bytes += fieldSizes[placement->field].bytes + placement->doubled;
        else
            bytes += meter.Measure(text.substr(from, to - from)).bytes;
        at = to;
    }
    return bytes + meter.Measure(text.substr(at, end - at)).bytes;
}

// Walks the generated text line by line and charges each overlong line to a single field. Line
// endings are not counted, whether LF or CRLF.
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
            // The first placement that ends after the line's start, so a field running over from
            // the line before is included. Empty placements at the very start are passed over.
            auto placement = std::lower_bound(placements.begin(), placements.end(), start,
                                              [](const Placement& p, std::size_t s) {
                                                  return p.offset + p.length <= s;
                                              });
            // LineBytes moves its own copy of the iterator, so the search for the field to blame
            // below starts again from the first placement.
            const std::size_t bytes = LineBytes(text, start, end, placement, placements.end(), fieldSizes,
                                                meter);
            if (bytes > CompilerLineLimit) {
                // The field that fills most of the line.
                std::size_t best = SIZE_MAX;
                std::size_t bestOverlap = 0;
                for (; placement != placements.end() && placement->offset < end; ++placement) {
                    // For a line from 1000 to 1600 and a field from 900 to 1300 this is 1300 -
                    // 1000 = 300. It cannot go below zero, since the placements visited end after
                    // the line's start and begin before its end.
                    const std::size_t overlap = std::min(end, placement->offset + placement->length) -
                                                std::max(start, placement->offset);
                    // The first field is taken even if it is empty; later ones must fill more, so
                    // a tie stays with the earlier field.
                    if (best == SIZE_MAX || overlap > bestOverlap) {
                        best = placement->field;
                        bestOverlap = overlap;
                    }
                }
                // An overlong line without a field gives no finding.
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
    // The name is the longest seen for this item, while the info string is what tells items apart;
    // it is empty when the call had one string.
    MenuString name;
    std::string info;
};

// The menu's items as the game counts them: menu_additem calls with the same info string are one
// item shown one way or another (a switch's on and off labels); the longer name counts.
std::size_t MenuStringBytes(const MenuString& string, const std::vector<TextSize>& fieldSizes,
                            const TextMeter& meter)
{
    // Adds sizes already known instead of measuring the joined text, which may lack its fields.
    // The doubled "%" that LineBytes counts is not added here.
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
        // A call without an info string is never merged into an earlier item, as nothing shows
        // that they are the same.
        const auto same = std::find_if(items.begin(), items.end(), [&](const ObservedItem& other) {
            return call.strings.size() > 1 && other.info == item.info;
        });
        // A longer name replaces the shorter one in place, so the item keeps its position and with
        // it its page. Labels of 30 and 34 bytes under one info string give one item of 34.
        if (same == items.end())
            items.push_back(std::move(item));
        else if (item.name.bytes > same->name.bytes)
            same->name = std::move(item.name);
    }
    return items;
}

// Rebuilds the menu's pages from the calls the watcher saw and tests the page count, each title or
// item line, and each whole page. Without a menu_create that has a string it does nothing; with
// several, the first gives the title.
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
    // Views into the items' texts: the items must not change while names is in use.
    for (const ObservedItem& item : items)
        names.push_back(item.name.text);

    // A menu without items still has a page with its title to measure.
    const int pages = std::max(1, MenuPageCount(items.size()));
    // Indexes count from 0, so this is the first item past a full page: with seven to a page,
    // index 7 is the eighth item.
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
            // Pieces other than items fall back on the title here, but named keeps them from being
            // measured or blamed as the title.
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
            // A line that is cut off adds no more than its buffer holds to the page; the empty
            // slots count in full.
            pageBytes += piece.kind == Kind::EmptySlots ? bytes : std::min(bytes, MenuPieceBytes);
            // The flag allows one report per page, at the piece where the sum first passes the
            // limit.
            if (pageBytes > MenuPageBytes && !overflowFound) {
                overflowFound = true;
                // The first item that does not fit, else the last one on the page, else the title.
                const bool item = piece.kind == Kind::Item;
                // If the limit is passed at an item, that item is named. If it is passed later, in
                // the bottom lines, the page's last item is, and on a page without items the
                // title.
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

// The path goes into the finding on its own, so callers can find the field again whatever language
// the message is in.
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

// Adds a finding made elsewhere to a list that must already be in field order; it does not sort
// the list itself.
void InsertInFieldOrder(std::vector<Finding>& findings, Finding finding,
                        std::span<const FieldDescription> descriptions)
{
    // A path that is not among the descriptions gets their count as its place and so goes behind
    // all known fields.
    const auto order = [&](const std::string& path) {
        return std::find_if(descriptions.begin(), descriptions.end(),
                            [&](const FieldDescription& field) { return field.path == path; }) -
               descriptions.begin();
    };
    const auto place = order(finding.path);
    // Looks for a strictly later field, so the new finding lands after those of its own field:
    // with places 0, 2, 2, 5, a new 2 goes in before the 5.
    const auto after = std::find_if(findings.begin(), findings.end(),
                                    [&](const Finding& other) { return order(other.path) > place; });
    findings.insert(after, std::move(finding));
}

namespace plugin_check {

std::vector<Finding> CheckFields(const std::vector<CheckedField>& fields, Emit run, const void* context,
                                 const CharacterEncoding& encoding)
{
    const TextMeter meter(encoding);
    FieldWatcher watcher(fields, meter);
    // Kept from check to check: a plugin of long fields runs to hundreds of kilobytes, and a
    // fresh buffer for each keystroke would grow and fault its pages in every time.
    thread_local CodeBuffer buffer;
    // The buffer still holds the text of the previous check on this thread, and offsets must count
    // from an empty one.
    buffer.Clear();
    buffer.SetObserver(&watcher);
    run(buffer, context);
    // The buffer outlives this call and the watcher does not, so the watcher must be taken off
    // before returning.
    buffer.SetObserver(nullptr);

    Findings findings(fields);
    // Fields that are not in the plugin keep an empty size; no placement or menu string refers to
    // them.
    std::vector<TextSize> sizes(fields.size());
    for (std::size_t field = 0; field < fields.size(); ++field) {
        const FieldUse& use = watcher.Uses()[field];
        if (!use.quoted && !use.code)
            continue; // not in the plugin
        const std::string& text = *fields[field].text;
        const TextSize& size = sizes[field] = meter.Measure(text);
        // A field used both ways is checked as a string literal here; the separate NUL test is for
        // fields that stand as code alone.
        if (use.quoted) {
            for (const Problem& problem : StringLiteralProblems(text))
                findings.Add(field, problem);
        } else if (text.find('\0') != std::string::npos) {
            findings.Add(field, Severity::Error, "nul",
                         Tr("a NUL character keeps the plugin from compiling. Remove it."));
        }
        CheckRole(findings, field, fields[field], use, size, meter, buffer.Text(), watcher.Placements());
        const std::string& hint = fields[field].description->hint;
        // An exact comparison: a hint changed by a single character counts as the user's own
        // value.
        if (!hint.empty() && text == hint)
            findings.Add(
                field, Severity::Warning, "hint-text",
                Tr("the window's hint %1 is still in the field: the plugin takes it as it stands, and in the "
                   "game it does not work. Type your own value.",
                   {Shown(hint)}));
        if (use.quoted)
            CheckCharacters(findings, field, size, use, meter);
    }
    // Waits for the loop to end, because one line or menu can hold several fields and needs the
    // sizes of them all.
    CheckLines(findings, buffer.Text(), watcher.Placements(), sizes, meter);
    CheckMenu(findings, watcher.MenuCalls(), sizes, meter);
    return std::move(findings).InFieldOrder();
}

} // namespace plugin_check

} // namespace brastel
