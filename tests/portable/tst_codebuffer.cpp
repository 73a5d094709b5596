// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodeBuffer.h"

#include <doctest/doctest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using brastel::CodeBuffer;
using brastel::CRLF;

// Pins down where a fragment lands: before the text's final CR LF if there is one, otherwise at
// the end. The result of an append therefore depends on how the text ended before it, and the
// order of the calls matters. Around that rule the cases check how pieces are joined, how format
// texts get their percent signs doubled, what an observer is told, how a measuring buffer counts
// without text, and that an emptied buffer starts afresh.
TEST_CASE("appendRule")
{
    struct Case {
        const char* name;
        std::string before;
        std::string fragment;
        std::string after;
    };
    // In the last row the lone CR does not count as a line break, so "\nb" goes to the very end.
    // The CR LF that this forms lies inside the text and is not its end.
    const Case cases[] = {
        {"empty buffer takes the fragment", "", "a", "a"},
        {"line break on empty buffer", "", "\r\n", "\r\n"},
        {"fragment goes before final CR LF", "\r\n", "x", "x\r\n"},
        {"no final CR LF: added at the end", "a\r\nb", "c", "a\r\nbc"},
        {"empty fragment changes nothing", "a\r\n", "", "a\r\n"},
        {"CR LF after CR LF leaves two", "a\r\n", "\r\n", "a\r\n\r\n"},
        {"lone LF at end is no line break", "a\n", "b", "a\nb"},
        {"lone CR at end is no line break", "a\r", "\nb", "a\r\nb"},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        CodeBuffer buffer;
        buffer.SetText(test.before);
        buffer.AppendFragment(std::string_view(test.fragment));
        CHECK(buffer.Text() == test.after);
    }
}

TEST_CASE("workedExample")
{
    CodeBuffer buffer;
    buffer.AppendFragment("a");
    buffer.AppendFragment(CRLF);
    // The text is "a\r\n" here, so this fragment goes in after the "a" and gives "a\r\nb\r\n". The
    // "d" below likewise joins the "c" on its line, because the final CR LF stays behind it.
    buffer.AppendFragment({CRLF, "b"});
    buffer.AppendFragment(CRLF);
    buffer.AppendFragment({CRLF, "c"});
    buffer.AppendFragment({"d", CRLF});
    CHECK(buffer.Text() == "a\r\nb\r\n\r\ncd\r\n\r\n");
    buffer.AppendFragment("e");
    CHECK(buffer.Text() == "a\r\nb\r\n\r\ncd\r\ne\r\n");
}

TEST_CASE("piecesAreJoinedAndAbsentPiecesAreEmpty")
{
    CodeBuffer buffer;
    buffer.AppendFragment(CRLF);
    // A fragment of null pieces alone counts as empty and leaves the text as it was.
    buffer.AppendFragment({nullptr, nullptr});
    CHECK(buffer.Text() == "\r\n");

    const char* absent = nullptr;
    const std::string field = "Меню";
    buffer.AppendFragment({"new ", absent, field, std::string_view("[33]")});
    CHECK(buffer.Text() == "new Меню[33]\r\n");
}

TEST_CASE("clearEmptiesTheText")
{
    CodeBuffer buffer;
    buffer.AppendFragment({"x", CRLF});
    buffer.Clear();
    CHECK(buffer.Text().empty());
    // The CR LF that ended the old text must be forgotten too: "y" stands alone, with no line
    // break behind it.
    buffer.AppendFragment("y");
    CHECK(buffer.Text() == "y");
}

namespace {

// Keeps each fragment as the observer saw it.
class FragmentLog : public brastel::FragmentObserver {
public:
    // Holds views into the strings that the pieces came from, so a record is usable only while
    // those strings live. The tests pass literals and locals that outlive the log's use.
    struct Seen {
        std::vector<std::string_view> pieces;
        std::size_t offset;
    };

    void FragmentAppended(std::initializer_list<brastel::Piece> pieces, std::size_t offset) override
    {
        // The views are copied out one by one because the array behind an initializer_list is gone
        // once the append returns.
        Seen seen{{}, offset};
        for (const brastel::Piece& piece : pieces)
            seen.pieces.push_back(piece.Text());
        fragments.push_back(seen);
    }

    std::vector<Seen> fragments;
};

} // namespace

// The observer gets the emitter's own pieces (a piece from a string still points into it) and
// the offset where the fragment landed, which later fragments never move.
TEST_CASE("observerSeesPiecesWhereTheyLand")
{
    const std::string field = "ADMIN_KICK";
    FragmentLog log;
    CodeBuffer buffer;
    buffer.SetObserver(&log);
    buffer.AppendFragment("#include amxmodx");
    buffer.AppendFragment(CRLF);
    buffer.AppendFragment({CRLF, "if(get_user_flags(id) & ", field, ")"});
    buffer.AppendFragment(""); // adds nothing, so nothing is seen
    buffer.AppendFragment({CRLF, "}"});
    // Detaching stops the reports but not the writing: "unseen" is in the text below and not in
    // the log.
    buffer.SetObserver(nullptr);
    buffer.AppendFragment({CRLF, "unseen"});

    REQUIRE(log.fragments.size() == 4);
    REQUIRE(log.fragments[2].pieces.size() == 4);
    // The same address, not just equal text, shows that the piece reached the observer without a
    // copy.
    CHECK(log.fragments[2].pieces[2].data() == field.data());
    const std::string& text = buffer.Text();
    CHECK(text == "#include amxmodx\r\nif(get_user_flags(id) & ADMIN_KICK)\r\n}\r\nunseen\r\n");
    for (const FragmentLog::Seen& seen : log.fragments) {
        std::string joined;
        for (std::string_view piece : seen.pieces)
            joined += piece;
        // Fragment 2 is put in front of the CR LF that was fragment 1, both at offset 16. The
        // check for fragment 1 still holds, because fragment 2 itself begins with CR LF.
        CHECK(text.substr(seen.offset, joined.size()) == joined);
    }
    CHECK(log.fragments[1].offset == 16); // the CR LF at the end
    CHECK(log.fragments[2].offset == 16); // before that CR LF
}

// A text for a formatting native: only its own "%" are doubled, the emitter's pieces stay.
TEST_CASE("formatTextWritesEveryPercentTwice")
{
    struct Case {
        const char* name;
        std::string field;
        std::string written;
    };
    // Percent signs are doubled one by one, with no regard to their neighbours: the three in
    // "%s%%" become six, and a caret before one does not protect it.
    const Case cases[] = {
        {"no percent: as typed", "say /rules", "say /rules"},
        {"empty", "", ""},
        {"one percent", "say 100% sure", "say 100%% sure"},
        {"at both ends and doubled already", "%s%%", "%%s%%%%"},
        {"escaped percent", "^%", "^%%"},
        {"Cyrillic around it", "Скидка 50% на всё", "Скидка 50%% на всё"},
    };
    for (const Case& test : cases) {
        INFO(test.name);
        CodeBuffer buffer;
        buffer.AppendFragment(CRLF);
        buffer.AppendFragment({CRLF, "client_cmd(id, \"%", brastel::FormatText(test.field), "\" )"});
        CHECK(buffer.Text() == "\r\nclient_cmd(id, \"%" + test.written + "\" )\r\n");
        // The size told in advance must equal the bytes written, since offsets and measuring count
        // on it.
        CHECK(brastel::FormatText(test.field).WrittenSize() == test.written.size());
    }
}

// The observer gets the field's own text and finds each piece where its written bytes lie.
TEST_CASE("observerSeesFormatTextAtItsWrittenSize")
{
    const std::string field = "50% off, 100%";
    FragmentLog log;
    CodeBuffer buffer;
    buffer.SetObserver(&log);
    buffer.AppendFragment({"show_hudmessage(id, \"", brastel::FormatText(field), "\")"});
    buffer.AppendFragment({CRLF, "}"});
    REQUIRE(log.fragments.size() == 2);
    CHECK(log.fragments[0].pieces[1].data() == field.data());
    CHECK(buffer.Text() == "show_hudmessage(id, \"50%% off, 100%%\")\r\n}");
    // The first piece is plain text, so its given size is also its written size: the field starts
    // at 0 + 21.
    const std::size_t fieldAt = log.fragments[0].offset + log.fragments[0].pieces[0].size();
    CHECK(buffer.Text().substr(fieldAt, brastel::FormatText(field).WrittenSize()) == "50%% off, 100%%");
    // 21 bytes before the field, 15 for the field with both percents doubled, and 2 after it.
    CHECK(log.fragments[1].offset == 38); // the 38 bytes written, not the 36 given
}

// The worked example's fragments, a format text and absent and empty pieces: a measuring buffer
// counts exactly the bytes a writing one ends up with, keeps no text and shows nothing.
TEST_CASE("measuringBufferCountsTheBytesWritten")
{
    const std::string field = "say 100% sure, %s";
    // One lambda fills both buffers, so a difference in size can come only from the way they
    // count.
    const auto appendFragments = [&](CodeBuffer& buffer) {
        buffer.AppendFragment("a");
        buffer.AppendFragment(CRLF);
        buffer.AppendFragment({CRLF, "b"});
        buffer.AppendFragment(CRLF);
        buffer.AppendFragment({CRLF, nullptr, "client_cmd(id, \"", brastel::FormatText(field), "\" )"});
        buffer.AppendFragment({"", nullptr});
        buffer.AppendFragment({"d", CRLF});
        buffer.AppendFragment("e");
    };
    CodeBuffer written;
    appendFragments(written);
    FragmentLog log;
    CodeBuffer measuring = CodeBuffer::Measuring();
    measuring.SetObserver(&log);
    appendFragments(measuring);
    CHECK(written.Size() == written.Text().size());
    CHECK(measuring.Size() == written.Text().size());
    CHECK(measuring.Text().empty());
    CHECK(log.fragments.empty());

    measuring.Clear();
    CHECK(measuring.Size() == 0);
    measuring.AppendFragment(brastel::FormatText(field));
    // The field has two percent signs, each written twice, hence the 2 extra bytes. The count
    // starts from 0 again after Clear.
    CHECK(measuring.Size() == field.size() + 2);
}

TEST_CASE("takeTextHandsOverTheText")
{
    CodeBuffer buffer;
    buffer.Reserve(64);
    buffer.AppendFragment({"x", CRLF});
    CHECK(buffer.TakeText() == "x\r\n");
    // C++ leaves the value of a moved-from string unspecified, so an empty text here is a promise
    // of TakeText itself.
    CHECK(buffer.Text().empty());
    buffer.AppendFragment("y");
    CHECK(buffer.Text() == "y");
}
