// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/PawnHighlighter.h"

#include "core/MenuColourCodes.h"

#include <QSet>

namespace brastel {

namespace {

// Built once, at the first call. The lookup minds case: "Float" is a keyword here, "float" is not.
const QSet<QString>& Keywords()
{
    static const QSet<QString> keywords = {
        "assert", "bool", "break", "case", "char", "const", "continue", "default", "defined",
        "do", "else", "enum", "exit", "false", "Float", "for", "forward", "goto", "if", "native",
        "new", "operator", "public", "return", "sizeof", "sleep", "state", "static", "stock",
        "switch", "tagof", "true", "while",
    };
    return keywords;
}

bool IsWordStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'@';
}

bool IsWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@';
}

bool IsColourCodeLetter(QChar c)
{
    return MenuCodeColour(char32_t(c.unicode())).has_value();
}

// Blanks before the "#" are allowed; an empty or blank line is no preprocessor line.
bool IsPreprocessorLine(const QString& text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return c == u'#';
    }
    return false;
}

} // namespace

PawnHighlighter::PawnHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

QTextCharFormat PawnHighlighter::FormatOf(Kind kind)
{
    QTextCharFormat format;
    switch (kind) {
    case Kind::Preprocessor:
        format.setForeground(QColor(128, 0, 128));
        break;
    case Kind::Keyword:
        format.setForeground(QColor(0, 0, 160));
        format.setFontWeight(QFont::Bold);
        break;
    case Kind::String:
        format.setForeground(QColor(160, 80, 0));
        break;
    case Kind::Number:
        format.setForeground(QColor(0, 128, 128));
        break;
    case Kind::Comment:
        format.setForeground(QColor(0, 128, 0));
        format.setFontItalic(true);
        break;
    case Kind::ColourCode:
        format.setForeground(QColor(200, 0, 0));
        format.setBackground(QColor(255, 235, 160));
        format.setFontWeight(QFont::Bold);
        break;
    }
    return format;
}

void PawnHighlighter::highlightBlock(const QString& text)
{
    // Normal unless HighlightBlockComment finds a comment still open at the end of the line and
    // overrides it.
    setCurrentBlockState(Normal);
    qsizetype position = 0;
    // This test comes first because a "#" at the start of a line inside a comment begins no
    // directive.
    if (previousBlockState() == InBlockComment)
        position = HighlightBlockComment(text, 0);
    else if (IsPreprocessorLine(text))
        setFormat(0, text.size(), FormatOf(Kind::Preprocessor));

    // Each helper returns a position beyond the one it was given, so the loop always moves on.
    while (position < text.size()) {
        const QChar c = text[position];
        // mid() returns a shorter text at the end of the line, so a lone last "/" simply does not
        // match.
        if (text.mid(position, 2) == u"//") {
            setFormat(position, text.size() - position, FormatOf(Kind::Comment));
            return;
        }
        if (text.mid(position, 2) == u"/*")
            position = HighlightBlockComment(text, position);
        else if (c == u'"')
            position = HighlightString(text, position);
        else if (IsWordStart(c))
            position = HighlightWord(text, position);
        else if (c.isDigit())
            position = HighlightNumber(text, position);
        else
            ++position;
    }
}

// From a position inside a block comment (or at its "/*") to just after its end, or to the
// end of the line with the comment still open.
qsizetype PawnHighlighter::HighlightBlockComment(const QString& text, qsizetype from)
{
    const qsizetype searchFrom = text.mid(from, 2) == u"/*" ? from + 2 : from;
    const qsizetype end = text.indexOf(u"*/", searchFrom);
    if (end < 0) {
        setFormat(from, text.size() - from, FormatOf(Kind::Comment));
        setCurrentBlockState(InBlockComment);
        return text.size();
    }
    setFormat(from, end + 2 - from, FormatOf(Kind::Comment));
    return end + 2;
}

// Pawn's escape character is '^'; a backslash is an ordinary character, which is what lets
// the menu colour codes stand in strings as written.
qsizetype PawnHighlighter::HighlightString(const QString& text, qsizetype from)
{
    qsizetype position = from + 1;
    // "^" takes the next character with it, so an escaped quote does not end the string: in "a^"b"
    // the scan goes from the "^" straight to the b.
    while (position < text.size() && text[position] != u'"')
        position += text[position] == u'^' ? 2 : 1;
    // A "^" at the end of the line carries the position past the text, and an unclosed string has
    // no quote to include; the limit covers both. An unclosed string does not go on into the next
    // line.
    const qsizetype end = qMin(position + 1, text.size());
    setFormat(from, end - from, FormatOf(Kind::String));

    // Runs after the whole string is painted, because a later setFormat replaces an earlier one on
    // the same characters.
    for (qsizetype i = from + 1; i + 1 < end; ++i) {
        if (text[i] == u'\\' && IsColourCodeLetter(text[i + 1]))
            setFormat(i, 2, FormatOf(Kind::ColourCode));
    }
    return end;
}

// Takes the whole word before looking it up, so the "for" in "format" is not painted as a keyword.
qsizetype PawnHighlighter::HighlightWord(const QString& text, qsizetype from)
{
    qsizetype end = from + 1;
    while (end < text.size() && IsWordPart(text[end]))
        ++end;
    if (Keywords().contains(text.mid(from, end - from)))
        setFormat(from, end - from, FormatOf(Kind::Keyword));
    return end;
}

qsizetype PawnHighlighter::HighlightNumber(const QString& text, qsizetype from)
{
    qsizetype end = from;
    // Letters and dots belong to the number, which keeps "0x1F" and "1.5" in one piece. The caller
    // has seen a digit at from, so at least one character is taken.
    while (end < text.size() && (text[end].isLetterOrNumber() || text[end] == u'.'))
        ++end;
    setFormat(from, end - from, FormatOf(Kind::Number));
    return end;
}

} // namespace brastel
