// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

#include <string>

namespace brastel {

class CodeBuffer;

// The text area of a generator window, the view of its code buffer: editable, a vertical
// scroll bar, long lines wrapped for display only, Pawn highlighting.
//
// The document keeps line breaks as block separators, so a lone CR or LF inside a generated
// text would read back as CR LF. Until the user edits it, the text therefore reads back exactly
// as it was set; after a hand edit it is read from the document with a CR LF for each break.
//
// Every line break the user puts in is such a break: Shift+Enter and Ctrl+Enter act as Enter,
// and a typed, pasted or dropped line separator (U+2028) becomes one, so that no character
// that merely looks like a line break reaches the text.
class CodeMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CodeMemo(QWidget* parent = nullptr);

    // Replaces the whole text in one step.
    void ShowBuffer(const CodeBuffer& buffer);
    void SetBufferText(const QString& text);

    // The text as it now stands, hand edits included, with CR LF line breaks.
    QString BufferText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QString shownText_;
};

} // namespace brastel
