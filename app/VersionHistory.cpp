// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VersionHistory.h"

#include "qt/files/FileError.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace brastel {

namespace {

// Pairs a mark with its encoding. The length of bytes is also the number of bytes that
// DecodeVersionHistory cuts off.
struct ByteOrderMark {
    QByteArrayView bytes;
    QStringConverter::Encoding encoding;
};

// Tested in this order, so FF FE wins over any longer mark that starts with it.
constexpr ByteOrderMark ByteOrderMarks[] = {
    {"\xFF\xFE", QStringConverter::Utf16LE},
    {"\xFE\xFF", QStringConverter::Utf16BE},
    {"\xEF\xBB\xBF", QStringConverter::Utf8},
};

} // namespace

// Empty lines in the middle are kept: "a\r\n\rb" gives "a", "" and "b".
QStringList SplitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line. The bounds
        // test comes first because a CR may be the last character.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Adds a last line that has no break after it. An empty text yields an empty list.
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

QString DecodeVersionHistory(const QByteArray& bytes, const QString& codePage)
{
    // The mark is cut off here; the decoders must keep any further U+FEFF as text.
    for (const ByteOrderMark& mark : ByteOrderMarks) {
        if (bytes.startsWith(mark.bytes)) {
            QStringDecoder decoder(mark.encoding, QStringConverter::Flag::ConvertInitialBom);
            return decoder.decode(QByteArrayView(bytes).sliced(mark.bytes.size()));
        }
    }
    return DecodePluginText(bytes, codePage);
}

QStringList ReadVersionHistory(const QString& path, const QString& codePage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FileAction::Open, path, file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading fails, so without this test a partly read file
    // would pass for a shorter history.
    if (file.error() != QFileDevice::NoError)
        throw FileError(FileAction::Open, path, file.errorString());
    return SplitLines(DecodeVersionHistory(bytes, codePage));
}

QString JoinVersionHistory(const QStringList& items)
{
    // SplitLines gives back the same items as long as none of them contains a CR or LF.
    QString text;
    for (const QString& item : items)
        text += item + QStringLiteral("\r\n");
    return text;
}

void WriteVersionHistory(const QString& path, const QStringList& items, const QString& codePage)
{
    WritePluginFile(path, JoinVersionHistory(items), codePage);
}

bool HistoryContains(const QStringList& lines, const QString& version)
{
    // Only the lines are trimmed, so version must come in trimmed, as OnVersionReceived passes it.
    // The rest must match exactly, case included: " 1.2" matches "1.2", "1.20" does not.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return line.trimmed() == version; });
}

} // namespace brastel
