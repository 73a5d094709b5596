// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/files/PluginFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace brastel {

// "version.txt": the versions installed so far, one per line.

// Lines of a text broken at CR LF, a lone CR or a lone LF; a break at the very end does not
// start an empty last line.
QStringList SplitLines(QStringView text);

// A leading FF FE (UTF-16 LE), FE FF (UTF-16 BE) or EF BB BF (UTF-8) selects the encoding and
// is dropped; anything else is in codePage. Throws Error (kind Settings) for an unknown code page.
QString DecodeVersionHistory(const QByteArray& bytes, const QString& codePage);

// Throws Error (kind File) `Cannot open file "<full path>". <reason>` when the file cannot be read.
QStringList ReadVersionHistory(const QString& path, const QString& codePage = PluginCodePage());

// Every item followed by CR LF.
QString JoinVersionHistory(const QStringList& items);

// Replaces the file in one step: the code page, CR LF after every item, no byte-order mark.
// Throws Error (kind File) `Cannot create file "<full path>". <reason>` on failure.
void WriteVersionHistory(const QString& path, const QStringList& items,
                         const QString& codePage = PluginCodePage());

// True when some line, with blanks and line breaks trimmed from both ends, equals version.
bool HistoryContains(const QStringList& lines, const QString& version);

} // namespace brastel
