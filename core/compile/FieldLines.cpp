// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compile/FieldLines.h"

#include "core/compile/CompilerMessageText.h"

#include <algorithm>

namespace brastel {

namespace field_lines {

// Traces lines of a generated plugin back to the settings fields that wrote them. While the plugin
// is emitted, the watch recognises a field's piece by its address and size, not its content, so
// two fields with equal text stay apart; the settings' strings must therefore stay in place and
// unchanged during the run. The FieldLines constructor then turns the recorded offsets into line
// numbers, and FieldsOf matches a message's lines against them.
void Watch::FragmentAppended(std::initializer_list<Piece> pieces, std::size_t offset)
{
    std::size_t at = offset;
    for (const Piece& piece : pieces) {
        const std::string_view text = piece.Text();
        for (const Field& field : fields_) {
            if (field.text->data() == text.data() && field.text->size() == text.size()) {
                watched.push_back({text, field.path, at, piece.WrittenSize()});
                break;
            }
        }
        at += piece.WrittenSize();
    }
}

} // namespace field_lines

FieldLines::FieldLines(std::string text, const std::vector<Watched>& watched) : text_(std::move(text))
{
    lineStarts_.push_back(0);
    for (std::size_t at = text_.find('\n'); at != std::string::npos; at = text_.find('\n', at + 1))
        lineStarts_.push_back(at + 1);
    for (const Watched& piece : watched) {
        // The last byte of the piece, not the one after it, which could already lie on the next
        // line. An empty piece has no last byte and uses its offset.
        const std::size_t last = piece.length == 0 ? piece.offset : piece.offset + piece.length - 1;
        placements_.push_back({piece.path, std::string(piece.field), LineAt(piece.offset), LineAt(last)});
    }
}

int FieldLines::LineAt(std::size_t offset) const
{
    // Counts the line starts at or before offset, which is the line number from 1. With "ab\ncd"
    // the starts are 0 and 3: offset 2, the line break, gives 1, and offset 3 gives 2.
    return int(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin());
}

std::vector<std::string> FieldLines::FieldsOf(const CompilerMessage& message) const
{
    const int first = std::min(message.line, message.lastLine);
    const int last = std::max(message.line, message.lastLine);
    const auto on = [](const Placement& placement, int from, int to) {
        return placement.firstLine <= to && placement.lastLine >= from;
    };
    std::vector<std::string> arguments = CompilerMessageArguments(message);
    // An empty argument would be found in every field's text and make each of them look quoted.
    std::erase(arguments, std::string());
    const auto quoted = [&](const Placement& placement) {
        return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
            return placement.text.find(argument) != std::string::npos;
        });
    };

    std::vector<std::string> named;
    // Reports whether named holds anything, so a wider rule runs only while it is still empty.
    const auto pick = [&](auto&& wanted) {
        for (const Placement& placement : placements_) {
            if (wanted(placement) && std::find(named.begin(), named.end(), placement.path) == named.end())
                named.push_back(placement.path);
        }
        return !named.empty();
    };
    if (pick([&](const Placement& p) { return on(p, first, last) && quoted(p); }))
        return named;
    if (pick([&](const Placement& p) { return on(p, last, last); }))
        return named;
    pick([&](const Placement& p) { return on(p, first, last); });
    return named;
}

} // namespace brastel
