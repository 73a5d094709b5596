// SPDX-License-Identifier: GPL-3.0-or-later
// fuzz_emitters links the emitters against this CodeBuffer instead of the project's one: it
// builds the text with the reference rule and records each fragment as written (a format text
// with every "%" doubled), so that the project's CodeBuffer (RealCodeBuffer.cpp) can replay the
// very same fragments and be compared.
#include "core/CodeBuffer.h"
#include "fuzz/ReferenceBuffer.h"

namespace brastel_fuzz {

std::vector<std::string>& RecordedFragments()
{
    static std::vector<std::string> fragments;
    return fragments;
}

} // namespace brastel_fuzz

namespace brastel {

void CodeBuffer::Clear()
{
    text_.clear();
    measured_ = 0;
    brastel_fuzz::RecordedFragments().clear();
}

void CodeBuffer::AppendFragment(std::initializer_list<Piece> pieces)
{
    std::string fragment;
    for (const Piece& piece : pieces) {
        for (const char c : piece.Text()) {
            fragment += c;
            if (c == '%' && piece.IsFormatText())
                fragment += '%'; // a format native's text: "%" written twice
        }
    }
    // A measuring buffer (GeneratedText's first run) only counts: its fragments are not the text.
    if (measuring_) {
        measured_ += fragment.size();
        return;
    }
    brastel_fuzz::RecordedFragments().push_back(fragment);
    brastel_fuzz::ReferenceAppend(text_, fragment);
}

void CodeBuffer::AppendFragment(Piece piece)
{
    AppendFragment({piece});
}

} // namespace brastel
