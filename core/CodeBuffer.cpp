// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodeBuffer.h"

#include <algorithm>

namespace brastel {

namespace {

// Appends the piece as it is written: a format text with every "%" doubled, in place.
void AppendWritten(std::string& text, const Piece& piece)
{
    std::string_view rest = piece.Text();
    if (piece.IsFormatText()) {
        for (std::size_t percent = rest.find('%'); percent != std::string_view::npos;
             percent = rest.find('%')) {
            text.append(rest.substr(0, percent + 1)).push_back('%');
            rest.remove_prefix(percent + 1);
        }
    }
    text.append(rest);
}

} // namespace

void CodeBuffer::Clear()
{
    text_.clear();
    measured_ = 0;
}

void CodeBuffer::AppendFragment(std::initializer_list<Piece> pieces)
{
    // A piece is written at least as long as its text: only an all-empty fragment adds nothing.
    if (std::all_of(pieces.begin(), pieces.end(), [](const Piece& piece) { return piece.Text().empty(); }))
        return;
    if (measuring_) {
        for (const Piece& piece : pieces)
            measured_ += piece.WrittenSize();
        return;
    }

    // Dropping the final CR LF and appending it again after the fragment touches only the
    // end of the text, so each call costs time in proportion to the fragment alone.
    const bool endsWithLineBreak = std::string_view(text_).ends_with(CRLF);
    if (endsWithLineBreak)
        text_.resize(text_.size() - CRLF.size());
    const std::size_t offset = text_.size();
    for (const Piece& piece : pieces)
        AppendWritten(text_, piece);
    if (endsWithLineBreak)
        text_.append(CRLF);
    if (observer_)
        observer_->FragmentAppended(pieces, offset);
}

void CodeBuffer::AppendFragment(Piece piece)
{
    AppendFragment({piece});
}

} // namespace brastel
