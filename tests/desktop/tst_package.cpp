// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package as another machine gets it: unpacked with dpkg -x, its programs run from
// the unpacked tree, its desktop entry, icons and man page checked where desktops and man look.
// BRASTEL_PACKAGE_DEB names the package (scripts/test.sh builds it with scripts/package.sh);
// without it every case is skipped.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Shared base name of the desktop file and the icon files, and the value the desktop entry's Icon
// key must have.
const QString AppId = QStringLiteral("io.github.brastel.Brastel");

// The defaults stand for a program that did not start, ran out of time or crashed: finished is
// false, the exit code is -1 and both outputs are empty. An exit code of 0 therefore implies a
// finished run, but empty output alone does not.
struct Run {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end and collects its output. It waits up to 10 seconds for the start and
// then up to timeoutMs for the finish, and reports failure through the result, so callers have to
// check it.
Run RunProgram(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    // Closes the program's standard input, so one that reads it sees the end at once instead of
    // waiting until the timeout.
    process.closeWriteChannel();
    // On a timeout the early return destroys the QProcess, which kills a program that is still
    // running.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.finished = true;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A gzip file's content, as man and Debian's tools read it.
QByteArray Gunzipped(const QString& path)
{
    // -c writes to standard output, so the file in the unpacked tree stays as it is. On failure
    // the returned text names the path, which makes the caller's comparison fail with a readable
    // reason.
    const Run run = RunProgram(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
    return run.exitCode == 0 ? run.out : "<cannot decompress " + path.toUtf8() + ">";
}

// Opened without the Text flag, so line ends arrive unchanged. The failure text contains the path,
// so two different files that both cannot be opened still compare as different.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot open " + path.toUtf8() + ">";
    return file.readAll();
}

// The "Key=value" lines of the [Desktop Entry] group, keys with their locale, e.g. "Name[ru]".
QMap<QString, QString> DesktopEntry(const QByteArray& content)
{
    // Each line in square brackets starts a group, and keys count only while the group is [Desktop
    // Entry], so a Name in an action group cannot replace the main one. Lines are split at the
    // first equals sign, which lets values contain more of them; lines with no key before it are
    // dropped.
    QMap<QString, QString> entry;
    bool inEntry = false;
    for (const QString& line : QString::fromUtf8(content).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inEntry && equals > 0)
            entry.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return entry;
}

} // namespace

// initTestCase() sets the package path and unpacks the package once; the cases then read that one
// tree and can run in any order. If it skips or fails, Qt Test runs none of them, so they may rely
// on root_ being set.
class TestPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void controlFieldsComeFromTheBuild();
    void installsEveryFile_data();
    void installsEveryFile();
    void iconsHaveTheirNominalSizes_data();
    void iconsHaveTheirNominalSizes();
    void desktopEntryIsValidAndPointsIntoThePackage();
    void programsReportTheProjectVersion();
    void workedExamplesMatchByteForByte_data();
    void workedExamplesMatchByteForByte();
    void manPageNamesEveryOptionOfTheHelp();
    void debianChecksFindNothing();

private:
    QString Unpacked(const QString& relative) const { return root_->filePath(relative); }

    QString deb_;
    // Deletes the unpacked tree, together with the files the cases write into it, when the test
    // object is destroyed.
    std::unique_ptr<QTemporaryDir> root_;
};

void TestPackage::initTestCase()
{
    deb_ = qEnvironmentVariable("BRASTEL_PACKAGE_DEB");
    if (deb_.isEmpty())
        QSKIP("BRASTEL_PACKAGE_DEB is not set; scripts/test.sh builds the package and sets it");
    QVERIFY2(QFile::exists(deb_), qPrintable(deb_));

    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    // Extracts the files only: no maintainer scripts run, the system's package database is
    // untouched and no root rights are needed.
    const Run unpack = RunProgram(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb_, root_->path()});
    QVERIFY2(unpack.finished && unpack.exitCode == 0, unpack.err.constData());
}

void TestPackage::controlFieldsComeFromTheBuild()
{
    // Asked for a single field, dpkg-deb prints its value without the field name. The failure text
    // matches no expected value.
    const auto field = [this](const QString& name) {
        const Run run = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, name});
        return run.exitCode == 0 ? QString::fromUtf8(run.out).trimmed() : QStringLiteral("<dpkg-deb failed>");
    };
    QCOMPARE(field(QStringLiteral("Package")), QStringLiteral("brastel"));
    QCOMPARE(field(QStringLiteral("Version")), QStringLiteral(BRASTEL_VERSION));

    // Worked out by dpkg-shlibdeps from the programs, so the Qt libraries they link are there.
    const QString depends = field(QStringLiteral("Depends"));
    for (const QString& library : {QStringLiteral("libc6"), QStringLiteral("libqt6core6"),
                                   QStringLiteral("libqt6widgets6"), QStringLiteral("libqt6network6")}) {
        // The name must stand at the start or after a comma and a space, and end at a space, a
        // comma or the end of the field. So "libc6 (>= 2.34)" counts as libc6, but "libc6-dev"
        // does not.
        QVERIFY2(depends.contains(QRegularExpression(QStringLiteral("(^|, )%1( |,|$)").arg(library))),
                 qPrintable(library + QStringLiteral(" missing from: ") + depends));
    }
}

void TestPackage::installsEveryFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");

    QTest::newRow("brastel") << QStringLiteral("usr/bin/brastel") << true;
    QTest::newRow("brastel-gen") << QStringLiteral("usr/bin/brastel-gen") << true;
    QTest::newRow("desktop entry") << QStringLiteral("usr/share/applications/%1.desktop").arg(AppId) << false;
    QTest::newRow("scalable icon")
        << QStringLiteral("usr/share/icons/hicolor/scalable/apps/%1.svg").arg(AppId) << false;
    QTest::newRow("man page of brastel-gen")
        << QStringLiteral("usr/share/man/man1/brastel-gen.1.gz") << false;
    QTest::newRow("man page of brastel") << QStringLiteral("usr/share/man/man1/brastel.1.gz") << false;
    QTest::newRow("README") << QStringLiteral("usr/share/doc/brastel/README.md") << false;
    QTest::newRow("licence") << QStringLiteral("usr/share/doc/brastel/copyright") << false;
    QTest::newRow("changelog") << QStringLiteral("usr/share/doc/brastel/changelog.gz") << false;
}

void TestPackage::installsEveryFile()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);

    const QFileInfo file(Unpacked(path));
    QVERIFY2(file.isFile(), qPrintable(path));
    QVERIFY(file.size() > 0);
    // Works both ways: programs must have the execute permission, and data files must not.
    QCOMPARE(file.isExecutable(), executable);
}

void TestPackage::iconsHaveTheirNominalSizes_data()
{
    QTest::addColumn<int>("size");
    // One case per size, so a missing or wrongly scaled icon is reported under its own number.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestPackage::iconsHaveTheirNominalSizes()
{
    QFETCH(int, size);

    const QString path = Unpacked(
        QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId));
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    // The program's blue, not an empty or foreign picture: the middle of the left edge.
    const QColor edge = icon.pixelColor(size / 8, size / 2);
    // The sampled point scales with the icon: (2, 8) at size 16 and (32, 128) at size 256. Blue
    // has to exceed red by more than 40 of 255, so a blank pixel, with both at 0, fails, as does
    // any grey.
    QVERIFY2(edge.blue() > edge.red() + 40, qPrintable(edge.name()));
}

void TestPackage::desktopEntryIsValidAndPointsIntoThePackage()
{
    const QString path = Unpacked(QStringLiteral("usr/share/applications/%1.desktop").arg(AppId));
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing tool fails the case instead of skipping it, so the check cannot drop out
    // unnoticed.
    QVERIFY2(!validator.isEmpty(),
             "desktop-file-validate not found (package desktop-file-utils, scripts/setup.sh)");
    const Run validation = RunProgram(validator, {path});
    // Comes first because a run that never finished has empty output too and would pass the next
    // comparison.
    QVERIFY(validation.finished);
    // It prints hints and warnings too, and fails only on errors: any output is a finding.
    QCOMPARE(QString::fromUtf8(validation.out + validation.err), QString());
    QCOMPARE(validation.exitCode, 0);

    const QMap<QString, QString> entry = DesktopEntry(ReadAll(path));
    QVERIFY(!entry.value(QStringLiteral("Name")).isEmpty());
    QVERIFY(!entry.value(QStringLiteral("Name[ru]")).isEmpty());
    QVERIFY(!entry.value(QStringLiteral("Comment[ru]")).isEmpty());
    // The value is a list separated by semicolons; splitting it makes Development match as a whole
    // entry, not as part of a longer one.
    QVERIFY(entry.value(QStringLiteral("Categories"))
                .split(QLatin1Char(';'))
                .contains(QStringLiteral("Development")));
    // The key holds an icon name without folder or extension, which desktops look up in the icon
    // theme, so it must equal the base name of the installed icons.
    QCOMPARE(entry.value(QStringLiteral("Icon")), AppId);
    // Exec may carry arguments or field codes after the program, so only the first word is taken:
    // "brastel %F" would give "brastel".
    const QString exec = entry.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
    QVERIFY2(QFileInfo(Unpacked(QStringLiteral("usr/bin/") + exec)).isExecutable(), qPrintable(exec));
}

void TestPackage::programsReportTheProjectVersion()
{
    const Run gen = RunProgram(Unpacked(QStringLiteral("usr/bin/brastel-gen")),
                               {QStringLiteral("--version")});
    QCOMPARE(gen.exitCode, 0);
    // The adjacent literals join into one string, and the whole output is compared, so an extra
    // line or a missing line end fails.
    QCOMPARE(gen.out, QByteArray("brastel-gen " BRASTEL_VERSION "\n"));

    // The desktop program answers without a display.
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well: a value such as offscreen, inherited from the test run, would
    // let the program start without a display and hide that it needs one.
    for (const QString& name :
         {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")})
        noDisplay.remove(name);
    const Run app = RunProgram(Unpacked(QStringLiteral("usr/bin/brastel")), {QStringLiteral("--version")},
                               noDisplay);
    QCOMPARE(app.exitCode, 0);
    QCOMPARE(app.out, QByteArray("brastel " BRASTEL_VERSION "\n"));
}

void TestPackage::workedExamplesMatchByteForByte_data()
{
    QTest::addColumn<QString>("kind");
    // Each kind is both the generator's first argument and the stem of its two fixture files, such
    // as menu_example.json and menu_example.sma.
    for (const QString& kind : {QStringLiteral("menu"), QStringLiteral("vip"), QStringLiteral("deathrun"),
                                QStringLiteral("jailbreak")})
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestPackage::workedExamplesMatchByteForByte()
{
    QFETCH(QString, kind);

    const QDir fixtures(QStringLiteral(BRASTEL_FIXTURES_DIR));
    // Written into the temporary directory, one file per kind, so the cases do not overwrite each
    // other and the fixtures stay untouched.
    const QString output = root_->filePath(kind + QStringLiteral(".sma"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps a setting from the caller's shell out of the run, so the bytes compared do not depend
    // on who starts the test.
    environment.remove(QStringLiteral("BRASTEL_CODEPAGE"));
    const Run run = RunProgram(Unpacked(QStringLiteral("usr/bin/brastel-gen")),
                               {kind, fixtures.filePath(kind + QStringLiteral("_example.json")),
                                QStringLiteral("-o"), output},
                               environment);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(ReadAll(output), ReadAll(fixtures.filePath(kind + QStringLiteral("_example.sma"))));
}

// Collects the options from the help text and looks for each in the man page. It works in that
// direction only: an option named just in the man page is not reported.
void TestPackage::manPageNamesEveryOptionOfTheHelp()
{
    const Run help = RunProgram(Unpacked(QStringLiteral("usr/bin/brastel-gen")), {QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    // In roff a minus sign is written "\-".
    const QString manPage = QString::fromUtf8(
                                Gunzipped(Unpacked(QStringLiteral("usr/share/man/man1/brastel-gen.1.gz"))))
                                .replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // Its first line that is not a roff comment (.\") is the title, with the version filled in.
    const QStringList lines = manPage.split(QLatin1Char('\n'));
    const auto title = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        return !line.startsWith(QStringLiteral(".\\\""));
    });
    // Must precede the next check, which dereferences the iterator.
    QVERIFY(title != lines.end());
    QVERIFY2(title->startsWith(QStringLiteral(".TH BRASTEL-GEN 1 \"\" \"Brastel " BRASTEL_VERSION "\"")),
             qPrintable(*title));

    // An option may not follow a word character or a hyphen, so the "-gen" in "brastel-gen" is not
    // taken for one, while "-o" and "--version" are captured with their hyphens.
    const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*)"));
    QStringList options;
    for (const QRegularExpressionMatch& match : option.globalMatch(QString::fromUtf8(help.out)))
        options.append(match.captured(1));
    options.removeDuplicates();
    // Guards the loop below: if the help text or the pattern gave no options, the loop would have
    // nothing to check and would pass.
    QVERIFY(options.contains(QStringLiteral("--version")));
    for (const QString& name : options)
        QVERIFY2(manPage.contains(name), qPrintable(name + QStringLiteral(" is not in the man page")));

    // Every exit status of the help text has its own entry.
    for (const QString& status :
         {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
        QVERIFY2(manPage.contains(QStringLiteral(".TP\n.B ") + status + QLatin1Char('\n')),
                 qPrintable(status));
}

// Debian's package checker: no error and no warning (informational notes are not shown).
void TestPackage::debianChecksFindNothing()
{
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    QVERIFY2(!lintian.isEmpty(), "lintian not found (scripts/setup.sh installs it)");
    // lintian unpacks and reads the whole package: minutes on a busy machine.
    const Run run = RunProgram(lintian,
                               {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                                QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb_},
                               QProcessEnvironment::systemEnvironment(), 600000);
    // The limit is 600000 ms, ten minutes. A run cut off there has empty output, which the next
    // line alone would accept as no findings.
    QVERIFY(run.finished);
    // Compared before the exit code, so that a failure shows the reported tags themselves.
    QCOMPARE(QString::fromUtf8(run.out), QString());
    QVERIFY2(run.exitCode == 0, run.err.constData());

    // What the checker wants, as the files say it: a maintainer with an address, the licence in
    // the machine-readable form, a changelog entry for this very version.
    const Run maintainer = RunProgram(QStringLiteral("dpkg-deb"),
                                      {QStringLiteral("-f"), deb_, QStringLiteral("Maintainer")});
    QVERIFY2(maintainer.out.contains('@'), maintainer.out.constData());
    QVERIFY(ReadAll(Unpacked(QStringLiteral("usr/share/doc/brastel/copyright")))
                .startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    // A Debian changelog has its newest entry on top, so the start of the file must name this
    // version. The closing bracket makes the match exact: 1.2 would not pass for 1.2.1.
    QVERIFY(Gunzipped(Unpacked(QStringLiteral("usr/share/doc/brastel/changelog.gz")))
                .startsWith("brastel (" BRASTEL_VERSION ") "));
}

// No GUI application object is created, so the test itself needs no display; QImage and QColor
// work without one.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
