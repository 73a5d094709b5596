// SPDX-License-Identifier: GPL-3.0-or-later
// The plugin check of every kind: tables of cases with the severity, code and path each must
// give, fields that do not reach the plugin giving nothing, and the menu page text.

#include "core/Messages.h"
#include "core/check/PluginCheck.h"
#include "kinds/PluginKinds.h"
#include "core/SettingsJson.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace brastel;

namespace {

// Findings as "severity code path" lines, the way the tables below spell them.
QStringList Summary(const std::vector<Finding>& findings)
{
    // Keeps the order of the findings, so a table row that lists the right findings in another
    // order fails.
    QStringList lines;
    for (const Finding& finding : findings) {
        // The message is left out, as its wording has a test of its own. The three-argument form
        // of arg fills the places in one pass, so a percent sign inside a path or code is not
        // taken for a place marker.
        lines.append(QStringLiteral("%1 %2 %3")
                         .arg(QString::fromUtf8(SeverityName(finding.severity)), QString::fromStdString(finding.code),
                              QString::fromStdString(finding.path)));
    }
    return lines;
}

// Sets key to value where the JSON object does not name it.
void Default(QJsonObject& object, const char* key, const QJsonValue& value)
{
    // Tests for the key, not for a useful value: a case that writes "command": "" keeps its empty
    // command and gets the finding it is after.
    if (!object.contains(QLatin1String(key)))
        object.insert(QLatin1String(key), value);
}

// The kind's settings from JSON. Where the JSON leaves them out, the fields that would give a
// warning of their own when left empty get a value, so that only the case's own findings show:
// the command; a menu's item commands; a VIP menu's message and an item (row 9).
template <typename Kind>
typename Kind::Settings SettingsFrom(const QByteArray& json)
{
    QJsonParseError error;
    QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    // A document that does not parse yields an empty object, which would then be filled with
    // defaults and read as valid settings. Stopping the run here keeps a typing slip in a case
    // from passing as a result.
    if (error.error != QJsonParseError::NoError)
        qFatal("a case's JSON does not parse: %s", qPrintable(error.errorString()));
    Default(object, "command", QStringLiteral("say /menu"));
    if constexpr (std::is_same_v<Kind, MenuPluginKind>) {
        QJsonArray rows = object.value(QStringLiteral("rows")).toArray();
        // With no rows in the JSON, one empty row is added so that row 1 still receives its
        // commands; otherwise "{}" would report them as empty.
        if (rows.isEmpty())
            rows.append(QJsonObject());
        // The loop variable refers into the array, but toObject returns a copy, so the changed
        // object has to be assigned back to the row.
        for (QJsonValueRef row : rows) {
            QJsonObject fields = row.toObject();
            Default(fields, "itemCommand", QStringLiteral("say /item"));
            Default(fields, "offCommand", QStringLiteral("say /off"));
            row = fields;
        }
        // toArray gave a copy as well, so the filled rows count only once they are put back into
        // the object.
        object.insert(QStringLiteral("rows"), rows);
    }
    if constexpr (std::is_same_v<Kind, VipMenuPluginKind>) {
        Default(object, "deniedMessage", QStringLiteral("Only for VIP"));
        QJsonArray rows;
        // Eight empty rows push the enabled one to index 8, the ninth. The whole array is a
        // default for the "rows" key, so a case that writes its own rows, even an empty array,
        // does not get this item and can bring out no-items.
        for (int index = 0; index < 8; ++index)
            rows.append(QJsonObject());
        rows.append(QJsonObject{{QStringLiteral("enabled"), true}, {QStringLiteral("itemText"), QStringLiteral("Nine")}});
        Default(object, "rows", rows);
    }
    // Goes back to text because the reader takes JSON text. Fields that neither the case nor the
    // lines above name are left to the reader's own defaults, which some rows below rely on.
    return ReadKindSettingsJson<Kind>(QJsonDocument(object).toJson().toStdString());
}

const CharacterEncoding& EncodingNamed(const QString& name)
{
    const CharacterEncoding* encoding = FindCharacterEncoding(name.toStdString());
    // The name must be one that FindCharacterEncoding knows, as the pointer is dereferenced next.
    // The tables use UTF-8 and windows-1251.
    Q_ASSERT(encoding);
    return *encoding;
}

// One body serves the four kinds: it builds the kind's settings from the row, runs that kind's
// Check in the row's code page and compares the complete list. A finding that the row does not
// expect fails it just as a lacking one does.
template <typename Kind>
void CompareFindings()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, codePage);
    QFETCH(QStringList, expected);
    const std::vector<Finding> findings = Kind::Check(SettingsFrom<Kind>(settings), EncodingNamed(codePage));
    QCOMPARE(Summary(findings), expected);
}

// JSON for a string value: quotes, backslashes and control characters escaped.
QByteArray Json(const QString& text)
{
    const QByteArray document = QJsonDocument(QJsonObject{{QStringLiteral("v"), text}}).toJson(QJsonDocument::Compact);
    // Cuts the value out of its wrapper: the key part {"v": takes 5 bytes and the closing brace 1.
    // For the text a, the document is 9 bytes, and the 3 from offset 5 are the quoted "a".
    return document.mid(5, document.size() - 6);  // {"v":...}
}

QByteArray Repeated(const char* text, int times)
{
    // Repeats bytes, so the Cyrillic letter used below, two bytes in UTF-8, gives 70 bytes for 35
    // times.
    return QByteArray(text).repeated(times);
}

void AddColumns()
{
    // Must run before the first row is added. The order here is the order in which values are
    // streamed into a row: settings, code page, expected findings.
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QStringList>("expected");
}

// The code page comes last so that it can be left out, though it is the second column; most of the
// cases do not depend on it.
void AddRow(const char* name, const QByteArray& settings, const QStringList& expected,
            const QString& codePage = QStringLiteral("UTF-8"))
{
    QTest::newRow(name) << settings << codePage << expected;
}

// A menu whose row 1 item text is text.
QByteArray MenuItemText(const QString& text)
{
    // The row carries its text alone; SettingsFrom supplies the commands, so the findings are
    // those of the text.
    return R"({"rows": [{"itemText": )" + Json(text) + "}]}";
}

// A menu whose row 1 is admin-only, so that the access flag reaches the plugin.
QByteArray MenuFlag(const QString& flag)
{
    // Without adminOnly the flag is not checked, and a wrong one would give nothing.
    return R"({"accessFlag": )" + Json(flag) + R"(, "rows": [{"adminOnly": true}]})";
}

// The text and title are pasted into the JSON as they are, not passed through Json, so callers
// must give text that needs no escaping there.
QByteArray MenuRows(int enabled, const QByteArray& itemText = "x", const QByteArray& title = {})
{
    QByteArray rows;
    for (int index = 0; index < enabled; ++index)
        rows += QByteArray(index ? "," : "") + R"({"enabled": true, "itemText": ")" + itemText + "\"}";
    // An empty title leaves the key out, so the menu keeps its default title instead of getting an
    // empty one.
    const QByteArray titleKey = title.isEmpty() ? QByteArray() : R"("menuTitle": ")" + title + "\", ";
    return "{" + titleKey + R"("rows": [)" + rows + "]}";
}

// The number is sent as a JSON string, since the field holds code that may be an expression or not
// a number at all.
QByteArray DeathRunHealth(const QString& health)
{
    return R"({"terrorists": {"health": )" + Json(health) + "}}";
}

QByteArray JailBreakArmor(const QString& armor)
{
    return R"({"counterTerrorists": {"armor": )" + Json(armor) + "}}";
}

} // namespace

// The four table tests share CompareFindings and differ in the kind and its _data slot. The other
// three slots have no table and check the messages, the agreement with the compiler and the byte
// count of a long line.
class TestPluginCheck : public QObject {
    Q_OBJECT

private slots:
    // The windows and the page show the check's messages in Russian (core/Messages.h).
    void initTestCase() { SetMessageLanguage(MessageLanguage::Russian); }
    void menuFindings_data();
    void menuFindings() { CompareFindings<MenuPluginKind>(); }
    void vipMenuFindings_data();
    void vipMenuFindings() { CompareFindings<VipMenuPluginKind>(); }
    void deathRunFindings_data();
    void deathRunFindings() { CompareFindings<DeathRunPluginKind>(); }
    void jailBreakFindings_data();
    void jailBreakFindings() { CompareFindings<JailBreakPluginKind>(); }

    void messagesNameTheFieldOnOneLine();
    void agreesWithTheCompilerOnLabelledRecords();
    void longLineCountsBytesOfTheCodePage();
};

void TestPluginCheck::menuFindings_data()
{
    AddColumns();
    const QStringList none;
    // Paths count rows from 0, while the case names and the window's labels count them from 1.
    const QString item = QStringLiteral("rows[0].itemText");

    AddRow("defaults with a command", "{}", none);
    AddRow("empty command", R"({"command": ""})", {"warning empty-command command"});
    // A command of blanks is treated as an empty one.
    AddRow("blank command", R"({"command": "  "})", {"warning empty-command command"});

    // Quotes and escapes: the escape character is ^, the backslash is ordinary.
    AddRow("quote", MenuItemText(QStringLiteral("Скажи \"привет\"")), {"error unescaped-quote " + item});
    AddRow("escaped quote", MenuItemText(QStringLiteral("Скажи ^\"привет^\"")), none);
    // The escape is followed by b, itself a hex digit, so the open-ended hex forms run straight
    // into more text. ^0 is valid here too, although it ends the text for a native that reads the
    // string.
    for (const char* escape : {"^^", "^'", "^%", "^n", "^r", "^t", "^a", "^b", "^e", "^f", "^v", "^7", "^123",
                               "^123;", "^x1F", "^xff;", "^0", "^x", "^x;", "^xg"}) {
        // The row is added directly because its name is built at run time; the temporary behind
        // qPrintable lives until the end of the whole statement.
        QTest::newRow(qPrintable(QStringLiteral("valid escape %1").arg(QLatin1String(escape))))
            << MenuItemText(QStringLiteral("a%1b").arg(QLatin1String(escape))) << QStringLiteral("UTF-8") << none;
    }
    // The letter after the caret is case-sensitive: ^n is valid and ^N is not. The last two cover
    // a backslash, which is no escape letter, and a letter of two bytes.
    for (const char* escape : {"^q", "^ ", "^\\", "^N", "^Я"}) {
        QTest::newRow(qPrintable(QStringLiteral("invalid escape %1").arg(QString::fromUtf8(escape))))
            << MenuItemText(QStringLiteral("a%1z").arg(QString::fromUtf8(escape))) << QStringLiteral("UTF-8")
            << QStringList{"error bad-escape " + item};
    }
    // The caret would pair with the closing quote of the generated string and leave it open.
    AddRow("caret at the very end", MenuItemText(QStringLiteral("abc^")), {"error bad-escape " + item});
    // The text is scanned 16 bytes at a time: escapes across the edges of those blocks.
    const QString fifteen(15, u'a');
    // Fifteen letters put the caret at offset 15, the last of the first block, and the quote it
    // escapes at offset 16, the first of the next.
    AddRow("escaped quote across a block edge", MenuItemText(fifteen + QStringLiteral("^\"") + fifteen), none);
    // Here the two carets stand at offsets 14 and 15 and use each other up, so the quote at 16 is
    // bare. A scan that looked just one byte back would miss it.
    AddRow("escaped caret before a quote at a block edge", MenuItemText(fifteen.left(14) + QStringLiteral("^^\"")),
           {"error unescaped-quote " + item});
    // The digits run from offset 1 to 30 and the semicolon ends them at 31. The caret after it
    // starts a new escape that covers the quote.
    AddRow("long number escape, then an escaped quote",
           MenuItemText(QStringLiteral("^") + QString(30, u'1') + QStringLiteral(";^\"")), none);
    // The quote stops the number at offset 31 and is no part of the escape, so it counts as bare.
    AddRow("long number escape, then a quote", MenuItemText(QStringLiteral("^") + QString(30, u'1') + u'"'),
           {"error unescaped-quote " + item});
    // In UTF-8 the twenty letters take 40 bytes, which places the quote at 0, the caret at 41, the
    // line feed at 83 and the nul at 124, in four different blocks. Finding one problem must not
    // end the search for the others.
    AddRow("every problem, far apart",
           MenuItemText(QStringLiteral("\"%1^q%1\n%1").arg(QString(20, u'я')) + QChar(0)),
           {"error unescaped-quote " + item, "error bad-escape " + item, "error line-feed " + item,
            "error nul " + item});
    AddRow("colour codes are ordinary text", MenuItemText(QStringLiteral("\\w \\r \\y \\d \\R")), none);

    // Characters that break the line of the string, and two that do not.
    AddRow("line feed", MenuItemText(QStringLiteral("a\nb")), {"error line-feed " + item});
    AddRow("nul", MenuItemText(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), {"error nul " + item});
    AddRow("lone CR passes", MenuItemText(QStringLiteral("a\rb")), none);
    AddRow("tab passes", MenuItemText(QStringLiteral("a\tb")), none);
    // Two different problems in one text give two findings, the quote first.
    AddRow("quote and line feed both", MenuItemText(QStringLiteral("\"\n")),
           {"error unescaped-quote " + item, "error line-feed " + item});

    // A generated line over 4,092 bytes: the command line of row 1.
    AddRow("long line", R"({"rows": [{"itemCommand": ")" + Repeated("a", 4100) + "\"}]}",
           {"error line-too-long rows[0].itemCommand"});
    // The rest of this line takes 17 bytes, so 4075 letters bring it to 4092, the longest that
    // passes; the next row adds one letter and fails.
    AddRow("line of exactly 4092 bytes", R"({"pluginName": ")" + Repeated("a", 4092 - 17) + "\"}", none);
    AddRow("line of 4093 bytes", R"({"pluginName": ")" + Repeated("a", 4093 - 17) + "\"}",
           {"error line-too-long pluginName"});
    // client_cmd gets every "%" twice: the line "client_cmd(id, \"…\" )" counts the written bytes.
    AddRow("line of 4092 bytes with percents", R"({"rows": [{"itemCommand": ")" + Repeated("%", (4092 - 19) / 2) +
                                                   "a\"}]}", none);
    // 4093 - 19 = 4074 bytes remain for the text, which 2037 percent signs fill when doubled. In
    // the row above, 4073 is odd, so 2036 signs give 4072 and the letter a supplies the last byte
    // of 4092.
    AddRow("line of 4093 bytes with percents", R"({"rows": [{"itemCommand": ")" + Repeated("%", (4093 - 19) / 2) +
                                                   "\"}]}", {"error line-too-long rows[0].itemCommand"});

    // Every accepted form of the access flag.
    for (const char* flag :
         {"ADMIN_ALL", "ADMIN_IMMUNITY", "ADMIN_RESERVATION", "ADMIN_KICK", "ADMIN_BAN", "ADMIN_SLAY", "ADMIN_MAP",
          "ADMIN_CVAR", "ADMIN_CFG", "ADMIN_CHAT", "ADMIN_VOTE", "ADMIN_PASSWORD", "ADMIN_RCON", "ADMIN_LEVEL_A",
          "ADMIN_LEVEL_B", "ADMIN_LEVEL_C", "ADMIN_LEVEL_D", "ADMIN_LEVEL_E", "ADMIN_LEVEL_F", "ADMIN_LEVEL_G",
          "ADMIN_LEVEL_H", "ADMIN_MENU", "ADMIN_BAN_TEMP", "ADMIN_ADMIN", "ADMIN_USER", "0", "524288", "0x80000",
          "(1<<19)", "ADMIN_KICK|ADMIN_BAN", " ADMIN_KICK + ADMIN_BAN ", "(ADMIN_KICK | ADMIN_LEVEL_H)",
          "\tADMIN_KICK\t", "1 << 19"}) {
        // Names, plain numbers, a shift, and joins by | or + pass without a finding, with blanks
        // or tabs around them allowed.
        QTest::newRow(qPrintable(QStringLiteral("flag %1").arg(QLatin1String(flag))))
            << MenuFlag(QLatin1String(flag)) << QStringLiteral("UTF-8") << none;
    }
    // An empty flag would leave empty brackets in the condition, so it is an error and not a
    // warning as an empty command is.
    AddRow("flag empty", MenuFlag({}), {"error bad-flag accessFlag"});
    AddRow("flag blank", MenuFlag(QStringLiteral("   ")), {"error bad-flag accessFlag"});
    // A well-formed name that Pawn does not know has its own code, unknown-flag; text that does
    // not parse gets bad-flag.
    AddRow("flag unknown name", MenuFlag(QStringLiteral("ADMIN_FOO")), {"error unknown-flag accessFlag"});
    AddRow("flag in lower case", MenuFlag(QStringLiteral("admin_kick")), {"error unknown-flag accessFlag"});
    AddRow("flag joined with an unknown name", MenuFlag(QStringLiteral("ADMIN_KICK|ADMIN_FOO")),
           {"error unknown-flag accessFlag"});
    AddRow("flag bracket not closed", MenuFlag(QStringLiteral("(ADMIN_KICK")), {"error bad-flag accessFlag"});
    AddRow("flag bracket not opened", MenuFlag(QStringLiteral("ADMIN_KICK)")), {"error bad-flag accessFlag"});
    AddRow("flag not a number", MenuFlag(QStringLiteral("100a")), {"error bad-flag accessFlag"});
    AddRow("flag from a call compiles", MenuFlag(QStringLiteral("read_flags(\"t\")")),
           {"warning odd-flag accessFlag"});
    // Compiles, but the two flags have no bit in common: 4 & 8 is 0.
    AddRow("flag with another operator", MenuFlag(QStringLiteral("ADMIN_KICK & ADMIN_BAN")),
           {"warning odd-flag accessFlag"});
    // Read as Pawn reads the line "if(get_user_flags(id) & (FLAG))".
    for (const char* flag : {"!ADMIN_CFG", "ADMIN_CFG == 8", "8.0", "false", "ADMIN_CFG ? 1 : 0", "-ADMIN_CFG",
                             "get_user_flags(id)"}) {
        // The check is stricter than the compiler here: -ADMIN_CFG compiles without a warning in
        // the Pawn rules test, and it is still reported as doubtful.
        QTest::newRow(qPrintable(QStringLiteral("flag %1 compiles but is doubtful").arg(QLatin1String(flag))))
            << MenuFlag(QLatin1String(flag)) << QStringLiteral("UTF-8") << QStringList{"warning odd-flag accessFlag"};
    }
    // The two comment forms fail because they swallow the closing brackets that the generated line
    // puts after the flag.
    for (const char* flag : {"ADMIN_KICK ADMIN_BAN", "ADMIN_LEVEL_H|", "+ADMIN_CFG", "ADMIN_CFG;", "ADMIN_CFG,",
                             "ADMIN_CFG //", "((ADMIN_CFG)", "\"a\"", "ADMIN_CFG /*"}) {
        QTest::newRow(qPrintable(QStringLiteral("flag %1 fails").arg(QLatin1String(flag))))
            << MenuFlag(QLatin1String(flag)) << QStringLiteral("UTF-8") << QStringList{"error bad-flag accessFlag"};
    }

    // Colour codes.
    AddRow("item colour not a colour", R"({"rows": [{"color": "\\q"}]})", {"warning odd-color rows[0].color"});
    // The comparison is exact, so a known code followed by a blank is no longer a colour of the
    // list. The doubled backslash is JSON's spelling of one.
    AddRow("title colour with a blank", R"({"titleColor": "\\y "})", {"warning odd-color titleColor"});
    AddRow("every colour of the list", R"({"titleColor": "\\d", "rows": [{"color": "\\r"},)"
                                       R"({"enabled": true, "color": "\\y"}]})", none);

    // Pages and lengths of the menu.
    AddRow("seven items: one page", MenuRows(7), none);
    // The finding sits on the eighth item, the first that no longer fits on the first page.
    AddRow("eight items: two pages", MenuRows(8), {"warning two-pages rows[7].itemText"});
    // A ninth item adds no second finding; the path still names the item where the new page
    // starts.
    AddRow("nine items: two pages", MenuRows(9), {"warning two-pages rows[7].itemText"});
    AddRow("title too long", R"({"menuTitle": ")" + Repeated("a", 250) + "\"}", {"warning title-too-long menuTitle"});
    // The title's line takes 8 bytes beside the title itself, so 246 letters make 254 and pass.
    AddRow("title just fits", R"({"menuTitle": ")" + Repeated("a", 254 - 8) + "\"}", none);
    AddRow("item line too long", MenuItemText(QString(250, QLatin1Char('a'))), {"warning item-too-long " + item});
    // Title line 8 bytes, each item line 7 + 2 + 80 + 1 = 90 bytes: the sixth item passes 511.
    AddRow("page too long", MenuRows(7, Repeated("a", 80)), {"warning page-too-long rows[5].itemText"});
    // Two items: the line breaks of the five empty slots and the gap, and Exit with its own line
    // break, take the page from 506 bytes to 512, and Exit falls off.
    AddRow("empty slots count on a page of one", MenuRows(2, Repeated("a", 233), "T"),
           {"warning page-too-long rows[1].itemText"});
    // The text has 235 bytes, fewer than in the case above that is too long by itself; the on/off
    // label of a switch adds its own bytes to the line and takes it past the limit.
    AddRow("switch label counts on the page",
           R"({"rows": [{"toggle": true, "itemText": ")" + Repeated("a", 235) + "\"}]}",
           {"warning item-too-long " + item});

    // The HUD message.
    AddRow("hud text too long", R"({"hudMessage": true, "hudText": ")" + Repeated("a", 240) + "^n" +
                                    Repeated("a", 240) + "\"}",
           {"warning hud-too-long hudText"});
    // Seventy bytes with no line break of their own: one more than the 69 after which the text
    // gets broken.
    AddRow("hud text broken every 69 bytes", R"({"hudMessage": true, "hudText": ")" + Repeated("a", 70) + "\"}",
           {"warning hud-line-breaks hudText"});
    // The same seventy bytes followed by ^n give no warning, because a break written in the text
    // ends the run.
    AddRow("hud text with its own line breaks", R"({"hudMessage": true, "hudText": ")" + Repeated("a", 70) +
                                                    "^n\"}", none);
    // Thirty-five letters are 70 bytes here, so the count goes by encoded bytes and not by
    // characters.
    AddRow("hud Cyrillic counts two bytes in UTF-8",
           R"({"hudMessage": true, "hudText": ")" + Repeated("я", 35) + "\"}", {"warning hud-line-breaks hudText"});
    // In one byte per letter the text is 35 long and far from the break, which leaves just the
    // warning about Cyrillic in this code page.
    AddRow("hud Cyrillic counts one byte in windows-1251",
           R"({"hudMessage": true, "hudText": ")" + Repeated("я", 35) + "\"}", {"warning cp1251-cyrillic hudText"},
           QStringLiteral("windows-1251"));

    // The code page.
    AddRow("Cyrillic in windows-1251", MenuItemText(QStringLiteral("Привет")), {"warning cp1251-cyrillic " + item},
           QStringLiteral("windows-1251"));
    // The same word gives nothing in UTF-8, so the warning depends on the code page and not on the
    // letters alone.
    AddRow("Cyrillic in UTF-8", MenuItemText(QStringLiteral("Привет")), none);
    // The item text is plain ASCII; the Cyrillic comes from the switch label that is added to it,
    // and the finding is put on the item text.
    AddRow("switch label in windows-1251", R"({"rows": [{"toggle": true, "itemText": "FPS"}]})",
           {"warning cp1251-cyrillic " + item}, QStringLiteral("windows-1251"));
    // Two characters that the code page cannot hold share one finding for the field.
    AddRow("characters windows-1251 lacks", MenuItemText(QStringLiteral("ok ✓ 😀")),
           {"warning unheld-characters " + item}, QStringLiteral("windows-1251"));

    // Fields that do not reach the plugin.
    AddRow("hidden row", R"({"rows": [{}, {"enabled": false, "itemText": "\"", "itemCommand": "\"",)"
                         R"( "color": "\\q"}]})", none);
    // Row 1 counts as shown without "enabled", but later rows need it set to true. A switch or a
    // filled command does not bring a row into the plugin.
    AddRow("hidden row with its switch on", R"({"rows": [{}, {"toggle": true, "offCommand": "\""}]})", none);
    // The off-command is used by a switch alone, so even a bare quote in it does no harm here. The
    // next row turns the switch on and gets the error.
    AddRow("off-command of a row without a switch", R"({"rows": [{"offCommand": "\""}]})", none);
    AddRow("off-command of a switch", R"({"rows": [{"toggle": true, "offCommand": "\""}]})",
           {"error unescaped-quote rows[0].offCommand"});
    // The flag is written for admin-only rows; with none of them, an unknown name does not reach
    // the compiler.
    AddRow("flag without an admin-only row", R"({"accessFlag": "ADMIN_FOO"})", none);
    AddRow("flag of an admin-only switch", R"({"accessFlag": "ADMIN_FOO", "rows": [{"adminOnly": true, "toggle": true}]})",
           {"error unknown-flag accessFlag"});
    // The key is used by auto-bind alone, so its contents are not checked while that option is
    // off.
    AddRow("bind key without auto-bind", R"({"bindKey": "\""})", none);
    AddRow("bind key with auto-bind", R"({"autoBind": true, "bindKey": "\""})", {"error unescaped-quote bindKey"});
    // With the key left out, the field still holds the window's hint text, which would otherwise
    // go into the plugin as if it were a key.
    AddRow("bind key still the window's hint", R"({"autoBind": true})", {"warning hint-text bindKey"});
    AddRow("bind key hint without auto-bind", R"({"autoBind": false})", none);
    // Both problems in the text stay unreported because hudMessage is off.
    AddRow("hud text without the HUD", R"({"hudText": "\"^q"})", none);
    // Auto-bind uses the command a second time, yet the finding belongs to the field and not to
    // each place it is written to.
    AddRow("command used twice gives one finding", R"({"autoBind": true, "bindKey": "F3", "command": "say \"menu"})",
           {"error unescaped-quote command"});

    // An item whose command is empty does nothing when chosen; a switch runs one command each way.
    AddRow("empty command of row 1", R"({"rows": [{"itemCommand": ""}]})", {"warning empty-item-command rows[0].itemCommand"});
    AddRow("blank command of an admin-only row", R"({"rows": [{}, {"enabled": true, "adminOnly": true, "itemCommand": " "}]})",
           {"warning empty-item-command rows[1].itemCommand"});
    // A switch needs a command for each direction, so two empty fields give two findings, each
    // with its own path.
    AddRow("empty commands of a switch", R"({"rows": [{"toggle": true, "itemCommand": "", "offCommand": ""}]})",
           {"warning empty-item-command rows[0].itemCommand", "warning empty-item-command rows[0].offCommand"});
    AddRow("empty off-command of a switch", R"({"rows": [{}, {"enabled": true, "toggle": true, "offCommand": ""}]})",
           {"warning empty-item-command rows[1].offCommand"});
    // The empty off-command is ignored, as a row without a switch has no second direction.
    AddRow("empty off-command without a switch", R"({"rows": [{"offCommand": ""}]})", none);
    AddRow("empty commands of a hidden row", R"({"rows": [{}, {"toggle": true, "itemCommand": "", "offCommand": ""}]})",
           none);
    // Findings follow the field order of the check and not that of the JSON: the colour comes
    // before the command, although the case writes it last.
    AddRow("empty command among other findings", R"({"rows": [{"itemText": "\"", "itemCommand": "", "color": "\\q"}]})",
           {"error unescaped-quote rows[0].itemText", "warning odd-color rows[0].color",
            "warning empty-item-command rows[0].itemCommand"});
}

void TestPluginCheck::vipMenuFindings_data()
{
    AddColumns();
    const QStringList none;
    // SettingsFrom supplies a command, a denied message and an enabled ninth row, without which
    // this would give warnings.
    AddRow("defaults with a command", "{}", none);
    AddRow("empty command", R"({"command": ""})", {"warning empty-command command"});
    AddRow("quote in the denied message", R"({"deniedMessage": "Только \"VIP\""})",
           {"error unescaped-quote deniedMessage"});
    AddRow("bad escape in the title", R"({"menuTitle": "VIP ^q"})", {"error bad-escape menuTitle"});
    AddRow("flag in lower case", R"({"accessFlag": "admin_level_h"})", {"error unknown-flag accessFlag"});
    AddRow("flag empty", R"({"accessFlag": ""})", {"error bad-flag accessFlag"});
    // The raw string needs the delimiter j because the flag ends in a bracket followed by a quote,
    // which would close a plain raw string.
    AddRow("flag as a number", R"j({"accessFlag": "(1<<19)"})j", none);
    // The quotes in the disabled row go unreported. The case writes its own rows, so the ninth one
    // is not added and the menu has no item.
    AddRow("row not enabled", R"({"rows": [{"itemText": "\"", "weaponIndex": 3, "weaponText": "\""}]})",
           {"warning no-items rows[0].enabled"});
    // With no weapon chosen the typed text does not reach the plugin, so its quote is no error,
    // just a sign that typing does not choose a weapon.
    AddRow("row enabled without a weapon", R"({"rows": [{"enabled": true, "weaponText": "\""}]})",
           {"warning weapon-typed rows[0].weaponText"});
    // Once a weapon is chosen the shown text is used, so the same quote is an error as well as a
    // typed-text warning. The line feed of the item text comes first, in field order.
    AddRow("row enabled with a weapon",
           R"({"rows": [{"enabled": true, "itemText": "a\nb", "weaponIndex": 3, "weaponText": "\""}]})",
           {"error line-feed rows[0].itemText", "error unescaped-quote rows[0].weaponText",
            "warning weapon-typed rows[0].weaponText"});
    QByteArray eight;
    for (int index = 0; index < 8; ++index)
        eight += QByteArray(index ? "," : "") + R"({"enabled": true})";
    // The eight rows carry no text of their own; being enabled is enough to count towards the
    // second page.
    AddRow("eight items", R"({"rows": [)" + eight + "]}", {"warning two-pages rows[7].itemText"});
    AddRow("title too long", R"({"menuTitle": ")" + Repeated("a", 250) + "\"}", {"warning title-too-long menuTitle"});
    AddRow("flag combined", R"({"accessFlag": "ADMIN_KICK|ADMIN_BAN"})", none);
    // A blank does not join flags: two names side by side do not parse, while the same names with
    // | between them pass above.
    AddRow("flag of two names", R"({"accessFlag": "ADMIN_KICK ADMIN_BAN"})", {"error bad-flag accessFlag"});
    // The weapon list shows a text: chosen from the list, typed over, or still the hint.
    AddRow("weapon chosen", R"({"rows": [{"enabled": true, "weaponIndex": 17, "weaponText": "weapon_awp"}]})", none);
    AddRow("weapon typed over a choice", R"({"rows": [{"enabled": true, "weaponIndex": 17, "weaponText": "awp"}]})",
           {"warning weapon-typed rows[0].weaponText"});
    // The text is a proper weapon name and still warns, because the choice is held by weaponIndex
    // and the text alone does not set it.
    AddRow("weapon typed without a choice", R"({"rows": [{"enabled": true, "weaponText": "weapon_awp"}]})",
           {"warning weapon-typed rows[0].weaponText"});
    // The disabled row's weapon is not looked at; what remains is that no row is enabled.
    AddRow("weapon typed in a row not enabled", R"({"rows": [{"weaponText": "awp"}]})",
           {"warning no-items rows[0].enabled"});
    // Empty text and no choice agree with each other, so there is nothing to report; the next row
    // has a choice that the empty text contradicts.
    AddRow("weapon text cleared, none chosen", R"({"rows": [{"enabled": true, "weaponText": ""}]})", none);
    AddRow("weapon text cleared after a choice", R"({"rows": [{"enabled": true, "weaponIndex": 2, "weaponText": ""}]})",
           {"warning weapon-typed rows[0].weaponText"});
    // The index is set but the text was left out, so the field holds its hint; that case has a
    // code of its own, apart from typed text.
    AddRow("weapon chosen but the hint shown", R"({"rows": [{"enabled": true, "weaponIndex": 17}]})",
           {"warning hint-text rows[0].weaponText"});
    AddRow("typed weapon among other findings",
           R"({"rows": [{"enabled": true, "itemText": "\"", "weaponText": "awp"}, {"enabled": true, "itemText": "\""}]})",
           {"error unescaped-quote rows[0].itemText", "warning weapon-typed rows[0].weaponText",
            "error unescaped-quote rows[1].itemText"});
    // The Cyrillic comes from the default item text, as the case writes none.
    AddRow("default item texts in windows-1251", R"({"rows": [{"enabled": true}]})",
           {"warning cp1251-cyrillic rows[0].itemText"}, QStringLiteral("windows-1251"));

    // What the game shows as nothing: no item, an empty chat line.
    AddRow("no row ticked", R"({"rows": []})", {"warning no-items rows[0].enabled"});
    // A disabled row's typed weapon gives nothing, and no-items is reported beside the findings of
    // other fields.
    AddRow("no row ticked, among other findings", R"({"deniedMessage": "\"", "rows": [{"weaponText": "awp"}]})",
           {"error unescaped-quote deniedMessage", "warning no-items rows[0].enabled"});
    AddRow("empty denied message", R"({"deniedMessage": ""})", {"warning empty-message deniedMessage"});
    // A blank and a tab count as empty, as they do for the command.
    AddRow("blank denied message", R"({"deniedMessage": " \t"})", {"warning empty-message deniedMessage"});
    // Findings are ordered by the record and not by severity or by the JSON: the title comes
    // before the message, and the error in the row comes after the warning.
    AddRow("denied message in record order", R"({"deniedMessage": "", "menuTitle": "^q", "rows": [{"enabled": true,)"
                                             R"( "itemText": "\""}]})",
           {"error bad-escape menuTitle", "warning empty-message deniedMessage", "error unescaped-quote rows[0].itemText"});
}

void TestPluginCheck::deathRunFindings_data()
{
    AddColumns();
    const QStringList none;
    const QString health = QStringLiteral("terrorists.health");
    AddRow("defaults with a command", "{}", none);
    // The default text of the director HUD holds Cyrillic, so even untouched settings warn in this
    // code page.
    AddRow("defaults in windows-1251", "{}", {"warning cp1251-cyrillic dhudText"}, QStringLiteral("windows-1251"));
    AddRow("empty command", R"({"command": ""})", {"warning empty-command command"});

    // Every form of a whole number.
    for (const char* number : {"100", " 100 ", "0x64", "\t255", "4_2", "42_", "0b101010", "0x2A_", "21*2", "42 % 5",
                               "1<<5", "(42)", "~-43", "cellmax", "'d'", "2147483647"}) {
        // The field may be an expression as long as it is whole and positive: ~-43 is 42, the
        // character 'd' is 100, and 2147483647 is the largest cell.
        QTest::newRow(qPrintable(QStringLiteral("health %1").arg(QLatin1String(number))))
            << DeathRunHealth(QLatin1String(number)) << QStringLiteral("UTF-8") << none;
    }
    // "1,5" would hand the call one argument too many, and the quoted number is a string; neither
    // is read as a number with a slip in it.
    for (const char* number : {"", " ", "100a", "1e3", "abc", "1 00", "--5", "100HP", "1,5", "+5", "0XfF", "42.",
                               "42e0", "_42", "42//", "42-", "42)", "(42", "42;", "\"42\""}) {
        QTest::newRow(qPrintable(QStringLiteral("health \"%1\"").arg(QLatin1String(number))))
            << DeathRunHealth(QLatin1String(number)) << QStringLiteral("UTF-8")
            << QStringList{"error bad-number " + health};
    }
    // "0x" and "0b" have no digits and are read as 0, so they compile and land here rather than
    // among the errors.
    for (const char* number : {"0", "-5", "- 5", "0x", "0b", "-cellmax"}) {
        QTest::newRow(qPrintable(QStringLiteral("health %1").arg(QLatin1String(number))))
            << DeathRunHealth(QLatin1String(number)) << QStringLiteral("UTF-8")
            << QStringList{"warning health-not-positive " + health};
    }
    // 65536*65536 wraps to 0 and 2147483648 to the lowest cell value. The overflow is reported
    // alone, without a second finding about health that is not positive.
    for (const char* number : {"2147483648", "0x100000000", "65536*65536"}) {
        QTest::newRow(qPrintable(QStringLiteral("health %1").arg(QLatin1String(number))))
            << DeathRunHealth(QLatin1String(number)) << QStringLiteral("UTF-8")
            << QStringList{"warning number-too-large " + health};
    }
    // These compile, but a condition, a call or a logical value is doubtful as an amount of
    // health.
    for (const char* number : {"true", "!42", "random_num(1, 100)", "1 ? 2 : 3"}) {
        QTest::newRow(qPrintable(QStringLiteral("health %1").arg(QLatin1String(number))))
            << DeathRunHealth(QLatin1String(number)) << QStringLiteral("UTF-8")
            << QStringList{"warning odd-number " + health};
    }
    // Fractions have a code of their own, and -0.5 is reported as a fraction and not as health
    // below 1.
    for (const char* number : {"100.0", "-0.5", "1.5e3", "4.2e1"}) {
        QTest::newRow(qPrintable(QStringLiteral("health %1").arg(QLatin1String(number))))
            << DeathRunHealth(QLatin1String(number)) << QStringLiteral("UTF-8")
            << QStringList{"warning fractional-number " + health};
    }
    // Both teams go through the same check; the path tells which one the finding belongs to.
    AddRow("health of the counter-terrorists", R"({"counterTerrorists": {"health": "100 HP"}})",
           {"error bad-number counterTerrorists.health"});

    // The give lines follow the team's option.
    AddRow("give lines off", R"({"terrorists": {"weaponCode": "\"", "ammoCode": "^q"}})", none);
    // The same two bad codes as in the row above now count, since giveItems puts the lines into
    // the plugin.
    AddRow("give lines on", R"({"terrorists": {"giveItems": true, "weaponCode": "\"", "ammoCode": "^q"}})",
           {"error unescaped-quote terrorists.weaponCode", "error bad-escape terrorists.ammoCode"});
    // With the codes left out, both fields still hold the hint text, and each is reported.
    AddRow("give lines with the window's hints", R"({"counterTerrorists": {"giveItems": true}})",
           {"warning hint-text counterTerrorists.weaponCode", "warning hint-text counterTerrorists.ammoCode"});
    AddRow("give lines with codes", R"({"counterTerrorists": {"giveItems": true, "weaponCode": "weapon_usp",)"
                                    R"( "ammoCode": "ammo_45acp"}})", none);

    AddRow("director HUD of 128 bytes", R"({"dhudText": ")" + Repeated("a", 128) + "\"}", none);
    // One byte over the longest text that passes, 128.
    AddRow("director HUD of 129 bytes", R"({"dhudText": ")" + Repeated("a", 129) + "\"}",
           {"warning dhud-too-long dhudText"});
    // The author comes before the version in the result, though the case writes them the other way
    // round.
    AddRow("quotes in name, version and author", R"({"pluginName": "\"", "version": "\"", "author": "\""})",
           {"error unescaped-quote pluginName", "error unescaped-quote author", "error unescaped-quote version"});
}

void TestPluginCheck::jailBreakFindings_data()
{
    AddColumns();
    const QStringList none;
    AddRow("defaults with a command", "{}", none);
    AddRow("empty command", R"({"command": ""})", {"warning empty-command command"});
    // A negative armour passes, unlike a negative health, which is warned about.
    for (const char* number : {"100", "-1", "0x10", " 7 "}) {
        QTest::newRow(qPrintable(QStringLiteral("armour %1").arg(QLatin1String(number))))
            << JailBreakArmor(QLatin1String(number)) << QStringLiteral("UTF-8") << none;
    }
    for (const char* number : {"", "  ", "100a", "1e3", "abc", "1 00"}) {
        QTest::newRow(qPrintable(QStringLiteral("armour \"%1\"").arg(QLatin1String(number))))
            << JailBreakArmor(QLatin1String(number)) << QStringLiteral("UTF-8")
            << QStringList{"error bad-number counterTerrorists.armor"};
    }
    // Zero is a sensible amount of armour, so the rule that the value must be positive belongs to
    // health alone.
    AddRow("armour 0 is no armour", JailBreakArmor(QStringLiteral("0")), none);
    AddRow("armour beyond a cell", JailBreakArmor(QStringLiteral("99999999999")),
           {"warning number-too-large counterTerrorists.armor"});
    AddRow("health 0", R"({"terrorists": {"health": "0"}})", {"warning health-not-positive terrorists.health"});
    AddRow("armour +42", JailBreakArmor(QStringLiteral("+42")), {"error bad-number counterTerrorists.armor"});
    AddRow("armour 100.0", JailBreakArmor(QStringLiteral("100.0")),
           {"warning fractional-number counterTerrorists.armor"});
    AddRow("health of the terrorists", R"({"terrorists": {"health": "100 HP"}})",
           {"error bad-number terrorists.health"});
    // The bare quote has no effect while giveWeapon is off; the next row turns the option on and
    // gets the error.
    AddRow("weapon without its option", R"({"counterTerrorists": {"weaponName": "\""}})", none);
    AddRow("weapon with its option", R"({"counterTerrorists": {"giveWeapon": true, "weaponName": "\""}})",
           {"error unescaped-quote counterTerrorists.weaponName"});
    // The default weapon text is both the window's hint and Cyrillic, so one untouched field gives
    // two findings.
    AddRow("default weapon text in windows-1251", R"({"terrorists": {"giveWeapon": true}})",
           {"warning hint-text terrorists.weaponName", "warning cp1251-cyrillic terrorists.weaponName"},
           QStringLiteral("windows-1251"));
    AddRow("weapon chosen", R"({"terrorists": {"giveWeapon": true, "weaponName": "weapon_m4a1"}})", none);
}

// Each message opens with the field as the window labels it and fits one output line.
void TestPluginCheck::messagesNameTheFieldOnOneLine()
{
    // The bad values are chosen to give findings of different kinds at once: the flag, the
    // command, two in the item's text, its colour and a lone caret in the second row's command.
    MenuSettings menu = SettingsFrom<MenuPluginKind>(
        R"({"command": "", "accessFlag": "admin_kick", "rows": [{"adminOnly": true, "itemText": "a\n\"", )"
        R"("color": "\\q"}, {"enabled": true, "itemCommand": "^"}]})");
    // UTF-8 keeps the Cyrillic warnings out, so the count below depends on the case's own values.
    const std::vector<Finding> findings = MenuPluginKind::Check(menu, Utf8Encoding());
    QStringList messages;
    for (const Finding& finding : findings) {
        const QString message = QString::fromStdString(finding.message);
        // The item text holds a line feed, so a message that quoted it unchanged would break over
        // two lines.
        QVERIFY2(!message.contains(QLatin1Char('\n')) && !message.contains(QLatin1Char('\r')), qPrintable(message));
        messages.append(message);
    }
    // Checked before the indexing below, which relies on six messages in this order. The item's
    // text accounts for two of them, the quote at index 2 and the line feed at index 3.
    QCOMPARE(messages.size(), 6);
    QVERIFY(messages[0].startsWith(QStringLiteral("«Флаг доступа админов»: «admin_kick»")));
    QVERIFY(messages[1].startsWith(QStringLiteral("«Команда вызова меню»: ")));
    QVERIFY(messages[2].startsWith(QStringLiteral("«Пункт 1»: ")));
    QVERIFY(messages[4].startsWith(QStringLiteral("«Цвет» пункта 1: «\\q»")));
    QVERIFY(messages[5].startsWith(QStringLiteral("«Функция 2 пункта»: текст кончается знаком ^")));

    const std::vector<Finding> health = DeathRunPluginKind::Check(
        SettingsFrom<DeathRunPluginKind>(R"({"counterTerrorists": {"health": "100 HP"}})"), Utf8Encoding());
    // QCOMPARE needs equal types, so the expected number is written as std::size_t. It also guards
    // the access to the first element.
    QCOMPARE(health.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(health[0].message)
                .startsWith(QStringLiteral("«Здоровье равно» в «Что сделать с СТ?»: «100 HP» — не целое число")));

    // The switch's two commands: which label each one runs at.
    const std::vector<Finding> commands = MenuPluginKind::Check(
        SettingsFrom<MenuPluginKind>(R"({"rows": [{"toggle": true, "itemCommand": "", "offCommand": ""}]})"),
        Utf8Encoding());
    // Both commands are empty, which gives one finding each, the command for the switched-on state
    // first.
    QCOMPARE(commands.size(), std::size_t(2));
    QVERIFY(QString::fromStdString(commands[0].message)
                .startsWith(QStringLiteral("«Функция 1 пункта»: поле пустое, и выбор пункта, пока он [Вкл]")));
    QVERIFY(QString::fromStdString(commands[1].message)
                .startsWith(QStringLiteral("«Функция 1 пункта(для ВЫК)»: поле пустое, и выбор пункта, пока он [Выкл]")));
    const std::vector<Finding> vip = VipMenuPluginKind::Check(
        SettingsFrom<VipMenuPluginKind>(R"({"deniedMessage": "", "rows": []})"), Utf8Encoding());
    // The empty row list keeps SettingsFrom from adding its ninth item, so the second finding is
    // that the menu has none.
    QCOMPARE(vip.size(), std::size_t(2));
    QVERIFY(QString::fromStdString(vip[0].message).startsWith(QStringLiteral("«Если нет прав, вывести сообщение»: ")));
    QVERIFY(QString::fromStdString(vip[1].message).startsWith(QStringLiteral("«Пункт 1 в меню»: ")));
}

// 2,100 Cyrillic letters are 4,200 bytes in UTF-8 and 2,100 in windows-1251.
void TestPluginCheck::longLineCountsBytesOfTheCodePage()
{
    const QByteArray json = R"({"rows": [{"itemCommand": ")" + Repeated("я", 2100) + "\"}]}";
    const MenuSettings settings = SettingsFrom<MenuPluginKind>(json);
    // The line is counted after encoding: 4200 bytes pass the limit of 4092, while the 2100 bytes
    // of the other code page stay well below it and leave the Cyrillic warning.
    QCOMPARE(Summary(MenuPluginKind::Check(settings, Utf8Encoding())),
             QStringList{"error line-too-long rows[0].itemCommand"});
    QCOMPARE(Summary(MenuPluginKind::Check(settings, Windows1251Encoding())),
             QStringList{"warning cp1251-cyrillic rows[0].itemCommand"});
}

// compiler-verdicts.jsonl: one record a line, {"kind", "settings", "compiles", "compiler"}, each
// settings record (as brastel-gen KIND SETTINGS reads it) generated in windows-1251 and compiled by
// the AMX Mod X 1.10 compiler; "compiles" says whether it compiled without error, "compiler" gives
// the first error line. The check must call every failing record an error (brastel-gen --check
// exits with 3 exactly when a finding is an error), and at most 1 % of compiling records.
void TestPluginCheck::agreesWithTheCompilerOnLabelledRecords()
{
    // The directory must be a string literal, as it is joined with the file name at compile time.
    QFile file(QStringLiteral(BRASTEL_FIXTURES_DIR "/compiler-verdicts.jsonl"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    // Disagreements are collected and judged after the loop, so one run lists them all instead of
    // stopping at the first.
    QStringList missed, falseAlarms;
    int compiling = 0, failing = 0;
    // The counter rises on blank lines too, so the number in a message is the line's place in the
    // file.
    for (int line = 1; !file.atEnd(); ++line) {
        const QByteArray text = file.readLine().trimmed();
        if (text.isEmpty())
            continue;
        const QJsonObject record = QJsonDocument::fromJson(text).object();
        // The settings go to the reader as the record has them, without the defaults of
        // SettingsFrom, because the verdict was made for exactly this record.
        const std::string settings =
            QJsonDocument(record.value(QStringLiteral("settings")).toObject()).toJson().toStdString();
        const std::string kind = record.value(QStringLiteral("kind")).toString().toStdString();
        std::vector<Finding> findings;
        // Turns the kind's name into its type: the lambda is called with the matching Kind and
        // leaves its findings in the variable outside. The result says whether the name was known.
        const bool known = VisitPluginKind(kind, [&]<typename Kind>() {
            findings = Kind::Check(ReadKindSettingsJson<Kind>(settings), Windows1251Encoding());
        });
        QVERIFY2(known, qPrintable(QStringLiteral("line %1: unknown kind").arg(line)));
        // Warnings do not count, since a plugin that compiles may still have them.
        const bool calledError = std::any_of(findings.begin(), findings.end(),
                                             [](const Finding& f) { return f.severity == Severity::Error; });
        const QString where = QStringLiteral("line %1").arg(line);
        // A record without the field reads as false and is counted among the failing ones.
        if (record.value(QStringLiteral("compiles")).toBool()) {
            ++compiling;
            if (calledError)
                falseAlarms.append(where + QStringLiteral(": ") + Summary(findings).join(QStringLiteral(", ")));
        } else {
            ++failing;
            // Keeps the compiler's own first error beside the line number, which shows what the
            // check overlooked.
            if (!calledError)
                missed.append(where + QStringLiteral(": ") + record.value(QStringLiteral("compiler")).toString());
        }
    }
    // With an empty file, or records of one sort alone, one of the two comparisons below would
    // hold without having tested anything.
    QVERIFY(compiling > 0 && failing > 0);
    QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("passed but do not compile:\n") + missed.join(u'\n')));
    // The limit is kept in whole numbers: with 250 compiling records, 2 false alarms pass (200 is
    // at most 250) and 3 fail. With fewer than 100 records, a single one fails.
    QVERIFY2(falseAlarms.size() * 100 <= compiling,
             qPrintable(QStringLiteral("compile but called errors:\n") + falseAlarms.join(u'\n')));
}

QTEST_APPLESS_MAIN(TestPluginCheck)
#include "tst_plugin_check.moc"
