// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The access test that the menu and VIP menu plugins write: "if(get_user_flags(id) & FLAG)".
// Pawn binds "&" tighter than "|", "^", "==", "&&", "||" and "?:", so
// "get_user_flags(id) & ADMIN_KICK|ADMIN_BAN" is "(get_user_flags(id) & ADMIN_KICK) | ADMIN_BAN",
// which is never zero and lets every player in. A flag that holds anything but a name or a
// number (ASCII letters, digits, "_", "@", blanks, tabs) therefore goes in brackets; a plain
// flag is written as it always was.

#include "core/CodeBuffer.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace brastel {

// Flags may be long (the check's benchmarks use 64 KiB), and the test is written once per
// admin-only item: one table look-up a byte.
inline bool AccessFlagNeedsBrackets(std::string_view flag)
{
    static constexpr auto Plain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0; c < 256; ++c)
            plain[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '@' || c == ' ' || c == '\t';
        return plain;
    }();
    return std::any_of(flag.begin(), flag.end(),
                       [](char c) { return !Plain[static_cast<unsigned char>(c)]; });
}

// CRLF + "if(get_user_flags(id) & " + flag + ")", the flag in brackets where it needs them.
inline void AppendAccessFlagTest(const std::string& flag, CodeBuffer& b)
{
    if (AccessFlagNeedsBrackets(flag))
        b.AppendFragment({CRLF, "if(get_user_flags(id) & (", flag, "))"});
    else
        b.AppendFragment({CRLF, "if(get_user_flags(id) & ", flag, ")"});
}

} // namespace brastel
