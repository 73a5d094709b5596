// SPDX-License-Identifier: GPL-3.0-or-later
// The nastiest texts a user can type or paste, end to end: through every emitter, through
// brastel-gen and through every generator window into a plugin file. Nothing may crash or
// hang, each text must reach the plugin unchanged, and the file must hold exactly the
// windows-1251 bytes of the plugin text, with "?" for what the code page lacks.

#include "core/AccessFlagTest.h"
#include "kinds/GeneratorWindows.h"
#include "kinds/PluginKinds.h"
#include "qt/files/PluginFile.h"
#include "qt/widgets/CodeMemo.h"
#include "tests/portable/FullSettings.h"

#include "WindowInput.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

using namespace brastel;
using brastel_test::FullSettings;

namespace {

const QString CodePage = QStringLiteral("windows-1251");

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The windows-1251 bytes of a text, worked out one character at a time: a character is kept
// when its byte reads back as the same character, otherwise it becomes "?".
struct ReferenceEncoding {
    QByteArray bytes;
    qsizetype replaced = 0;
};

// The next character of a text: a surrogate pair is one character, a lone surrogate too
// (and then no character of any code page).
char32_t NextCharacter(const QString& text, qsizetype& at)
{
    const QChar unit = text[at++];
    if (unit.isHighSurrogate() && at < text.size() && text[at].isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text[at++]);
    if (unit.isSurrogate())
        return char32_t(-1);
    return unit.unicode();
}

int ReferenceByte(char32_t character)
{
    if (character == char32_t(-1))
        return -1;
    const QString alone = QString::fromUcs4(&character, 1);
    QStringEncoder encoder(CodePage.toLatin1().constData(), QStringConverter::Flag::Stateless);
    const QByteArray encoded = encoder.encode(alone);
    QStringDecoder decoder(CodePage.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (encoder.hasError() || encoded.size() != 1 || QString(decoder.decode(encoded)) != alone)
        return -1;
    return static_cast<unsigned char>(encoded[0]);
}

ReferenceEncoding EncodeByReference(const QString& text)
{
    static std::unordered_map<char32_t, int> byteOf; // -1: not in the code page
    ReferenceEncoding result;
    result.bytes.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const char32_t character = NextCharacter(text, at);
        auto known = byteOf.find(character);
        if (known == byteOf.end())
            known = byteOf.emplace(character, ReferenceByte(character)).first;
        if (known->second < 0) {
            result.bytes.append('?');
            ++result.replaced;
        } else {
            result.bytes.append(char(known->second));
        }
    }
    return result;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing file>");
    return file.readAll();
}

// Where two long texts part, for a readable failure message.
QByteArray FirstDifference(const QByteArray& expected, const QByteArray& actual)
{
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    return QByteArray("sizes ") + QByteArray::number(expected.size()) + " and " +
           QByteArray::number(actual.size()) + ", first difference at byte " + QByteArray::number(at) +
           ": expected \"" + expected.mid(at, 40).toHex(' ') + "\", got \"" + actual.mid(at, 40).toHex(' ') +
           "\"";
}

#define COMPARE_BYTES(actual, expected)                                                                      \
    do {                                                                                                     \
        const QByteArray actualBytes = (actual);                                                             \
        const QByteArray expectedBytes = (expected);                                                         \
        QVERIFY2(actualBytes == expectedBytes, FirstDifference(expectedBytes, actualBytes).constData());     \
    } while (false)

// --- the plugin kinds with every text field set to one text and every option on ----------

struct PluginKindCase {
    QString name; // brastel-gen's KIND
    std::function<std::string(const std::string& fieldText)> generateFull;
};

const QList<PluginKindCase>& PluginKindCases()
{
    static const QList<PluginKindCase> kinds = [] {
        QList<PluginKindCase> cases;
        ForEachPluginKind([&]<typename Kind>() {
            cases.append({QString::fromUtf8(Kind::Name.data(), qsizetype(Kind::Name.size())),
                          [](const std::string& text) {
                              return Kind::Generate(FullSettings<typename Kind::Settings>(text));
                          }});
        });
        return cases;
    }();
    return kinds;
}

// The settings brastel-gen gets for a full record: its own defaults with every text set to
// the text, every flag on, and in the VIP rows ability and weapon N-1 for row N.
QJsonValue Filled(const QJsonValue& value, const QString& text, int rowIndex = -1)
{
    if (value.isString())
        return text;
    if (value.isBool())
        return true;
    if (value.isArray()) {
        QJsonArray rows = value.toArray();
        for (int index = 0; index < rows.size(); ++index)
            rows[index] = Filled(rows[index], text, index);
        return rows;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto field = object.begin(); field != object.end(); ++field) {
            const bool listIndex = field.key() == "ability" || field.key() == "weaponIndex";
            field.value() = listIndex ? QJsonValue(rowIndex) : Filled(field.value(), text, rowIndex);
        }
        return object;
    }
    return value;
}

// Longer than the 32767 characters a line edit takes by default: the windows' edits lift that
// limit, and the whole text reaches the plugin.
QString NastyLongText()
{
    constexpr qsizetype Length = 40 * 1024;
    const QString piece = QStringLiteral("Длинный текст ^\"плагина\" 😀 ");
    QString text;
    while (text.size() < Length)
        text += piece;
    text.truncate(Length);
    return text;
}

// --- windows ------------------------------------------------------------------------------

struct WindowCase {
    std::function<std::unique_ptr<GeneratorWindow>()> create;
    // The text of the record's first text field as the window reads it now.
    std::function<std::string(const GeneratorWindow&)> firstTextField;
};

// The first text field of a record in its field list.
class FirstTextField {
public:
    void operator()(const char*, const std::string& field)
    {
        if (!found)
            text = field, found = true;
    }
    template <typename Field, typename... Range>
    void operator()(const char*, const Field&, Range...)
    {
    }

    std::string text;
    bool found = false;
};

const QList<WindowCase>& WindowCases()
{
    static const QList<WindowCase> cases = [] {
        QList<WindowCase> windows;
        ForEachPluginKind([&]<typename Kind>() {
            using Window = typename Kind::Window;
            windows.append({[] { return std::make_unique<Window>(); },
                            [](const GeneratorWindow& window) {
                                FirstTextField first;
                                const auto settings = static_cast<const Window&>(window).ReadSettings();
                                VisitFields(settings, first);
                                return first.text;
                            }});
        });
        return windows;
    }();
    return cases;
}

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emittersInsertTheTextUnchanged_data() { addNastyTexts(); }
    void emittersInsertTheTextUnchanged();
    void pluginFileHoldsTheCodePageBytes_data() { addNastyTexts(); }
    void pluginFileHoldsTheCodePageBytes();
    void brastelGenWritesTheSamePlugin_data() { addNastyTexts(); }
    void brastelGenWritesTheSamePlugin();
    void windowsTakeTheTextIntoTheSavedPlugin_data() { addNastyTexts(); }
    void windowsTakeTheTextIntoTheSavedPlugin();

private:
    void addNastyTexts();
    std::unique_ptr<QTemporaryDir> folder_;
};

void TestBadInput::initTestCase()
{
    qputenv("BRASTEL_CODEPAGE", CodePage.toLatin1());
}

void TestBadInput::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

void TestBadInput::addNastyTexts()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("40 KiB of text") << NastyLongText();
    QTest::newRow("double quotes") << QStringLiteral("say \"hi\" \"\"");
    QTest::newRow("backslashes") << QStringLiteral("C:\\amxx\\ \\r\\w\\");
    QTest::newRow("Pawn escaped quote") << QStringLiteral("^\"bind^\" ^^\"");
    QTest::newRow("Pawn comment openers") << QStringLiteral("/* not closed // line /**");
    QTest::newRow("CR inside") << QStringLiteral("before\rafter");
    QTest::newRow("LF inside") << QStringLiteral("before\nafter");
    QTest::newRow("CR LF inside") << QStringLiteral("before\r\nafter");
    QTest::newRow("CR LF at both ends") << QStringLiteral("\r\nmiddle\r\n");
    QTest::newRow("tabs") << QStringLiteral("\tone\ttwo\t");
    QTest::newRow("NUL") << (QStringLiteral("before") + QChar(u'\0') + QStringLiteral("after"));
    QTest::newRow("emoji and characters outside the code page") << QStringLiteral("😀 日本語 Ω ß € №");
    QTest::newRow("right-to-left text") << QStringLiteral("שלום مرحبا \u202Eevil\u202C");
    QTest::newRow("Unicode line and paragraph separators") << QStringLiteral("one\u2028two\u2029three");
}

void TestBadInput::emittersInsertTheTextUnchanged()
{
    QFETCH(QString, text);
    // Each field goes in as typed: the plugin equals the one made with a marker in every
    // field, with each marker then replaced by the text. The access test puts a flag of more
    // than names and numbers in brackets, so the marker is of the same sort as the text.
    const std::string typed = Utf8(text);
    const std::string marker = AccessFlagNeedsBrackets(typed) ? "\x01" : "@@@";
    for (const PluginKindCase& kind : PluginKindCases()) {
        const std::string withMarkers = kind.generateFull(marker);
        std::string expected;
        std::size_t from = 0;
        for (auto at = withMarkers.find(marker); at != std::string::npos;
             at = withMarkers.find(marker, from)) {
            expected.append(withMarkers, from, at - from).append(typed);
            from = at + marker.size();
        }
        expected.append(withMarkers, from);
        QVERIFY2(kind.generateFull(typed) == expected, qPrintable(kind.name));
    }
}

void TestBadInput::pluginFileHoldsTheCodePageBytes()
{
    QFETCH(QString, text);
    for (const PluginKindCase& kind : PluginKindCases()) {
        const QString plugin = FromUtf8(kind.generateFull(Utf8(text)));
        const QString path = folder_->filePath(kind.name + ".sma");
        const PluginFileWriteResult written = WritePluginFile(path, plugin, CodePage);
        const ReferenceEncoding expected = EncodeByReference(plugin);
        COMPARE_BYTES(FileBytes(path), expected.bytes);
        QCOMPARE(written.replacedCharacters, expected.replaced);
    }
}

void TestBadInput::brastelGenWritesTheSamePlugin()
{
    QFETCH(QString, text);
    for (const PluginKindCase& kind : PluginKindCases()) {
        QProcess defaults;
        defaults.start(BRASTEL_GEN_PATH, {kind.name, "--print-defaults"});
        QVERIFY(defaults.waitForFinished(30000));
        const QJsonValue settings = Filled(QJsonDocument::fromJson(defaults.readAllStandardOutput()).object(),
                                           text);
        QFile settingsFile(folder_->filePath(kind.name + ".json"));
        QVERIFY(settingsFile.open(QIODevice::WriteOnly));
        settingsFile.write(QJsonDocument(settings.toObject()).toJson());
        settingsFile.close();

        const QString output = folder_->filePath(kind.name + ".sma");
        QProcess gen;
        gen.start(BRASTEL_GEN_PATH,
                  {kind.name, settingsFile.fileName(), "-o", output, "--codepage", CodePage});
        QVERIFY2(gen.waitForFinished(120000), qPrintable(kind.name + " did not finish"));
        QVERIFY2(gen.exitStatus() == QProcess::NormalExit && gen.exitCode() == 0,
                 qPrintable(kind.name + ": " + QString::fromLocal8Bit(gen.readAllStandardError())));
        COMPARE_BYTES(FileBytes(output), EncodeByReference(FromUtf8(kind.generateFull(Utf8(text)))).bytes);
    }
}

void TestBadInput::windowsTakeTheTextIntoTheSavedPlugin()
{
    QFETCH(QString, text);

    for (const WindowCase& windowCase : WindowCases()) {
        const std::unique_ptr<GeneratorWindow> window = windowCase.create();
        window->show();
        TickEveryVisibleBox(*window);
        PasteIntoEveryVisibleEdit(*window, text);
        // Every text edit holds the whole text (a number field's validator refuses it).
        for (const QLineEdit* edit : window->findChildren<QLineEdit*>()) {
            if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && !edit->validator())
                QVERIFY2(edit->text() == text, qPrintable(edit->parent()->objectName() + "/" +
                                                          edit->objectName() + " cut the text"));
        }
        window->CreateButton()->click();

        QCOMPARE(FromUtf8(windowCase.firstTextField(*window)).size(), text.size());

        const QString plugin = FromUtf8(window->GeneratePluginText());
        COMPARE_BYTES(Child<CodeMemo>(window.get(), "Memo1")->BufferText().toUtf8(), plugin.toUtf8());

        const QString path = folder_->filePath("plugin.sma");
        SaveDialogAnswer dialog(path);
        MessageBoxRecorder boxes(QMessageBox::Yes);
        window->SaveButton()->click();
        COMPARE_BYTES(FileBytes(path), EncodeByReference(plugin).bytes);
    }
}

QTEST_MAIN(TestBadInput)
#include "tst_bad_input.moc"
