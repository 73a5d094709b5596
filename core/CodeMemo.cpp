#include "core/CodeMemo.h"

#include "core/CodeBuffer.h"
#include "core/PawnHighlighter.h"

#include <QScrollBar>

namespace brastel {

CodeMemo::CodeMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new PawnHighlighter(document());
}

void CodeMemo::ShowBuffer(const CodeBuffer& buffer)
{
    SetBufferText(QString::fromStdString(buffer.Text()));
}

void CodeMemo::SetBufferText(const QString& text)
{
    shownText_ = text;
    setPlainText(text);
    document()->setModified(false);
}

QString CodeMemo::BufferText() const
{
    if (!document()->isModified())
        return shownText_;
    // toPlainText() would turn non-breaking spaces into blanks; the raw text keeps every
    // character and marks each line break with a paragraph separator.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

} // namespace brastel
