// SPDX-License-Identifier: GPL-3.0-or-later
#include "pawn/PawnSource.h"

#include <algorithm>

namespace brastel::pawn {

namespace {

bool IsLowBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// One line joined from physical lines, before its comments go.
struct JoinedLine {
    std::string text;
    std::vector<SourceReading::Span> spans; // logical offsets relative to text
};

// Reads the physical line that starts at source[at], appending it to line; true when it ends in
// a join. next receives the start of the following physical line.
bool AppendPhysicalLine(std::string_view source, std::size_t at, bool continued, JoinedLine& line,
                        std::size_t& next)
{
    const std::size_t lineFeed = source.find('\n', at);
    const std::size_t end = lineFeed == std::string_view::npos ? source.size() : lineFeed;
    next = lineFeed == std::string_view::npos ? source.size() : lineFeed + 1;
    std::size_t from = at;
    if (continued) {
        while (from < end && IsLowBlank(source[from]) && source[from] != '\0')
            ++from;
    }
    // The last byte before the line break and the blanks in front of it.
    std::size_t last = end;
    while (last > from && IsLowBlank(source[last - 1]))
        --last;
    const bool joins = last > from && source[last - 1] == '\\' && lineFeed != std::string_view::npos;
    line.spans.push_back({line.text.size(), from});
    if (joins) {
        line.text.append(source.substr(from, last - 1 - from));
        line.text += LineJoin;
    } else {
        line.text.append(source.substr(from, end - from));
    }
    return joins;
}

// Blanks out the comments of one joined line, as the compiler does; inComment carries a "/*"
// from line to line.
void StripComments(JoinedLine& line, bool& inComment, std::size_t& badContinuation)
{
    std::string& text = line.text;
    std::size_t at = 0;
    while (at < text.size()) {
        if (inComment) {
            if (text[at] == '*' && at + 1 < text.size() && text[at + 1] == '/') {
                inComment = false;
                text[at] = text[at + 1] = ' ';
                at += 2;
            } else {
                if (text[at] != LineJoin)
                    text[at] = ' ';
                ++at;
            }
            continue;
        }
        while (at < text.size() && text[at] != '/' && text[at] != '"' && text[at] != '\'')
            ++at;
        if (at == text.size())
            break;
        const char c = text[at];
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (c == '/' && next == '*') {
            inComment = true;
            text[at] = text[at + 1] = ' ';
            at += 2;
        } else if (c == '/' && next == '/') {
            if (text.find(LineJoin, at) != std::string::npos && badContinuation == std::string_view::npos) {
                std::size_t logical = at;
                const auto span = std::upper_bound(line.spans.begin(), line.spans.end(), logical,
                                                   [](std::size_t value, const SourceReading::Span& s) {
                                                       return value < s.logical;
                                                   }) -
                                  1;
                badContinuation = span->source + (logical - span->logical);
            }
            text.resize(at);
        } else if (c == '"' || c == '\'') {
            // To the next quote of its kind that no "^" stands right before.
            do
                at = text.find(c, at + 1);
            while (at != std::string::npos && text[at - 1] == '^');
            if (at == std::string::npos)
                break;
            ++at;
        } else {
            ++at;
        }
    }
}

} // namespace

std::size_t SourceReading::SourceOffset(std::size_t logical) const
{
    const auto span = std::upper_bound(spans.begin(), spans.end(), logical,
                                       [](std::size_t value, const Span& s) { return value < s.logical; });
    if (span == spans.begin())
        return logical;
    return std::prev(span)->source + (logical - std::prev(span)->logical);
}

SourceReading ReadSourceLines(std::string_view source, std::size_t begin, std::size_t end)
{
    SourceReading reading;
    begin = std::min(begin, source.size());
    end = std::max(std::min(end, source.size()), begin);
    const std::size_t lineFeed = begin == 0 ? std::string_view::npos : source.rfind('\n', begin - 1);
    std::size_t at = lineFeed == std::string_view::npos ? 0 : lineFeed + 1;
    const std::size_t last = end; // a byte of the last line to read
    bool inComment = false;
    do {
        JoinedLine line;
        bool continued = false;
        std::size_t next = at;
        do {
            continued = AppendPhysicalLine(source, at, continued, line, next);
            at = next;
        } while (continued && at < source.size());
        StripComments(line, inComment, reading.badContinuation);
        // A join at the very end of the source is error 049 too.
        if (continued && reading.badContinuation == std::string_view::npos)
            reading.badContinuation = line.spans.back().source;
        for (const SourceReading::Span& span : line.spans)
            reading.spans.push_back({reading.text.size() + span.logical, span.source});
        reading.text += line.text;
        reading.spans.push_back({reading.text.size(), std::min(next, source.size()) - (next > 0 ? 1 : 0)});
        reading.text += '\n';
    } while (at < source.size() && at <= last);
    reading.commentOpen = inComment;
    return reading;
}

} // namespace brastel::pawn
