// SPDX-License-Identifier: GPL-3.0-or-later
// Pawn's tokens and expressions on their own: a table of forms with what the AMX Mod X compiler
// makes of them, each read in the line that the plugin writes around it.

#include "core/check/PawnExpression.h"
#include "core/check/PawnLexer.h"

#include <QTest>

using namespace brastel::pawn;

// Runs the Pawn token, escape and expression readers over tables of short texts and compares what
// they report with values written by hand. Tokens, escapes and string literals are read directly
// from the row's text, starting at its first byte. Field expressions take a longer path: a
// LineAround supplies the code before and after the field, ReadIn joins the three and passes the
// field's range to ReadFieldInLine, and the verdict, value or problem that comes back is compared.
// The declarations here let the verdict, problem and token enums travel as values in Qt Test's
// data tables.
Q_DECLARE_METATYPE(brastel::pawn::Verdict)
Q_DECLARE_METATYPE(brastel::pawn::ExpressionProblem)
Q_DECLARE_METATYPE(brastel::pawn::TokenKind)

namespace {

// The generated lines that hold a field written as code, before and after the field.
struct LineAround {
    // Ends exactly where the field begins, so its length is also the field's offset in the joined
    // line.
    const char* before;
    const char* after;
};
// The field is the last argument of a call, so the closing bracket and semicolon after it belong
// to the text that must still parse.
constexpr LineAround HealthLine{"set_user_health ( i, ", ");"};
constexpr LineAround ArmourLine{"set_user_armor(Players[i],", ")"};
// The field has a bracket pair of its own inside the condition, so a stray closing bracket in it
// unbalances the whole line.
constexpr LineAround FlagLine{"if(get_user_flags(id) & (", "))"};

ExpressionReading ReadIn(const LineAround& line, const QByteArray& field)
{
    const std::string text = std::string(line.before) + field.toStdString() + line.after;
    // The range is half-open and in bytes: with HealthLine the text before is 21 bytes long, so
    // the field "42" occupies 21 up to, but not including, 23.
    const std::size_t begin = std::string_view(line.before).size();
    return ReadFieldInLine(text, begin, begin + static_cast<std::size_t>(field.size()));
}

const char* VerdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Compiles: return "compiles";
    case Verdict::CompilesWithWarning: return "warning";
    case Verdict::Fails: return "fails";
    }
    // Reached only by a value outside the three enumerators; it keeps a return on the path past
    // the switch.
    return "?";
}

} // namespace

// Qt Test pairs slots by name: tokens_data fills a table, then tokens runs once for each row of
// it. deepBracketsStayBounded has no such partner and runs once.
class TestPawnRules : public QObject {
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void escapes_data();
    void escapes();
    void stringLiteralBytes_data();
    void stringLiteralBytes();
    void wholeNumbers_data();
    void wholeNumbers();
    void accessFlags_data();
    void accessFlags();
    void valuesOfConstantFields_data();
    void valuesOfConstantFields();
    void deepBracketsStayBounded();
};

void TestPawnRules::tokens_data()
{
    // Column names and types must match the QFETCH lines of the test function, which looks values
    // up by name.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<TokenKind>("kind");
    QTest::addColumn<int>("length");
    const struct {
        const char* text;
        TokenKind kind;
        // Counts the bytes of the first token, not of the text. ">>>=1" gives 4 because the
        // longest operator wins, and "42." gives 2 because the dot is left for the next token. A
        // Bad token has a length too: "100a" is rejected as a whole, 4 bytes.
        int length;
    } cases[] = {
        {"42)", TokenKind::Number, 2},       {"4_2 ", TokenKind::Number, 3},     {"42_,", TokenKind::Number, 3},
        {"0x2A_", TokenKind::Number, 5},     {"0x", TokenKind::Number, 2},       {"0b", TokenKind::Number, 2},
        {"0b1012", TokenKind::Bad, 6},       {"0x1G", TokenKind::Bad, 4},        {"100a", TokenKind::Bad, 4},
        {"42e0", TokenKind::Bad, 4},         {"0XfF", TokenKind::Bad, 4},        {"4.2e1", TokenKind::Rational, 5},
        {"4.2e-1)", TokenKind::Rational, 6}, {"42.", TokenKind::Number, 2},      {"4.2e", TokenKind::Bad, 4},
        {"_42", TokenKind::Name, 3},         {"@a1 b", TokenKind::Name, 3},      {"'a'", TokenKind::Character, 3},
        {"'^n'", TokenKind::Character, 4},   {"'^''", TokenKind::Character, 4}, {"'ab'", TokenKind::Bad, 4},
        {"''", TokenKind::Bad, 2},           {"\"a^\"b\"", TokenKind::String, 6}, {"\"a^q\"", TokenKind::Bad, 5},
        {"\"ab", TokenKind::Bad, 3},         {"// x\n1", TokenKind::Comment, 4}, {"/* x */1", TokenKind::Comment, 7},
        {"/* x", TokenKind::Bad, 4},         {">>>=1", TokenKind::Symbol, 4},    {">>>1", TokenKind::Symbol, 3},
        {"--42", TokenKind::Symbol, 2},      {"#", TokenKind::Bad, 1},           {" \t\n x", TokenKind::Blank, 4},
    };
    for (const auto& c : cases)
        QTest::newRow(c.text) << QByteArray(c.text) << c.kind << c.length;
}

void TestPawnRules::tokens()
{
    QFETCH(QByteArray, text);
    QFETCH(TokenKind, kind);
    QFETCH(int, length);
    const Token token = ReadToken(text.toStdString(), 0);
    QCOMPARE(token.kind, kind);
    // QCOMPARE wants the same type on both sides, hence the conversion to int.
    QCOMPARE(int(token.length), length);
}

void TestPawnRules::escapes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("known");
    QTest::addColumn<uint>("value");
    const struct {
        const char* text;
        // Offset just past the escape. A closing semicolon is consumed with it, so "^x1F;z" ends
        // at 5. An unknown escape steps over a whole UTF-8 letter: the caret and two bytes give 3.
        int end;
        bool known;
        // The full cell, not cut to a byte: "^x410" stays 0x410. Decimal digits wrap at 32 bits,
        // so 4294967297, which is 2^32 + 1, gives 1. With no digits, as in "^xg", the value is 0.
        unsigned value;
    } cases[] = {
        {"^\"x", 2, true, '"'}, {"^^x", 2, true, '^'},  {"^nx", 2, true, 10},    {"^ex", 2, true, 27},
        {"^'x", 2, true, '\''}, {"^%x", 2, true, '%'},  {"^ax", 2, true, 7},     {"^tx", 2, true, 9},
        {"^x", 2, true, 0},     {"^x;", 3, true, 0},    {"^xg", 2, true, 0},     {"^x1F;z", 5, true, 31},
        {"^123z", 4, true, 123}, {"^12;3", 4, true, 12}, {"^x410", 5, true, 0x410}, {"^4294967297", 11, true, 1},
        {"^", 1, false, 0},     {"^q", 2, false, 0},    {"^ ", 2, false, 0},     {"^\\", 2, false, 0},
        {"^N", 2, false, 0},    {"^\xD0\xAF", 3, false, 0},
    };
    for (const auto& c : cases)
        QTest::newRow(c.text) << QByteArray(c.text) << c.end << c.known << uint(c.value);
}

void TestPawnRules::escapes()
{
    QFETCH(QByteArray, text);
    QFETCH(int, end);
    QFETCH(bool, known);
    QFETCH(uint, value);
    const EscapeSequence escape = ReadEscape(text.toStdString(), 0);
    QCOMPARE(int(escape.end), end);
    QCOMPARE(escape.known, known);
    // An unknown escape has no value to promise, so the 0 in those rows is a filler that is not
    // compared.
    if (known)
        QCOMPARE(uint(escape.value), value);
}

void TestPawnRules::stringLiteralBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("compiles");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain text") << QByteArray("Say hello") << true << QByteArray("Say hello");
    QTest::newRow("escaped quote, caret, percent") << QByteArray("^\"a^\" ^^ 100^%") << true << QByteArray("\"a\" ^ 100%");
    QTest::newRow("line break and tab") << QByteArray("one^ntwo^tthree") << true << QByteArray("one\ntwo\tthree");
    QTest::newRow("hex and decimal with and without ;") << QByteArray("^x41;^x42^67;^68") << true << QByteArray("ABCD");
    // Hex 141 and decimal 321 are the same number, 256 + 65, whose low byte is 65, the letter A.
    QTest::newRow("a cell is copied as its low byte") << QByteArray("^x141^321") << true << QByteArray("AA");
    QTest::newRow("two bytes of a UTF-8 letter") << QByteArray("^xD0;^x96;") << true << QByteArray("\xD0\x96");
    QTest::newRow("0 ends the text") << QByteArray("shown^0hidden") << true << QByteArray("shown");
    // Hex 100 is 256, whose low byte is 0, so the cut to a byte happens before the search for the
    // end.
    QTest::newRow("a cell of 256 ends it too") << QByteArray("shown^x100;hidden") << true << QByteArray("shown");
    QTest::newRow("backslash codes are text") << QByteArray("\\w\\r") << true << QByteArray("\\w\\r");
    QTest::newRow("bytes beyond ASCII as they are") << QByteArray("\xC6\xE0") << true << QByteArray("\xC6\xE0");
    QTest::newRow("bare quote") << QByteArray("a\"b") << false << QByteArray();
    QTest::newRow("unknown escape") << QByteArray("a^qb") << false << QByteArray();
    QTest::newRow("caret at the end") << QByteArray("ab^") << false << QByteArray();
    QTest::newRow("line feed") << QByteArray("a\nb") << false << QByteArray();
}

// What a native gets from a string literal: its cells one byte each, up to the first 0.
void TestPawnRules::stringLiteralBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, compiles);
    QFETCH(QByteArray, bytes);
    const std::optional<std::string> stored = StringLiteralBytes(text.toStdString());
    // An empty optional stands for a literal that does not compile; its bytes column is empty and
    // is not compared.
    QCOMPARE(stored.has_value(), compiles);
    if (stored)
        QCOMPARE(QByteArray::fromStdString(*stored), bytes);
}

namespace {

void AddForms(const std::initializer_list<const char*>& forms, Verdict verdict)
{
    // The row name carries the expected verdict, and a line feed in the form is shown as a pilcrow
    // so that the name stays on one line of the test output.
    for (const char* form : forms)
        QTest::newRow(qPrintable(QStringLiteral("%1 «%2»").arg(QLatin1String(VerdictName(verdict)), QString::fromLatin1(form).replace(u'\n', u'¶'))))
            << QByteArray(form) << verdict;
}

void CompareVerdict(const LineAround& line)
{
    QFETCH(QByteArray, field);
    QFETCH(Verdict, verdict);
    const ExpressionReading reading = ReadIn(line, field);
    // Prints the verdict that was read, as the expected one is already in the row name. A failure
    // returns from this helper only, so wholeNumbers still goes on to its second line.
    QVERIFY2(reading.verdict == verdict, VerdictName(reading.verdict));
}

} // namespace

void TestPawnRules::wholeNumbers_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<Verdict>("verdict");
    // "42 // x" passes because its line feed ends the comment before the closing bracket of the
    // call; "42//" among the failures swallows that bracket.
    AddForms({"42", "-42", "- 42", "4_2", "42_", "1__0", "0b101010", "0b", "0x2A", "0x", "0x_", "0x2A_", "21*2",
              "42 % 5", "1<<5", "(42)", "~42", " 42\t", "cellmax", "'a'", "42 /* x */", "42 // x\n"},
             Verdict::Compiles);
    // "42) + (1" closes the call early and opens a new bracket that the rest of the line closes,
    // so the line balances and compiles with a warning.
    AddForms({"42.0", "4.2", "4.2e1", "!42", "true", "random_num(1, 100)", "1 ? 2 : 3", "42) + (1"},
             Verdict::CompilesWithWarning);
    AddForms({"+42", "42.", "42e0", "1e3", "_42", "42,", "4 2", "--42", "42//", "42-", "100a", "0x1G", "",
              "42;", "(42", "42)", "\"42\"", "42 /*", "Health", "1/0", "42 % 0", "'ab'", "0XfF", "42, 5"},
             Verdict::Fails);
}

void TestPawnRules::wholeNumbers()
{
    // A form must get the same verdict in both lines, though one call ends with a semicolon and
    // the other does not.
    CompareVerdict(HealthLine);
    CompareVerdict(ArmourLine);
}

void TestPawnRules::accessFlags_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<Verdict>("verdict");
    // These forms compile without a warning even where they make odd flags, such as a character or
    // a negated constant.
    AddForms({"ADMIN_KICK|ADMIN_BAN", "ADMIN_LEVEL_H", "(ADMIN_CFG|ADMIN_RCON)", "0x2_0", "1 << 19", "-ADMIN_CFG",
              "'a'", "cellmin", "ADMIN_CFG >>> 1", "ADMIN_CFG^ADMIN_RCON"},
             Verdict::Compiles);
    AddForms({"!ADMIN_CFG", "ADMIN_CFG == 8", "8.0", "false", "ADMIN_CFG ? 1 : 0", "ADMIN_CFG&&1",
              "get_user_flags(id)", "get_user_flags(id) & 0", "read_flags(\"t\")"},
             Verdict::CompilesWithWarning);
    AddForms({"ADMIN_KICK ADMIN_BAN", "ADMIN_LEVEL_H|", "+ADMIN_CFG", "ADMIN_CFG;", "ADMIN_CFG,", "ADMIN_CFG //",
              "adminCfg", "ADMIN_CFG)", "((ADMIN_CFG)", "\"a\"", "ADMIN_CFG = 1", "ADMIN_FOO"},
             Verdict::Fails);
}

void TestPawnRules::accessFlags()
{
    CompareVerdict(FlagLine);
}

// The value a field gives, where the check warns about it, and the problem a failure names.
void TestPawnRules::valuesOfConstantFields_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("outsideCell");
    // True for constants combined with | or +, where a shifted number in brackets counts as a
    // constant; a sign, & or a character makes it false.
    QTest::addColumn<bool>("joined");
    QTest::newRow("decimal") << QByteArray("1__00") << qint64(100) << false << true;
    QTest::newRow("negative") << QByteArray("- 5") << qint64(-5) << false << false;
    QTest::newRow("hex of 32 bits") << QByteArray("0xFFFFFFFF") << qint64(-1) << false << true;
    // 2^31 wraps to the lowest cell value and is marked as outside, whereas the hex form of 32
    // bits above gives -1 unmarked.
    QTest::newRow("decimal beyond a cell") << QByteArray("2147483648") << qint64(-2147483647 - 1) << true << true;
    QTest::newRow("product beyond a cell") << QByteArray("65536*65536") << qint64(0) << true << false;
    QTest::newRow("flags joined") << QByteArray("ADMIN_KICK|ADMIN_BAN") << qint64(12) << false << true;
    QTest::newRow("flags and a shift") << QByteArray("(1<<19) + ADMIN_KICK") << qint64(524292) << false << true;
    QTest::newRow("flags crossed") << QByteArray("ADMIN_KICK & ADMIN_BAN") << qint64(0) << false << false;
    QTest::newRow("character") << QByteArray("'^n'") << qint64(10) << false << false;
    // Grouped as (0 & 4) | 8 = 8; the other grouping would give 0.
    QTest::newRow("precedence of & over |") << QByteArray("0 & 4|8") << qint64(8) << false << false;
    QTest::newRow("unsigned shift") << QByteArray("-1 >>> 28") << qint64(15) << false << false;
    QTest::newRow("left to right") << QByteArray("100 - 10 - 1") << qint64(89) << false << false;
    // 3 * 4 = 12, plus 2 is 14, shifted left once is 28; 1 ^ 3 is 2, and 28 | 2 is 30.
    QTest::newRow("levels of precedence") << QByteArray("2 + 3 * 4 << 1 | 1 ^ 3") << qint64(30) << false << false;
    QTest::newRow("conditional") << QByteArray("1 < 2 == 1 ? 7 : 9") << qint64(7) << false << false;
}

void TestPawnRules::valuesOfConstantFields()
{
    QFETCH(QByteArray, field);
    QFETCH(qint64, value);
    QFETCH(bool, outsideCell);
    QFETCH(bool, joined);
    const ExpressionReading reading = ReadIn(FlagLine, field);
    QVERIFY(reading.value.has_value());
    QCOMPARE(qint64(*reading.value), value);
    QCOMPARE(reading.outsideCell, outsideCell);
    QCOMPARE(reading.onlyJoinedConstants, joined);
    // The field read alone must give the same value as inside the line, so the surrounding code
    // does not leak into it.
    QCOMPARE(ReadExpression(field.toStdString()).value, reading.value);
}

// Thousands of brackets are read to a bounded depth and give the same verdict each time.
void TestPawnRules::deepBracketsStayBounded()
{
    const QByteArray deep = QByteArray(5000, '(') + "42" + QByteArray(5000, ')');
    const ExpressionReading first = ReadIn(HealthLine, deep);
    QCOMPARE(first.problem, ExpressionProblem::TooDeep);
    QCOMPARE(first.verdict, ReadIn(HealthLine, deep).verdict);
    // Half the limit on each side stays within the permitted depth, so ordinary nesting still
    // compiles.
    const QByteArray shallow = QByteArray(MaxExpressionDepth / 2, '(') + "42" + QByteArray(MaxExpressionDepth / 2, ')');
    QCOMPARE(ReadIn(HealthLine, shallow).verdict, Verdict::Compiles);
    // The short form "--42" fails, but a run of 5000 signs must end as a warning.
    QCOMPARE(ReadIn(HealthLine, QByteArray(5000, '-') + "1").verdict, Verdict::CompilesWithWarning);
}

// Starts the tests without an application object. The moc output is included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestPawnRules)
#include "tst_pawn_rules.moc"
