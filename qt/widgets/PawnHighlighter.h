// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace brastel {

// Colours Pawn source for display: preprocessor lines, keywords, strings, numbers and
// comments; the menu colour codes \r, \w, \y and \d inside strings stand out. It only sets
// display formats and never changes the text.
class PawnHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    enum class Kind { Preprocessor, Keyword, String, Number, Comment, ColourCode };

    explicit PawnHighlighter(QTextDocument* document);

    static QTextCharFormat FormatOf(Kind kind);

protected:
    void highlightBlock(const QString& text) override;

private:
    enum BlockState { Normal = 0, InBlockComment = 1 };

    void MarkString(const QString& text, qsizetype from, qsizetype end);
};

} // namespace brastel
