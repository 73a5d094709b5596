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
class CodeMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CodeMemo(QWidget* parent = nullptr);

    // Replaces the whole text in one step.
    void ShowBuffer(const CodeBuffer& buffer);
    void SetBufferText(const QString& text);

    // The text as it now stands, hand edits included, with CR LF line breaks.
    QString BufferText() const;

private:
    QString shownText_;
};

} // namespace brastel
