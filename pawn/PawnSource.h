// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pawn source lines as the AMX Mod X compiler reads them before it looks for tokens. Plain
// standard C++; offsets are bytes.
//
// A line that ends in "\" (blanks after it do not count) goes on with the next line: the "\"
// and the line break go, the next line's leading blanks (every byte up to " ") go too, and the
// join is kept as a byte 7 ("\a"), which the compiler reads as a blank in code and drops inside
// a string. Then comments become blanks: "/*" to "*/", across lines too, and "//" to the end of
// the joined line; a "//" with a join after it is error 049 (invalid line continuation). The
// comment search skips a string or character constant from its quote to the next quote of the
// same kind that no "^" stands right before.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brastel::pawn {

inline constexpr char LineJoin = '\a';

// Lines of a source as the compiler reads them, with the way back to the source's offsets.
struct SourceReading {
    std::string text; // the joined lines, each ending in '\n' (the last one too), comments as blanks
    // Where text[logical] came from: the last span whose logical start is <= logical.
    struct Span {
        std::size_t logical;
        std::size_t source;
    };
    std::vector<Span> spans;
    std::size_t badContinuation = std::string_view::npos; // source offset of a "//" that a join continues
    bool commentOpen = false;                             // a "/*" runs past the last line read

    // The source offset of text[logical]; a '\n' that ends the text maps to the end of its line.
    std::size_t SourceOffset(std::size_t logical) const;
};

// Reads the whole lines of source from the start of the line that holds source[begin] to the end
// of the line that holds source[end] (what follows a field on its line belongs to its reading),
// and on through every line that a join continues.
SourceReading ReadSourceLines(std::string_view source, std::size_t begin, std::size_t end);

} // namespace brastel::pawn
