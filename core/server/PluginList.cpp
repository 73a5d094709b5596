// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/server/PluginList.h"

namespace brastel {

namespace {

// isspace and isalnum in the C locale, as AMX Mod X's reader (sscanf "%s", isalnum) sees bytes.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsAsciiAlphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The first word of a piece that AMX Mod X reads: blanks skipped, up to the next blank.
std::string_view FirstWord(std::string_view piece)
{
    std::size_t begin = 0;
    while (begin < piece.size() && IsBlank(piece[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < piece.size() && !IsBlank(piece[end]))
        ++end;
    return piece.substr(begin, end - begin);
}

} // namespace

bool PluginListLoads(std::string_view list, std::string_view entry)
{
    while (!list.empty()) {
        // One read: up to and with the next line feed, at most the buffer's size less its NUL.
        std::size_t size = list.find('\n');
        size = size == std::string_view::npos ? list.size() : size + 1;
        if (size > PluginListReadBuffer - 1)
            size = PluginListReadBuffer - 1;
        std::string_view piece = list.substr(0, size);
        list.remove_prefix(size);

        piece = piece.substr(0, piece.find(';'));
        const std::string_view word = FirstWord(piece);
        if (!word.empty() && IsAsciiAlphanumeric(word.front()) && word == entry)
            return true;
    }
    return false;
}

std::string MergePluginList(const std::optional<std::string>& old, std::string_view entry)
{
    if (!old) {
        std::string list(PluginListHeader);
        list += '\n';
        list += entry;
        list += '\n';
        return list;
    }
    if (PluginListLoads(*old, entry))
        return *old;

    const std::string_view lineBreak = old->find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::string list = *old;
    if (!list.empty() && list.back() != '\n')
        list += lineBreak;
    list += entry;
    list += lineBreak;
    return list;
}

} // namespace brastel
