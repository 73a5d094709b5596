// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the emitter tests: expected plugin files, line splitting and
// readable reports of where two plugin texts part.

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QTest>

#include <string>

namespace brastel::testing {

inline const QString LineBreak = QStringLiteral("\r\n");

// An expected plugin file from the fixtures folder, decoded from windows-1251.
// Fails the running test (returns an empty string) if the file is missing or not decodable.
inline QString ReadExpectedPlugin(const QString& fileName)
{
    QFile file(QStringLiteral(BRASTEL_FIXTURES_DIR "/") + fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable(QStringLiteral("cannot open fixture %1: %2").arg(file.fileName(), file.errorString())),
                     __FILE__, __LINE__);
        return {};
    }
    QStringDecoder decoder("windows-1251");
    QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) {
        QTest::qFail(qPrintable(QStringLiteral("fixture %1 is not windows-1251").arg(fileName)), __FILE__, __LINE__);
        return {};
    }
    return text;
}

inline QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The lines of a plugin text, each of which ends with CR LF. Text after the last CR LF,
// if any, is returned as one more line.
inline QStringList PluginLines(const QString& text)
{
    QStringList lines = text.split(LineBreak);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

inline QString Quoted(const QString& line)
{
    return QLatin1Char('"') + line + QLatin1Char('"');
}

// Empty when the texts are equal; otherwise the first line that differs, with both versions.
inline QString FirstDifference(const QString& expected, const QString& actual)
{
    if (expected == actual)
        return {};
    const QStringList want = PluginLines(expected);
    const QStringList got = PluginLines(actual);
    for (qsizetype index = 0; index < qMax(want.size(), got.size()); ++index) {
        const QString wantLine = index < want.size() ? Quoted(want[index]) : QStringLiteral("<no line>");
        const QString gotLine = index < got.size() ? Quoted(got[index]) : QStringLiteral("<no line>");
        if (wantLine != gotLine)
            return QStringLiteral("line %1: expected %2, got %3 (%4 lines expected, %5 generated)")
                .arg(index + 1).arg(wantLine, gotLine).arg(want.size()).arg(got.size());
    }
    return QStringLiteral("same lines, but the line ends differ (expected ends with CR LF: %1, generated: %2)")
        .arg(expected.endsWith(LineBreak)).arg(actual.endsWith(LineBreak));
}

// Index of the first place where `run` stands in `lines` as consecutive lines, or -1.
inline qsizetype FindRun(const QStringList& lines, const QStringList& run)
{
    for (qsizetype start = 0; start + run.size() <= lines.size(); ++start) {
        if (lines.mid(start, run.size()) == run)
            return start;
    }
    return -1;
}

// Empty when `run` stands in `lines` at line `firstLine` (1-based), or anywhere when firstLine
// is 0; otherwise what is wrong.
inline QString CheckRun(const QStringList& lines, const QStringList& run, int firstLine)
{
    const QString wanted = run.join(QStringLiteral("\" / \""));
    if (firstLine > 0) {
        const QStringList there = lines.mid(firstLine - 1, run.size());
        if (there == run)
            return {};
        return QStringLiteral("lines from %1: expected \"%2\", got \"%3\"")
            .arg(firstLine).arg(wanted, there.join(QStringLiteral("\" / \"")));
    }
    if (FindRun(lines, run) >= 0)
        return {};
    return QStringLiteral("consecutive lines \"%1\" not found").arg(wanted);
}

// Empty when no line holds any of `needles`; otherwise the first line that does.
inline QString CheckAbsent(const QStringList& lines, const QStringList& needles)
{
    for (qsizetype index = 0; index < lines.size(); ++index) {
        for (const QString& needle : needles) {
            if (lines[index].contains(needle))
                return QStringLiteral("line %1 holds \"%2\": \"%3\"").arg(index + 1).arg(needle, lines[index]);
        }
    }
    return {};
}

// Checks a generated plugin against the facts of one table row: every line ends with CR LF,
// the line count, a run of consecutive lines and text that must not appear.
inline void VerifyPluginFacts(const QString& text, int lineCount, const QStringList& run, int firstLine,
                              const QStringList& absent)
{
    QVERIFY2(text.endsWith(LineBreak), "the text does not end with CR LF");
    QCOMPARE(text.count(QLatin1Char('\n')), text.count(LineBreak));
    QCOMPARE(text.count(QLatin1Char('\r')), text.count(LineBreak));
    const QStringList lines = PluginLines(text);
    QCOMPARE(lines.size(), lineCount);
    const QString runProblem = CheckRun(lines, run, firstLine);
    QVERIFY2(runProblem.isEmpty(), qPrintable(runProblem));
    const QString absentProblem = CheckAbsent(lines, absent);
    QVERIFY2(absentProblem.isEmpty(), qPrintable(absentProblem));
}

} // namespace brastel::testing
