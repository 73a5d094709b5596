// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside the program: "version.txt" in every byte-order-mark form, with odd line
// ends and invalid bytes, and HTTP text bodies decoded by their Content-Type charset, or without
// one as UTF-8 or in the code page.

#include "app/HttpClient.h"
#include "app/VersionHistory.h"
#include "fuzz/FuzzCheck.h"
#include "qt/files/FileError.h"
#include "qt/files/PluginFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace brastel;

using brastel_fuzz::Require;

constexpr std::array<const char*, 5> CodePages = {"windows-1251", "utf-8", "koi8-r", "windows-1252",
                                                  "no-such-code-page"};
constexpr std::array<const char*, 4> ByteOrderMarks = {"", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"};

bool StartsWithByteOrderMark(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xEF\xBB\xBF");
}

void CheckVersionHistory(FuzzedDataProvider& in)
{
    const QString codePage = QString::fromLatin1(
        CodePages[in.ConsumeIntegralInRange<std::size_t>(0, CodePages.size() - 1)]);
    const std::string mark =
        ByteOrderMarks[in.ConsumeIntegralInRange<std::size_t>(0, ByteOrderMarks.size() - 1)];
    const std::string body = in.ConsumeRemainingBytesAsString();
    const QByteArray bytes = QByteArray::fromStdString(mark + body);

    QString text;
    try {
        text = DecodeVersionHistory(bytes, codePage);
    } catch (const Error& error) {
        Require(error.Kind() == ErrorKind::Settings && !ErrorMessage(error).isEmpty(),
                "a code page error says what is wrong");
        return;
    }

    const QStringList lines = SplitLines(text);
    for (const QString& line : lines) {
        Require(!line.contains(u'\r') && !line.contains(u'\n'), "no line holds a line break");
        if (!line.trimmed().isEmpty())
            Require(HistoryContains(lines, line.trimmed()), "every version in the history is found in it");
    }
    Require(SplitLines(JoinVersionHistory(lines)) == lines, "joined lines split into the same lines");

    // Written back in the code page, the history reads as the same lines, as long as every
    // character has a byte there and the bytes do not happen to start like a byte-order mark.
    // (With a byte-order mark the history was read without the code page, which may be unknown.)
    if (codePage == QLatin1String("no-such-code-page"))
        return;
    const EncodedPluginText written = EncodeInCodePage(JoinVersionHistory(lines), codePage);
    if (written.replacedCharacters == 0 && !StartsWithByteOrderMark(written.bytes))
        Require(SplitLines(DecodeVersionHistory(written.bytes, codePage)) == lines,
                "a history written back reads as the same lines");
}

constexpr std::array<const char*, 10> ContentTypes = {
    "text/plain",
    "text/plain; charset=windows-1251",
    "text/plain;charset=\"koi8-r\"",
    "text/plain; CHARSET=UTF-8",
    "text/html; charset=iso-8859-1; format=flowed",
    "text/plain; charset=no-such-charset",
    "text/plain; charset=",
    "text/plain; charset=\"",
    "",
    "; charset=windows-1251; charset=utf-8",
};

void CheckHttpText(FuzzedDataProvider& in)
{
    const QString codePage = QString::fromLatin1(
        CodePages[in.ConsumeIntegralInRange<std::size_t>(0, CodePages.size() - 1)]);
    QByteArray contentType;
    bool namesUnknownCharset = false;
    if (in.ConsumeBool()) {
        contentType = ContentTypes[in.ConsumeIntegralInRange<std::size_t>(0, ContentTypes.size() - 1)];
        namesUnknownCharset = contentType.endsWith("charset=no-such-charset");
    } else {
        // Free text may end like a charset without naming one ("xno-such-charset").
        contentType = QByteArray::fromStdString(in.ConsumeRandomLengthString(64));
    }
    const QByteArray body = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString());

    // Without a charset: valid UTF-8 (after a byte-order mark) is read as UTF-8, anything else
    // in the code page.
    const bool namesNoCharset = !contentType.toLower().contains("charset");
    // Only the first byte-order mark goes; one after it is text (QString::fromUtf8 would drop it).
    const QByteArray unmarked = body.startsWith("\xEF\xBB\xBF") ? body.mid(3) : body;
    QStringDecoder strictUtf8(QStringConverter::Utf8,
                              QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString unmarkedText = strictUtf8.decode(unmarked);
    const bool validUtf8 = !strictUtf8.hasError();

    QString text;
    try {
        text = DecodeHttpText(body, contentType, codePage);
    } catch (const Error& error) {
        Require(error.Kind() == ErrorKind::Settings && !ErrorMessage(error).isEmpty(),
                "a code page error says what is wrong");
        Require(!validUtf8 && codePage == QLatin1String("no-such-code-page"),
                "only a body that needs an unknown code page fails");
        return;
    }
    if (namesNoCharset && validUtf8)
        Require(text == unmarkedText, "a valid UTF-8 body without a charset reads as UTF-8");
    if (namesNoCharset && !validUtf8)
        Require(text == DecodePluginText(body, codePage),
                "any other body without a charset reads in the code page");
    if (namesUnknownCharset)
        Require(text == QString::fromLatin1(body), "a body with an unknown charset reads as ISO-8859-1");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool())
        CheckVersionHistory(in);
    else
        CheckHttpText(in);
    return 0;
}
