// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/CodeMemo.h"

#include "core/CodeBuffer.h"
#include "qt/widgets/PawnHighlighter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>

#include <optional>

namespace brastel {

namespace {

// The editor keeps a line separator inside its line, so it would read back as itself, a
// character the plugin's code page lacks; a paragraph separator starts a new line, which
// reads back as CR LF.
QString WithLineBreaks(QString text)
{
    text.replace(QChar::LineSeparator, QChar::ParagraphSeparator);
    return text;
}

bool IsEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Ctrl+Tab leaves the text area forwards, Ctrl+Shift+Tab (Ctrl+Backtab) backwards; nothing for
// any other key.
std::optional<bool> FocusStep(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Tab && modifiers == Qt::ControlModifier)
        return true;
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    if (event->key() == Qt::Key_Backtab && modifiers == Qt::ControlModifier)
        return false;
    return std::nullopt;
}

} // namespace

CodeMemo::CodeMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setToolTip(CodeMemoToolTip);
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

void CodeMemo::ReplaceBufferText(const QString& text)
{
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    shownText_ = text;
    document()->setModified(false);
    setTextCursor(QTextCursor(document())); // at the start, as a fresh text is shown
}

bool CodeMemo::HasHandEdits() const
{
    return document()->isModified();
}

void CodeMemo::keyPressEvent(QKeyEvent* event)
{
    // Tab types a tab, as in any code editor; Ctrl+Tab and Ctrl+Shift+Tab move the focus out,
    // so that the controls after the text area are reached by keyboard too. The text stays as
    // it was: moving out is no hand edit.
    if (const std::optional<bool> forward = FocusStep(event)) {
        QWidget::focusNextPrevChild(*forward);
        event->accept();
        return;
    }
    // Shift+Enter would insert a line separator and Ctrl+Enter nothing at all; both start a
    // new line as Enter does.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enterWithModifiers = IsEnterKey(event) && modifiers != Qt::NoModifier &&
                                    (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) ==
                                        Qt::NoModifier;
    if (enterWithModifiers || event->text().contains(QChar::LineSeparator)) {
        const Qt::KeyboardModifiers forwarded = enterWithModifiers ? event->modifiers() & Qt::KeypadModifier
                                                                   : event->modifiers();
        QKeyEvent plain(event->type(), event->key(), forwarded, event->nativeScanCode(),
                        event->nativeVirtualKey(), event->nativeModifiers(), WithLineBreaks(event->text()),
                        event->isAutoRepeat(), event->count());
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CodeMemo::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().contains(QChar::LineSeparator)) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent withBreaks(event->preeditString(), event->attributes());
    withBreaks.setCommitString(WithLineBreaks(event->commitString()), event->replacementStart(),
                               event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&withBreaks);
    event->setAccepted(withBreaks.isAccepted());
}

void CodeMemo::insertFromMimeData(const QMimeData* source)
{
    // The text area holds plain text: a paste or drop inserts the source's plain text, never
    // a rich text or Markdown rendering of it.
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    plain.setText(WithLineBreaks(source->text()));
    QPlainTextEdit::insertFromMimeData(&plain);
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
