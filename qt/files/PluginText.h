// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/files/CodePage.h"

#include <QByteArray>
#include <QString>

#include <string_view>

namespace brastel {

struct EncodedPluginText {
    QByteArray bytes;
    qsizetype replacedCharacters = 0; // characters the code page has no byte for, written as '?'
};

// Converts text to the code page exactly as a plugin file holds it: no byte-order mark, every
// line break as it stands. A character that does not read back unchanged from its bytes (a
// surrogate pair counts as one character, a lone surrogate as one) becomes the code page's "?"
// and is counted. windows-1251 is written by the portable core (EncodePluginBytes), as
// brastel-gen and the page write it. Throws Error when the code page is unknown (see
// RequireKnownCodePage).
EncodedPluginText EncodeInCodePage(const QString& text, const QString& codePage = PluginCodePage());

// The same for UTF-8 text: UTF-8 and windows-1251 are written by the portable core
// (EncodePluginBytes), every other code page by Qt's converter.
EncodedPluginText EncodeUtf8InCodePage(std::string_view utf8, const QString& codePage = PluginCodePage());

// Reads bytes written in the code page (no byte-order mark handling; bytes the code page does
// not define become U+FFFD). Throws Error when the code page is unknown.
QString DecodePluginText(const QByteArray& bytes, const QString& codePage = PluginCodePage());

} // namespace brastel
