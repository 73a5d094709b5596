// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/RealCodeBuffer.h"

// Renames the namespace token while the project's CodeBuffer source is included as text, so its
// definitions land in brastel_real and do not clash at link time with another brastel::CodeBuffer.
// RealBuffer then forwards each call to the one buffer held in Impl.
#define brastel brastel_real
#include "core/CodeBuffer.cpp"
#undef brastel

#include <stdexcept>
#include <utility>

namespace brastel_fuzz {

using brastel_real::CodeBuffer;
using brastel_real::Piece;

struct RealBuffer::Impl {
    explicit Impl(CodeBuffer buffer) : buffer(std::move(buffer)) {}
    CodeBuffer buffer;
};

RealBuffer::RealBuffer(bool measuring)
    : impl_(std::make_unique<Impl>(measuring ? CodeBuffer::Measuring() : CodeBuffer()))
{
}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
RealBuffer::~RealBuffer() = default;

void RealBuffer::Clear()
{
    impl_->buffer.Clear();
}

void RealBuffer::SetText(const std::string& text)
{
    impl_->buffer.SetText(text);
}

namespace {

Piece ToPiece(const std::optional<std::string>& piece, bool formatText)
{
    // An absent piece becomes a null Piece, while an empty string still goes in as text.
    if (!piece)
        return Piece(nullptr);
    return formatText ? brastel_real::FormatText(*piece) : Piece(*piece);
}

} // namespace

void RealBuffer::Append(const std::vector<std::optional<std::string>>& p, const std::vector<bool>& formatText)
{
    CodeBuffer& b = impl_->buffer;
    // Entries past the end of formatText count as false, so the default empty vector makes every
    // piece plain.
    const auto piece = [&](std::size_t index) {
        return ToPiece(p[index], index < formatText.size() && formatText[index]);
    };
    // A braced list has its length fixed at compile time, hence one case per count; a single piece
    // takes the overload without a list.
    switch (p.size()) {
    case 1:
        b.AppendFragment(piece(0));
        break;
    case 2:
        b.AppendFragment({piece(0), piece(1)});
        break;
    case 3:
        b.AppendFragment({piece(0), piece(1), piece(2)});
        break;
    case 4:
        b.AppendFragment({piece(0), piece(1), piece(2), piece(3)});
        break;
    default:
        throw std::invalid_argument("RealBuffer::Append takes one to four pieces");
    }
}

const std::string& RealBuffer::Text() const
{
    return impl_->buffer.Text();
}

std::size_t RealBuffer::Size() const
{
    return impl_->buffer.Size();
}

} // namespace brastel_fuzz
