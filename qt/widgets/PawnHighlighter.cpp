// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/PawnHighlighter.h"

#include "core/MenuColourCodes.h"
#include "pawn/PawnLexer.h"

#include <QSet>

#include <string_view>
#include <vector>

namespace brastel {

namespace {

// Colours Pawn source one text block at a time. highlightBlock lexes the block's UTF-8 bytes, maps
// byte offsets back to positions in the QString and sets a format for each token it recognises;
// strings pass through MarkString, which picks out the menu colour codes. A later setFormat
// replaces an earlier one, so broad ranges are painted before the details inside them. The block
// state is all that carries over between blocks: it tells the next one whether a comment is still
// open.
const QSet<QString>& Keywords()
{
    // Lookups are case-sensitive: "Float" is a keyword, "float" is not.
    static const QSet<QString> keywords = {
        "assert", "bool",   "break",  "case",     "char",   "const",  "continue", "default", "defined",
        "do",     "else",   "enum",   "exit",     "false",  "Float",  "for",      "forward", "goto",
        "if",     "native", "new",    "operator", "public", "return", "sizeof",   "sleep",   "state",
        "static", "stock",  "switch", "tagof",    "true",   "while",
    };
    return keywords;
}

bool IsColourCodeLetter(QChar c)
{
    return MenuCodeColour(char32_t(c.unicode())).has_value();
}

bool IsPreprocessorLine(const QString& text)
{
    // The first character that is not a space decides; a blank line gives false.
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

// The block is read with Pawn's own lexer (pawn/PawnLexer.h), on its UTF-8 bytes.
void PawnHighlighter::highlightBlock(const QString& text)
{
    // Set anew on every run, so a block whose comment has been closed drops its old state; Qt then
    // highlights the following block again.
    setCurrentBlockState(Normal);
    const QByteArray utf8 = text.toUtf8();
    // A view into utf8, which must outlive it.
    const std::string_view line(utf8.constData(), std::size_t(utf8.size()));
    // Where each byte of line stands in text, one past the end included.
    std::vector<qsizetype> position(line.size() + 1, text.size());
    // For "жx" the bytes are two for ж and one for x, so position becomes 0, 0, 1, 2. The last
    // entry is the end of the text.
    for (qsizetype at = 0, byte = 0; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        // A surrogate pair is two QChars but four bytes; all four map to the first QChar and the
        // second is skipped.
        const bool pair = QChar::isHighSurrogate(c) && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const qsizetype bytes = c < 0x80    ? 1
                                : c < 0x800 ? 2
                                : pair      ? 4
                                            : 3; // a lone surrogate becomes U+FFFD
        for (qsizetype k = 0; k < bytes && std::size_t(byte + k) < line.size(); ++k)
            position[std::size_t(byte + k)] = at;
        byte += bytes;
        at += pair ? 1 : 0;
    }
    // Takes byte offsets with the end exclusive; the extra entry in position makes line.size() a
    // valid end.
    const auto mark = [&](std::size_t from, std::size_t to, Kind kind) {
        setFormat(position[from], position[to] - position[from], FormatOf(kind));
    };

    std::size_t at = 0;
    // The lexer would read the rest of a comment as code, so its end is found first and lexing
    // starts after it. Without an end the whole block is comment and the state passes on.
    if (previousBlockState() == InBlockComment) {
        const std::size_t end = pawn::BlockCommentEnd(line, 0);
        at = end == std::string_view::npos ? line.size() : end;
        mark(0, at, Kind::Comment);
        if (end == std::string_view::npos) {
            setCurrentBlockState(InBlockComment);
            return;
        }
    } else if (IsPreprocessorLine(text)) {
        // Painted first, so that numbers, strings and comments in a directive still get their own
        // colours on top.
        setFormat(0, text.size(), FormatOf(Kind::Preprocessor));
    }

    while (at < line.size()) {
        const pawn::Token token = pawn::ReadToken(line, at);
        const std::size_t end = token.End();
        switch (token.kind) {
        case pawn::TokenKind::Comment:
            mark(at, end, Kind::Comment);
            break;
        // MarkString looks at QChars, so it gets text positions instead of byte offsets.
        case pawn::TokenKind::String:
            MarkString(text, position[at], position[end]);
            break;
        case pawn::TokenKind::Number:
        case pawn::TokenKind::Rational:
            mark(at, end, Kind::Number);
            break;
        // Other names keep what they have: the directive colour on a preprocessor line, none
        // elsewhere.
        case pawn::TokenKind::Name:
            if (Keywords().contains(text.mid(position[at], position[end] - position[at])))
                mark(at, end, Kind::Keyword);
            break;
        case pawn::TokenKind::Bad:
            // Shown as what it was meant to be: an open comment goes on in the next block.
            if (token.problem == pawn::LexProblem::UnclosedComment) {
                mark(at, end, Kind::Comment);
                setCurrentBlockState(InBlockComment);
            } else if (token.problem == pawn::LexProblem::UnclosedString ||
                       token.problem == pawn::LexProblem::BadEscape) {
                MarkString(text, position[at], position[end]);
            } else if (token.problem == pawn::LexProblem::NumberRunsOn) {
                mark(at, end, Kind::Number);
            }
            break;
        default:
            break;
        }
        // The loop ends only because each token takes at least one byte.
        at = end;
    }
}

// Pawn's escape character is '^'; a backslash is an ordinary character, which is what lets
// the menu colour codes stand in strings as written.
void PawnHighlighter::MarkString(const QString& text, qsizetype from, qsizetype end)
{
    setFormat(from, end - from, FormatOf(Kind::String));
    // Starts after the opening quote and keeps both characters inside the token. In "\yHi" with
    // from 0 and end 6, the match at i = 1 formats positions 1 and 2.
    for (qsizetype i = from + 1; i + 1 < end; ++i) {
        if (text[i] == u'\\' && IsColourCodeLetter(text[i + 1]))
            setFormat(i, 2, FormatOf(Kind::ColourCode));
    }
}

} // namespace brastel
