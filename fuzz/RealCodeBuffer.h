// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brastel_fuzz {

// The project's CodeBuffer, compiled once more under its own namespace so that it can share
// a program with the recording CodeBuffer that fuzz_emitters links the emitters against.
class RealBuffer {
public:
    // measuring: a CodeBuffer::Measuring(), which keeps no text and counts the bytes appended.
    explicit RealBuffer(bool measuring = false);
    ~RealBuffer();

    void Clear();
    void SetText(const std::string& text);
    // One AppendFragment call with these pieces (one to four); std::nullopt is an absent piece.
    // A piece whose entry in formatText is true goes in as FormatText.
    void Append(const std::vector<std::optional<std::string>>& pieces,
                const std::vector<bool>& formatText = {});
    const std::string& Text() const;
    std::size_t Size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace brastel_fuzz
