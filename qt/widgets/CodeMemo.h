// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

#include <string>

namespace brastel {

class CodeBuffer;

// What the text area's tool tip says about its keys.
inline const QString CodeMemoToolTip = QStringLiteral(
    "Код плагина, его можно править. Tab вставляет табуляцию; Ctrl+Tab — к следующему "
    "элементу окна, Ctrl+Shift+Tab — к предыдущему.");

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
//
// Tab types a tab; Ctrl+Tab and Ctrl+Shift+Tab move the focus to the next or previous control
// of the window without touching the text.
class CodeMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CodeMemo(QWidget* parent = nullptr);

    // Replaces the whole text in one step. SetBufferText starts the undo history afresh;
    // ReplaceBufferText is one step of it, so that Ctrl+Z brings back what was replaced.
    void ShowBuffer(const CodeBuffer& buffer);
    void SetBufferText(const QString& text);
    void ReplaceBufferText(const QString& text);

    // True while the text differs from the one last set or replaced by a hand edit.
    bool HasHandEdits() const;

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
