// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CharacterEncoding.h"

#include <QString>

namespace brastel {

// Byte counts for any code page that plugin files can be saved in: UTF-8 and windows-1251 by the
// generation layer's own tables, every other code page (a system ANSI page on Windows,
// windows-1252, koi8-r, ...) through Qt's converter, with the same notion of a character that
// the page cannot hold as the plugin file writer (it does not read back unchanged, so it is saved
// as "?"). The encoding lives as long as the program. Throws Error (kind Settings) for a code page
// that no converter knows, as RequireKnownCodePage does.
const CharacterEncoding& EncodingOfCodePage(const QString& codePage);

// The same, or null for a code page that no converter knows.
const CharacterEncoding* FindEncodingOfCodePage(const QString& codePage);

} // namespace brastel
