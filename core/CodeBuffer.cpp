// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodeBuffer.h"

namespace brastel {

void CodeBuffer::Clear()
{
    text_.clear();
}

void CodeBuffer::AppendFragment(std::initializer_list<Piece> pieces)
{
    std::size_t fragmentSize = 0;
    for (const Piece& piece : pieces)
        fragmentSize += piece.Text().size();
    if (fragmentSize == 0)
        return;

    // Dropping the final CR LF and appending it again after the fragment touches only the
    // end of the text, so each call costs time in proportion to the fragment alone.
    const bool endsWithLineBreak = std::string_view(text_).ends_with(CRLF);
    if (endsWithLineBreak)
        text_.resize(text_.size() - CRLF.size());
    const std::size_t offset = text_.size();
    for (const Piece& piece : pieces)
        text_.append(piece.Text());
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
