// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/RealCodeBuffer.h"

#define brastel brastel_real
#include "core/CodeBuffer.cpp"
#undef brastel

#include <stdexcept>

namespace brastel_fuzz {

using brastel_real::CodeBuffer;
using brastel_real::Piece;

struct RealBuffer::Impl {
    CodeBuffer buffer;
};

RealBuffer::RealBuffer() : impl_(std::make_unique<Impl>()) {}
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

Piece ToPiece(const std::optional<std::string>& piece)
{
    if (!piece)
        return Piece(nullptr);
    return Piece(*piece);
}

} // namespace

void RealBuffer::Append(const std::vector<std::optional<std::string>>& p)
{
    CodeBuffer& b = impl_->buffer;
    switch (p.size()) {
    case 1: b.AppendFragment(ToPiece(p[0])); break;
    case 2: b.AppendFragment({ToPiece(p[0]), ToPiece(p[1])}); break;
    case 3: b.AppendFragment({ToPiece(p[0]), ToPiece(p[1]), ToPiece(p[2])}); break;
    case 4: b.AppendFragment({ToPiece(p[0]), ToPiece(p[1]), ToPiece(p[2]), ToPiece(p[3])}); break;
    default: throw std::invalid_argument("RealBuffer::Append takes one to four pieces");
    }
}

const std::string& RealBuffer::Text() const
{
    return impl_->buffer.Text();
}

} // namespace brastel_fuzz
