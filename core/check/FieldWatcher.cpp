// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/FieldWatcher.h"

#include <algorithm>

namespace brastel::plugin_check {

namespace {

// The cast is needed because char may be signed: bytes from 0x80 up would then be negative and the
// comparison would never hold.
bool HasNonAscii(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// StringCaret is the state right after a ^ inside a string: the next character belongs to the
// escape, so a quote there does not close the string.
enum class LexState { Code, String, StringCaret };

} // namespace

// Fields are keyed by the address of their text. The vector, its texts and the meter are kept by
// reference, so they must outlive the watcher, and the texts must not be changed or moved while it
// is in use.
FieldWatcher::FieldWatcher(const std::vector<CheckedField>& fields, const TextMeter& meter)
    : fields_(fields), meter_(meter), uses_(fields.size())
{
    for (std::size_t index = 0; index < fields.size(); ++index)
        fieldAt_.emplace(fields[index].text->data(), index);
}

// Works in two passes: the first matches pieces to fields and looks for menu calls, the second
// follows the quotes through the emitter's own text to tell where each field landed.
void FieldWatcher::FragmentAppended(std::initializer_list<Piece> pieces, std::size_t offset)
{
    bool anyField = false;
    bool menuCall = false;
    MenuCall call;
    pieceFields_.clear();
    for (const Piece& piece : pieces) {
        const std::size_t field = FieldOf(piece.Text());
        pieceFields_.push_back(field);
        // A field is tested first, so a user's text that happens to contain "menu_create(" does
        // not make the fragment a menu call.
        if (field != SIZE_MAX) {
            anyField = true;
        } else if (piece.Text().find("menu_create(") != std::string_view::npos) {
            menuCall = call.create = true;
        } else if (piece.Text().find("menu_additem(") != std::string_view::npos) {
            menuCall = true;
        }
    }
    if (!anyField && !menuCall)
        return;

    // Each fragment is read as starting outside a string; the state is not carried over from the
    // one before.
    LexState state = LexState::Code;
    std::size_t at = offset;
    std::size_t open = SIZE_MAX; // the menu string being collected
    std::size_t lastField = SIZE_MAX;
    std::size_t stringOpen = SIZE_MAX; // the quote that opened the string being read
    std::vector<std::size_t> unclosed; // placements inside it, awaiting its closing quote
    std::size_t index = 0;
    for (const Piece& piece : pieces) {
        const std::string_view text = piece.Text();
        const std::size_t written = piece.WrittenSize();
        const std::size_t field = pieceFields_[index++];
        if (field != SIZE_MAX) {
            // A field's own characters are never scanned, so a quote typed by the user does not
            // shift the state: placement follows the emitter's quotes alone.
            const bool quoted = state != LexState::Code;
            if (state == LexState::StringCaret)
                state = LexState::String;
            (quoted ? uses_[field].quoted : uses_[field].code) = true;
            // For a field 50% written as 50%%, length is 4 and doubled is 1.
            placements_.push_back({at, written, field, !quoted, written - text.size()});
            if (quoted) {
                placements_.back().stringOpen = stringOpen;
                unclosed.push_back(placements_.size() - 1);
            }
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
            // The note goes to the nearest field before this text, or to the fragment's first
            // field if none came yet. The anyField test ensures that there is one.
            if (anyField && HasNonAscii(text))
                NoteLiteral(lastField != SIZE_MAX ? lastField : FirstField(), text);
            for (std::size_t position = 0; position < text.size(); ++position) {
                const char c = text[position];
                switch (state) {
                case LexState::Code:
                    if (c == '"') {
                        state = LexState::String;
                        stringOpen = at + position;
                        if (menuCall) {
                            call.strings.emplace_back();
                            // An index rather than a pointer, because adding another string may
                            // move the earlier ones.
                            open = call.strings.size() - 1;
                        }
                    }
                    break;
                case LexState::String:
                    if (c == '^') {
                        state = LexState::StringCaret;
                    } else if (c == '"') {
                        state = LexState::Code;
                        open = SIZE_MAX;
                        // The closing offset becomes known only here, so the fields placed since
                        // the opening quote get it now. Without a closing quote in the fragment it
                        // stays SIZE_MAX.
                        for (const std::size_t placement : unclosed)
                            placements_[placement].stringClose = at + position;
                        unclosed.clear();
                    } else if (open != SIZE_MAX) {
                        call.strings[open].text += c;
                        call.strings[open].literal += c;
                    }
                    break;
                case LexState::StringCaret:
                    if (open != SIZE_MAX) {
                        call.strings[open].text.append({'^', c});
                        call.strings[open].literal.append({'^', c});
                    }
                    state = LexState::String;
                    break;
                }
            }
        }
        // Advances by the written size, so doubled percent signs keep later offsets true to the
        // generated text.
        at += written;
    }
    if (menuCall)
        menuCalls_.push_back(std::move(call));
}

// Compares the address and the size, not the content: a copy of a field's text, or a piece holding
// only its beginning, is not recognised and gives SIZE_MAX.
std::size_t FieldWatcher::FieldOf(std::string_view piece) const
{
    const auto found = fieldAt_.find(piece.data());
    if (found == fieldAt_.end() || fields_[found->second].text->size() != piece.size())
        return SIZE_MAX;
    return found->second;
}

std::size_t FieldWatcher::FirstField() const
{
    for (const std::size_t field : pieceFields_) {
        if (field != SIZE_MAX)
            return field;
    }
    return SIZE_MAX;
}

// Sums the unheld characters over all calls for a field, while the sample keeps the first
// non-empty excerpt.
void FieldWatcher::NoteLiteral(std::size_t field, std::string_view text)
{
    LiteralNote& note = uses_[field].literal;
    const TextSize size = meter_.Measure(text);
    const bool cyrillic = size.cyrillic;
    if (size.unheld == 0 && !cyrillic)
        return;
    note.unheld += size.unheld;
    note.cyrillic = note.cyrillic || cyrillic;
    if (note.sample.empty()) {
        // The part of a string literal the piece holds: up to its closing quote.
        note.sample = std::string(text.substr(0, text.find('"')));
    }
}

} // namespace brastel::plugin_check
