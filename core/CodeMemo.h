#pragma once

#include <QPlainTextEdit>

#include <string>

namespace brastel {

class CodeBuffer;

// The text area of a generator window, the view of its code buffer: editable, a vertical
// scroll bar, long lines wrapped for display only, Pawn highlighting.
//
// The document keeps line breaks as block separators; the buffer's text is read back with
// a CR LF for each of them, so a text of CR LF lines shows and reads back unchanged.
class CodeMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CodeMemo(QWidget* parent = nullptr);

    // Replaces the whole text in one step.
    void ShowBuffer(const CodeBuffer& buffer);
    void SetBufferText(const QString& text);

    // The text as it now stands, hand edits included, with CR LF line breaks.
    QString BufferText() const;
};

} // namespace brastel
