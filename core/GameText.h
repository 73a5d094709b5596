// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a player gets from a text that a plugin writes between quotes, for the generation layer
// (no Qt): the bytes the game hands to the client, and the text the client shows for them. The
// in-game preview (core/MenuPage, core/MenuSession) is built from these.

#include "core/CharacterEncoding.h"

#include <string>
#include <string_view>

namespace brastel {

// The bytes that a native gets for UTF-8 text written between the quotes of a plugin saved in the
// encoding: the text in the code page (a character it lacks as "?"), every escape read as the
// AMX Mod X compiler reads it, each cell one byte, up to the first 0 (StringLiteralBytes,
// pawn/PawnLexer.h). Text that does not compile between quotes (a bare quote, an unknown
// escape, a "^" at the end) is the check's business: its bytes as typed.
std::string GameBytes(std::string_view utf8, const CharacterEncoding& encoding);

// Bytes of the code page as the client shows them, in UTF-8. A UTF-8 character cut short by a
// byte limit, or any other run of bytes that is no character, shows as one U+FFFD, as does the
// one windows-1251 byte that has no character (0x98). How the game's font draws such a byte is
// the client's: this is a guess.
std::string ShownText(std::string_view bytes, const CharacterEncoding& encoding);

// ShownText(GameBytes(utf8)): a text of the plugin as the player sees it.
std::string ShownGameText(std::string_view utf8, const CharacterEncoding& encoding);

} // namespace brastel
