// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace brastel {

// Line break of every generated plugin: carriage return and line feed.
inline constexpr std::string_view CRLF = "\r\n";

// One piece of a fragment. A null pointer is an absent piece and counts as empty text.
class Piece {
public:
    Piece(std::string_view text) : text_(text) {}
    Piece(const std::string& text) : text_(text) {}
    Piece(const char* text) : text_(text ? std::string_view(text) : std::string_view()) {}
    Piece(std::nullptr_t) {}

    // The text as the emitter passed it (a settings field's own text for FormatText).
    std::string_view Text() const { return text_; }
    // Text for a native that formats it: written with every "%" as "%%" (FormatText).
    bool IsFormatText() const { return formatText_; }
    // The bytes the piece takes in the generated text.
    std::size_t WrittenSize() const
    {
        std::size_t size = text_.size();
        if (formatText_) {
            // One search a "%": a field without any costs one scan, at the speed of memchr.
            for (std::size_t percent = text_.find('%'); percent != std::string_view::npos;
                 percent = text_.find('%', percent + 1))
                ++size;
        }
        return size;
    }

private:
    friend Piece FormatText(const std::string& text);

    std::string_view text_;
    bool formatText_ = false;
};

// A settings field that the plugin hands to a native that formats its text (client_cmd,
// client_print, show_hudmessage, show_dhudmessage): there "%" starts a placeholder such as %s, so
// CodeBuffer writes every "%" as "%%" and the player gets the text as typed. The piece still
// points into the field's text, for a FragmentObserver to recognise.
inline Piece FormatText(const std::string& text)
{
    Piece piece(text);
    piece.formatText_ = true;
    return piece;
}

// Sees every fragment a CodeBuffer adds: its pieces exactly as the emitter passed them (a piece
// taken from a settings field still points into that field's text) and the offset in the text
// where the fragment's first byte landed. Each piece takes its WrittenSize() there, one after
// the other. Text before a fragment never moves afterwards, so the offset stays right for the
// rest of the run.
class FragmentObserver {
public:
    virtual void FragmentAppended(std::initializer_list<Piece> pieces, std::size_t offset) = 0;

protected:
    ~FragmentObserver() = default;
};

// The generated text of one generator window (UTF-8). Generators write only through
// Clear and AppendFragment.
class CodeBuffer {
public:
    // A buffer that keeps no text: it only adds up the bytes that its fragments would write
    // (Size()), so that a text can be sized before it is written (GeneratedText). The append
    // rule never changes that sum: a fragment put in front of a final CR LF adds its own bytes,
    // as one added at the end does. A measuring buffer shows nothing to an observer.
    static CodeBuffer Measuring()
    {
        CodeBuffer buffer;
        buffer.measuring_ = true;
        return buffer;
    }

    void Clear();

    // Joins the pieces into one fragment. If the text ends with CR LF the fragment goes
    // immediately in front of that final CR LF; otherwise it is added at the end.
    void AppendFragment(std::initializer_list<Piece> pieces);
    void AppendFragment(Piece piece);

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // The bytes of the text, or those counted so far by a measuring buffer.
    std::size_t Size() const { return measuring_ ? measured_ : text_.size(); }
    // Room for that many bytes of text, so that appending up to them allocates nothing.
    void Reserve(std::size_t bytes) { text_.reserve(bytes); }
    // Hands the text over without copying it; the buffer is empty afterwards.
    std::string TakeText() { return std::exchange(text_, std::string()); }

    // Shows every fragment that adds text to observer from now on (nullptr: to nobody). The
    // observer must outlive its watch.
    void SetObserver(FragmentObserver* observer) { observer_ = observer; }

private:
    std::string text_;
    FragmentObserver* observer_ = nullptr;
    bool measuring_ = false;
    std::size_t measured_ = 0;
};

} // namespace brastel
