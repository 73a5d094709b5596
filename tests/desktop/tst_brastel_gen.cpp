// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompilerTestSupport.h"
#include "FileSizeLimit.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Outcome of one brastel-gen run as RunGen collects it. The defaults stand for a run that did not
// start, timed out or crashed; in that case both output fields stay empty too.
struct Run {
    // No test expects -1, so a failed start or a crash shows up in the first exit-code comparison
    // instead of passing for a status of the program.
    int exitCode = -1;
    // Kept as raw bytes, because a plugin may come out in windows-1251 or koi8-r, and decoding it
    // as UTF-8 would destroy what the tests compare. Callers that expect UTF-8 decode it
    // themselves.
    QByteArray out;
    QString err;
};

// The test's own environment, in the C locale: brastel-gen answers in English there.
QProcessEnvironment Environment(const QByteArray& codePage = {})
{
    // Starting from the system environment keeps such things as the library and program paths. The
    // language variables go because LC_ALL and LC_MESSAGES outrank LANG: with LC_ALL=ru_RU.UTF-8
    // left over from the caller's shell, LANG=C below would have no effect and the English texts
    // would not match.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("BRASTEL_CODEPAGE"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    // An empty argument leaves the variable unset rather than set to an empty text, so the default
    // code page is tested with the variable truly absent.
    if (!codePage.isEmpty())
        environment.insert(QStringLiteral("BRASTEL_CODEPAGE"), QString::fromLatin1(codePage));
    return environment;
}

// The same in a Russian locale, where brastel-gen answers in Russian.
QProcessEnvironment RussianEnvironment()
{
    // Changing LANG is enough, since Environment() has already removed the two variables that
    // would override it.
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    return environment;
}

// Runs the built program to its end and gathers the exit status and both output streams. The call
// blocks, so each test sees a finished child and can look at the files it left. An early return
// hands back a Run that is still at its defaults, with exit code -1.
Run RunGen(const QStringList& arguments, const QByteArray& input = {}, const QString& workingFolder = {},
           const QProcessEnvironment& environment = Environment(),
           const std::function<void()>& childSetUp = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // The modifier runs in the child after the fork and before the program is loaded. A limit set
    // there binds brastel-gen alone and leaves the test process as it was.
    if (childSetUp)
        process.setChildProcessModifier(childSetUp);
    // Relative names in the arguments, such as missing.json or m.zip, resolve against this folder.
    // When it is empty the child inherits the test's own working directory.
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(BRASTEL_GEN_PATH), arguments);
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    process.write(input);
    // Closing the channel gives the child an end of file once the pending bytes are written. A
    // child that reads its settings from standard input up to the end would otherwise wait until
    // the 30-second limit.
    process.closeWriteChannel();
    // waitForFinished also returns true for a crashed child, so the exit status has to be looked
    // at separately. After a timeout the QProcess destructor kills the child on the way out.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The marker text differs from an empty file, so a comparison with expected contents tells a file
// that is missing from one that was written empty.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot open>";
    return file.readAll();
}

// Turns a UTF-8 literal of this source into the bytes that a plugin holds under windows-1251, the
// code page used when none is given.
QByteArray Cp1251(const char* utf8)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(QString::fromUtf8(utf8));
}

// Text that does not parse, or whose root is no object, yields an empty object; the parse error
// itself is not reported here.
QJsonObject ParseObject(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Sets the value at a path such as {"rows", "1", "enabled"} in a JSON tree.
QJsonValue WithValueAt(QJsonValue tree, QStringList path, const QJsonValue& value)
{
    // An empty path ends the recursion: the value itself takes the place of the node reached.
    // Because path is passed by value, takeFirst below shortens only this level's copy.
    if (path.isEmpty())
        return value;
    const QString step = path.takeFirst();
    // The node decides how a step is read, as an index in an array or as a key in an object. For
    // {"rows", "1", "enabled"}, "rows" is a key of the root, "1" the second element and "enabled"
    // a key of that row. An index must already exist in the array, which holds when the tree is
    // the full set of defaults.
    if (tree.isArray()) {
        QJsonArray array = tree.toArray();
        const int index = step.toInt();
        // Qt's JSON containers are values, not references into the tree. Changing the nested part
        // alone would be lost, so each level stores the changed child back and returns its own
        // copy.
        array[index] = WithValueAt(array.at(index), path, value);
        return array;
    }
    QJsonObject object = tree.toObject();
    // An absent key reads as an undefined value, whose toObject is empty, so missing objects along
    // the path come into being as the recursion goes down.
    object[step] = WithValueAt(object.value(step), path, value);
    return object;
}

} // namespace

// Tests brastel-gen from outside: each test starts the real program and judges its exit status,
// its two output streams and the files left in a temporary folder. The statuses expected here are
// 0 for success, warnings included, 1 for a file that cannot be written, 2 for bad arguments or
// settings, 3 for an error found by --check, 4 for a plugin that does not compile and 5 for a
// compiler that is not found.
class TestBrastelGen : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the functions by name: X_data fills a table, then X runs once for each of its
    // rows. Renaming one without the other cuts the test off from its rows. QFETCH must name a
    // column and its type just as addColumn declared them.
    void badInputIsRejectedWithoutOutput_data();
    void badInputIsRejectedWithoutOutput();
    void failedWriteExitsWithOne();
    void fullDiskKeepsTheOldPluginAndExitsWithOne_data();
    void fullDiskKeepsTheOldPluginAndExitsWithOne();
    void outputIntoADeviceOrPipeGoesStraightIn_data();
    void outputIntoADeviceOrPipeGoesStraightIn();
    void printedDefaultsGiveTheSamePluginAsAnEmptyObject_data();
    void printedDefaultsGiveTheSamePluginAsAnEmptyObject();
    void leftOutKeysKeepTheirDefaultsAtEveryLevel_data();
    void leftOutKeysKeepTheirDefaultsAtEveryLevel();
    void settingsFromFileDashOrStandardInputAgree();
    void outputGoesExactlyToTheGivenPath_data();
    void outputGoesExactlyToTheGivenPath();
    void codePageFromOptionAndEnvironment();
    void replacedCharactersAreReported();
    void menuRowOneIsAlwaysEnabled();
    void workedExamplesMatchByteForByte_data();
    void workedExamplesMatchByteForByte();
    void helpAndVersionAnswerAlone_data();
    void helpAndVersionAnswerAlone();
    void checkPrintsOneLinePerFinding_data();
    void checkPrintsOneLinePerFinding();
    void checkSpeaksTheLocalesLanguage_data();
    void checkSpeaksTheLocalesLanguage();
    void fileFailureSpeaksTheLocalesLanguage_data();
    void fileFailureSpeaksTheLocalesLanguage();
    void checkRejectsBadInputWithTwo_data();
    void checkRejectsBadInputWithTwo();
    void previewPrintsThePages_data();
    void previewPrintsThePages();
    void previewNamesKeysThatTheCutHides_data();
    void previewNamesKeysThatTheCutHides();
    void previewRejectsWhatItCannotShow_data();
    void previewRejectsWhatItCannotShow();
    void previewOnATerminalIsInColour();
    void serverVersionChoosesTheDeathRunPlugin_data();
    void serverVersionChoosesTheDeathRunPlugin();
    void compileWritesThePluginAndNamesItsModules_data();
    void compileWritesThePluginAndNamesItsModules();
    void compileFailuresSayWhyAndReplaceNothing_data();
    void compileFailuresSayWhyAndReplaceNothing();
    void packageHoldsThePluginItWrites_data();
    void packageHoldsThePluginItWrites();
    void compiledPackageHoldsThePlugin();
};

// Each row gives arguments, standard input and a few fragments of the expected message. The
// fragments are looked up one by one, so the wording between them may change while the named key,
// value or range must stay.
void TestBrastelGen::badInputIsRejectedWithoutOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("messageWords");

    const auto row = [](const char* name, const QStringList& arguments, const QByteArray& input,
                        const QStringList& words) { QTest::newRow(name) << arguments << input << words; };
    const QStringList menu{QStringLiteral("menu")};
    const QStringList vip{QStringLiteral("vip")};
    const QStringList deathrun{QStringLiteral("deathrun")};
    const QStringList jailbreak{QStringLiteral("jailbreak")};
    // Ten empty rows, one more than the limit of nine. Empty objects are valid rows, so the count
    // is the only thing to complain about.
    const QByteArray tenRows = "{\"rows\": [{},{},{},{},{},{},{},{},{},{}]}";

    row("malformed JSON: line and column", menu, "{\n  \"pluginName\": \"MyMenu\"\n}\n  x",
        {"malformed JSON", "line 4, column 3"});
    // The closing brace is character 22 and a space follows it, so x is character 24. The four
    // Cyrillic letters take eight bytes in UTF-8; a count in bytes would report column 28.
    row("malformed JSON: column in characters", menu, "{\"pluginName\": \"Меню\"} x",
        {"malformed JSON", "line 1, column 24"});
    row("empty input", menu, "", {"malformed JSON", "empty"});
    row("unknown key", menu, "{\"colour\": \"\\\\r\"}", {"unknown key", "colour"});
    // Paths in messages count rows from zero: the bad key is in the fourth row, so the message
    // says rows[3].
    row("unknown key in a row", menu, "{\"rows\": [{}, {}, {}, {\"colour\": \"\\\\r\"}]}",
        {"unknown key", "rows[3].colour"});
    row("unknown key in a team", deathrun, "{\"counterTerrorists\": {\"hp\": \"1\"}}",
        {"unknown key", "counterTerrorists.hp"});
    // dhudText is a key of the deathrun settings, as the check's findings on it show. Each kind
    // has its own set of keys, and one borrowed from another kind counts as unknown.
    row("key of another kind", jailbreak, "{\"dhudText\": \"x\"}", {"unknown key", "dhudText"});
    row("string for a flag", menu, "{\"autoBind\": \"yes\"}", {"autoBind", "boolean", "string"});
    row("number for a text", jailbreak, "{\"terrorists\": {\"health\": 100}}",
        {"terrorists.health", "expected a string", "number"});
    row("null for a text", menu, "{\"pluginName\": null}", {"pluginName", "expected a string", "null"});
    // Values are not converted between JSON types: a number in quotes is refused for an index, and
    // a fraction is refused rather than rounded.
    row("string for an index", vip, "{\"rows\": [{\"ability\": \"2\"}]}", {"rows[0].ability", "integer"});
    row("fraction for an index", vip, "{\"rows\": [{\"weaponIndex\": 1.5}]}",
        {"rows[0].weaponIndex", "integer"});
    row("rows not an array", vip, "{\"rows\": {}}", {"rows", "array"});
    row("row not an object", menu, "{\"rows\": [1]}", {"rows[0]", "object"});
    row("team not an object", deathrun, "{\"terrorists\": true}", {"terrorists", "object"});
    row("settings not an object", menu, "[]", {"object", "array"});
    // The out-of-range rows step just past the limits: 10 and -2 for -1..9, then 25 and -2 for
    // -1..24. The value -1 itself belongs to both ranges.
    row("ability above 9", vip, "{\"rows\": [{\"ability\": 10}]}", {"rows[0].ability", "10", "-1..9"});
    row("ability below -1", vip, "{\"rows\": [{}, {\"ability\": -2}]}", {"rows[1].ability", "-2", "-1..9"});
    row("weaponIndex above 24", vip, "{\"rows\": [{}, {}, {\"weaponIndex\": 25}]}",
        {"rows[2].weaponIndex", "25", "-1..24"});
    row("weaponIndex below -1", vip, "{\"rows\": [{\"weaponIndex\": -2}]}",
        {"rows[0].weaponIndex", "-1..24"});
    row("ten menu rows", menu, tenRows, {"rows", "at most 9"});
    row("ten VIP rows", vip, tenRows, {"rows", "at most 9"});
    row("unknown kind", {QStringLiteral("zombie")}, "{}", {"unknown kind", "zombie"});
    row("no kind", {}, "{}", {"KIND"});
    row("unknown option", {QStringLiteral("menu"), QStringLiteral("--colour")}, "{}", {"colour"});
    row("unknown code page",
        {QStringLiteral("menu"), QStringLiteral("--codepage"), QStringLiteral("no-such-page")}, "{}",
        {"code page", "no-such-page"});
    // A settings file that cannot be opened counts as bad input with status 2, while an output
    // file that cannot be created gives status 1.
    row("settings file missing", {QStringLiteral("menu"), QStringLiteral("missing.json")}, "",
        {"Cannot open file", "missing.json"});
    row("unknown server version",
        {QStringLiteral("deathrun"), QStringLiteral("--amxmodx"), QStringLiteral("1.7")}, "{}",
        {"unknown AMX Mod X version \"1.7\"", "1.8.2, 1.9, 1.10"});
    // The version may also come from the settings. It is held to the same list as the option, and
    // the message then names the key amxmodx.
    row("unknown server version in the settings", deathrun, "{\"amxmodx\": \"1.11\"}",
        {"unknown AMX Mod X version", "amxmodx", "1.11"});
    row("compile and check", {QStringLiteral("menu"), QStringLiteral("--compile"), QStringLiteral("--check")},
        "{}", {"--compile takes no --check"});
    row("a compiler without compiling",
        {QStringLiteral("menu"), QStringLiteral("--compiler"), QStringLiteral("x")}, "{}",
        {"--compiler goes with --compile"});
    // The dash means settings from standard input. Naming that source is already enough to clash
    // with --print-defaults, which takes no settings.
    row("defaults with settings",
        {QStringLiteral("menu"), QStringLiteral("-"), QStringLiteral("--print-defaults")}, "{}",
        {"--print-defaults"});
    // No -o appears in this row because the test function adds one to each row; that addition
    // makes the clash with --package.
    row("package beside a plugin",
        {QStringLiteral("menu"), QStringLiteral("--package"), QStringLiteral("m.zip")}, "{}",
        {"--package", "-o"});
    row("package with the check",
        {QStringLiteral("vip"), QStringLiteral("--check"), QStringLiteral("--package"),
         QStringLiteral("m.zip")},
        "{}", {"--package", "--check"});
}

void TestBrastelGen::badInputIsRejectedWithoutOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, messageWords);

    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("plugin.sma"));
    // Adding -o to the row's arguments shows that a refusal comes before the output file is
    // created. The temporary folder as working directory makes sure that missing.json does not
    // exist there.
    const Run run = RunGen(arguments + QStringList{QStringLiteral("-o"), output}, input, folder.path());

    QCOMPARE(run.exitCode, 2);
    // Every fragment has to occur in the message; on failure the whole error text is shown along
    // with the missing fragment.
    for (const QString& word : messageWords)
        QVERIFY2(run.err.contains(word), qPrintable(QStringLiteral("\"%1\" not in: %2").arg(word, run.err)));
    QVERIFY(run.out.isEmpty());
    QVERIFY(!QFile::exists(output));
}

// The settings are valid and only the folder of the output path is absent, so the failure belongs
// to writing and gives 1 rather than 2.
void TestBrastelGen::failedWriteExitsWithOne()
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("missing/plugin.sma"));
    const Run run = RunGen({QStringLiteral("menu"), QStringLiteral("-o"), output}, "{}");

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(
                 QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(output))),
             qPrintable(run.err));
    // The listing would also show a folder named "missing": brastel-gen must not create the parent
    // of an output path on its own.
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestBrastelGen::fullDiskKeepsTheOldPluginAndExitsWithOne_data()
{
    // The largest size in bytes that a file written by the child may reach.
    QTest::addColumn<int>("limit");

    // The plugin fits a write buffer: the failure shows only when the buffer is flushed.
    QTest::newRow("nothing fits") << 0;
    // Some bytes go in before the write fails. Were the target written in place, this row would
    // leave it holding the first 100 bytes of the new plugin instead of the old text.
    QTest::newRow("a part fits") << 100;
}

// Puts an old plugin at the output path and runs the generator under a file size limit. The old
// bytes have to survive, so the new plugin may take their place only after it has been written
// completely.
void TestBrastelGen::fullDiskKeepsTheOldPluginAndExitsWithOne()
{
    QFETCH(int, limit);

    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("old.sma"));
    const QByteArray old = "old plugin\r\n";
    {
        // The block ends the file's life here, which flushes and closes it. The old contents are
        // therefore on disk before the child starts.
        QFile file(output);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    // The limit travels in RunGen's childSetUp, so it is in force only in the child, and the
    // test's own files are not cut short.
    const Run run = RunGen({QStringLiteral("menu"), QStringLiteral("-o"), output}, "{}", {}, Environment(),
                           [limit] { FileSizeLimit::ApplyInChild(rlim_t(limit)); });

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(
                 QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(output))),
             qPrintable(run.err));
    QCOMPARE(ReadAll(output), old);
    // Hidden entries are listed too, so that a temporary file with a leading dot, left behind by
    // the failed write, would be noticed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{QStringLiteral("old.sma")});
}

void TestBrastelGen::outputIntoADeviceOrPipeGoesStraightIn_data()
{
    QTest::addColumn<QString>("target");

    // The targets are of two sorts: the paths under /dev are used as they stand, while "fifo" is a
    // mere marker that the test replaces with a pipe made in its temporary folder.
    QTest::newRow("/dev/null") << QStringLiteral("/dev/null");
    // In the child, /dev/stdout is the pipe to the test's QProcess, so the plugin arrives in
    // run.out as it does without -o.
    QTest::newRow("/dev/stdout, a pipe") << QStringLiteral("/dev/stdout");
    QTest::newRow("a named pipe") << QStringLiteral("fifo");
}

// Replacing a target by renaming a finished file over it suits a regular file but would turn a
// device or a pipe into one. The test compares the target's type and device number before and
// after the run, and the bytes that came through with those of a run without -o.
void TestBrastelGen::outputIntoADeviceOrPipeGoesStraightIn()
{
    QFETCH(QString, target);

    const QByteArray settings = "{\"menuTitle\": \"Меню\"}";
    const QByteArray plugin = RunGen({QStringLiteral("menu")}, settings).out;
    QVERIFY(!plugin.isEmpty());

    QTemporaryDir folder;
    QProcess reader; // reads the named pipe, as a server's loader would
    if (target == QLatin1String("fifo")) {
        target = folder.filePath(QStringLiteral("fifo"));
        // Mode 0600 lets the owner read and write, which covers both cat and brastel-gen, as they
        // run under the same user.
        QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        // The reader has to be started first: opening a named pipe for writing blocks until some
        // process opens it for reading, and RunGen would wait in vain.
        reader.start(QStringLiteral("cat"), {target});
        QVERIFY(reader.waitForStarted(10000));
    }
    struct stat before{};
    QCOMPARE(stat(QFile::encodeName(target).constData(), &before), 0);

    const Run run = RunGen({QStringLiteral("menu"), QStringLiteral("-o"), target}, settings);

    QCOMPARE(run.exitCode, 0);
    struct stat after{};
    QCOMPARE(stat(QFile::encodeName(target).constData(), &after), 0);
    // The mask S_IFMT leaves only the type bits, so a change of permissions does not matter here.
    // The device number in the next check tells one character device from another.
    QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    QCOMPARE(after.st_rdev, before.st_rdev);
    if (target == QLatin1String("/dev/stdout"))
        QCOMPARE(run.out, plugin);
    else
        QVERIFY(run.out.isEmpty());
    // The reader was started only for the named pipe; in the other two rows it is still NotRunning
    // and there is nothing to collect.
    if (reader.state() != QProcess::NotRunning) {
        // cat ends when the last writer closes the pipe, so its exit proves that brastel-gen
        // closed the target. A reader that hangs is killed before the check fails, so that no
        // process stays behind.
        const bool finished = reader.waitForFinished(10000);
        if (!finished)
            reader.kill();
        QVERIFY2(finished, "the pipe's reader got no end of file");
        QCOMPARE(reader.readAllStandardOutput(), plugin);
    }
    // QDir::System is needed because a FIFO is not listed as an ordinary file. The pipe itself is
    // the one entry allowed, and with a target under /dev the folder must be empty.
    QCOMPARE(
        QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
        target.startsWith(folder.path()) ? QStringList{QStringLiteral("fifo")} : QStringList());
}

// Each row picks one default with Cyrillic text and the path to it in the printed JSON, which
// shows that the defaults come out as readable UTF-8 and not merely as valid JSON.
void TestBrastelGen::printedDefaultsGiveTheSamePluginAsAnEmptyObject_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("cyrillicDefaultPath");
    QTest::addColumn<QString>("cyrillicDefault");

    QTest::newRow("menu") << "menu" << QStringList{"bindKey"} << QStringLiteral("Клавиша для бинда");
    // The step "8" is a zero-based index: it reaches the ninth row, whose default text is "Пункт
    // 9".
    QTest::newRow("vip") << "vip" << QStringList{"rows", "8", "itemText"} << QStringLiteral("Пункт 9");
    QTest::newRow("deathrun") << "deathrun" << QStringList{"terrorists", "weaponCode"}
                              << QStringLiteral("Код оружия");
    QTest::newRow("jailbreak") << "jailbreak" << QStringList{"counterTerrorists", "weaponName"}
                               << QStringLiteral("Выберите");
}

// Checks a round trip: what --print-defaults prints must be accepted as settings and give the same
// plugin as "{}". If a printed default differed from the value used for an absent key, the two
// outputs would part.
void TestBrastelGen::printedDefaultsGiveTheSamePluginAsAnEmptyObject()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, cyrillicDefaultPath);
    QFETCH(QString, cyrillicDefault);

    const Run defaults = RunGen({kind, QStringLiteral("--print-defaults")});
    QCOMPARE(defaults.exitCode, 0);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(defaults.out, &error);
    // Compares against the text of an error object that holds no error, so a failure shows the
    // parser's own message instead of a bare false.
    QCOMPARE(error.errorString(), QJsonParseError().errorString());
    QVERIFY(document.isObject());
    QJsonValue value = document.object();
    // Walks down the tree one step at a time, reading the step as an index in an array and as a
    // key elsewhere, the same rule as in WithValueAt.
    for (const QString& step : cyrillicDefaultPath)
        value = value.isArray() ? value.toArray().at(step.toInt()) : value.toObject().value(step);
    QCOMPARE(value.toString(), cyrillicDefault);

    const Run fromDefaults = RunGen({kind}, defaults.out);
    const Run fromEmpty = RunGen({kind}, "{}");
    QCOMPARE(fromDefaults.exitCode, 0);
    QCOMPARE(fromEmpty.exitCode, 0);
    // Without this check two empty outputs would count as equal plugins.
    QVERIFY(!fromEmpty.out.isEmpty());
    QCOMPARE(fromDefaults.out, fromEmpty.out);
}

// The same change is given twice: in partial as settings with just that key, and as a path and
// value to be put into the full defaults. The path has to point at the key that partial sets.
void TestBrastelGen::leftOutKeysKeepTheirDefaultsAtEveryLevel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("partial");
    QTest::addColumn<QStringList>("changedPath");
    QTest::addColumn<QJsonValue>("changedValue");

    // The empty first object holds the place of row 1, so the change lands in the second row,
    // index 1 in the path.
    QTest::newRow("menu row 2") << "menu" << QByteArray("{\"rows\": [{}, {\"enabled\": true}]}")
                                << QStringList{"rows", "1", "enabled"} << QJsonValue(true);
    QTest::newRow("vip row 1") << "vip" << QByteArray("{\"rows\": [{\"enabled\": true}]}")
                               << QStringList{"rows", "0", "enabled"} << QJsonValue(true);
    QTest::newRow("deathrun team") << "deathrun" << QByteArray("{\"terrorists\": {\"giveItems\": true}}")
                                   << QStringList{"terrorists", "giveItems"} << QJsonValue(true);
    QTest::newRow("jailbreak team") << "jailbreak"
                                    << QByteArray("{\"counterTerrorists\": {\"giveWeapon\": true}}")
                                    << QStringList{"counterTerrorists", "giveWeapon"} << QJsonValue(true);
}

// Compares three plugins. Partial settings must equal the full defaults with one value changed,
// which shows that the siblings of a given key keep their defaults inside rows and teams as well
// as at the top.
void TestBrastelGen::leftOutKeysKeepTheirDefaultsAtEveryLevel()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, partial);
    QFETCH(QStringList, changedPath);
    QFETCH(QJsonValue, changedValue);

    const QJsonObject defaults = ParseObject(RunGen({kind, QStringLiteral("--print-defaults")}).out);
    const QJsonValue full = WithValueAt(defaults, changedPath, changedValue);
    const Run fromFull = RunGen({kind}, QJsonDocument(full.toObject()).toJson());
    const Run fromPartial = RunGen({kind}, partial);
    const Run fromEmpty = RunGen({kind}, "{}");

    QCOMPARE(fromPartial.exitCode, 0);
    QCOMPARE(fromPartial.out, fromFull.out);
    // The change must also be visible in the plugin. Otherwise the equality above would hold even
    // if the changed key were ignored.
    QVERIFY(fromPartial.out != fromEmpty.out);
}

// The settings may come from a path, from "-" or, with neither given, from standard input. The
// first run is checked for its contents, and the other two only have to match it.
void TestBrastelGen::settingsFromFileDashOrStandardInputAgree()
{
    QTemporaryDir folder;
    const QByteArray settings = "{\"pluginName\": \"Сервер\", \"command\": \"say /go\"}";
    const QString settingsPath = folder.filePath(QStringLiteral("settings.json"));
    QFile file(settingsPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();

    const Run fromFile = RunGen({QStringLiteral("deathrun"), settingsPath});
    const Run fromDash = RunGen({QStringLiteral("deathrun"), QStringLiteral("-")}, settings);
    const Run fromStandardInput = RunGen({QStringLiteral("deathrun")}, settings);

    QCOMPARE(fromFile.exitCode, 0);
    // Finding the name in windows-1251 bytes shows both that the settings were used and that this
    // code page applies when none is named.
    QVERIFY(fromFile.out.contains(Cp1251("Сервер")));
    QVERIFY(fromFile.out.contains("say /go"));
    QCOMPARE(fromDash.out, fromFile.out);
    QCOMPARE(fromStandardInput.out, fromFile.out);
}

void TestBrastelGen::outputGoesExactlyToTheGivenPath_data()
{
    QTest::addColumn<QString>("outputName");
    QTest::newRow("no suffix added") << "plugin";
    QTest::newRow("suffix not doubled") << "plugin.sma";
    QTest::newRow("other suffix kept") << "plugin.txt";
}

// The name is relative, so it resolves in the child's working folder. The listing there must show
// exactly that name, which rules out an added or doubled suffix as well as a second file.
void TestBrastelGen::outputGoesExactlyToTheGivenPath()
{
    QFETCH(QString, outputName);

    QTemporaryDir folder;
    const QByteArray settings = "{\"menuTitle\": \"Меню\"}";
    const Run toFile = RunGen({QStringLiteral("menu"), QStringLiteral("-o"), outputName}, settings,
                              folder.path());
    const Run toStandardOutput = RunGen({QStringLiteral("menu")}, settings);

    QCOMPARE(toFile.exitCode, 0);
    QVERIFY(toFile.out.isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{outputName});
    QCOMPARE(ReadAll(folder.filePath(outputName)), toStandardOutput.out);
}

// Takes the UTF-8 plugin as reference, decodes it and encodes the text again with Qt to get the
// bytes expected in the other code pages. This leaves the code page as the only difference between
// the runs.
void TestBrastelGen::codePageFromOptionAndEnvironment()
{
    const QByteArray settings = "{\"menuTitle\": \"Меню сервера\", \"hudMessage\": true}";
    const Run utf8 = RunGen({QStringLiteral("menu"), QStringLiteral("--codepage"), QStringLiteral("utf-8")},
                            settings);
    QCOMPARE(utf8.exitCode, 0);
    // A byte order mark at the start of the UTF-8 output is not wanted; the three bytes are its
    // UTF-8 form.
    QVERIFY(!utf8.out.startsWith("\xEF\xBB\xBF"));
    const QString text = QStringDecoder(QStringDecoder::Utf8).decode(utf8.out);
    QVERIFY(text.contains(QStringLiteral("Меню сервера")));
    QStringEncoder koi8("koi8-r");
    const QByteArray expectedKoi8 = koi8.encode(text);
    QStringEncoder cp1251("windows-1251");
    const QByteArray expected1251 = cp1251.encode(text);

    const Run option = RunGen({QStringLiteral("menu"), QStringLiteral("--codepage"),
                               QStringLiteral("koi8-r")},
                              settings);
    const Run environment = RunGen({QStringLiteral("menu")}, settings, {}, Environment("koi8-r"));
    // Both sources are given and disagree: the option has to win over BRASTEL_CODEPAGE.
    const Run optionOverEnvironment = RunGen({QStringLiteral("menu"), QStringLiteral("--codepage"),
                                              QStringLiteral("windows-1251")},
                                             settings, {}, Environment("koi8-r"));
    const Run byDefault = RunGen({QStringLiteral("menu")}, settings);
    // A bad name from the environment is an error with status 2, as it is for the option; the
    // program does not fall back to the default page.
    const Run badEnvironment = RunGen({QStringLiteral("menu")}, settings, {}, Environment("no-such-page"));

    QCOMPARE(option.out, expectedKoi8);
    QCOMPARE(environment.out, expectedKoi8);
    QCOMPARE(optionOverEnvironment.out, expected1251);
    QCOMPARE(byDefault.out, expected1251);
    QCOMPARE(badEnvironment.exitCode, 2);
    QVERIFY2(badEnvironment.err.contains(QStringLiteral("\"no-such-page\"")), qPrintable(badEnvironment.err));
}

// Characters outside the code page do not stop the run: the plugin is written, the status stays 0
// and standard error gives the count and the page. The emoji and the Chinese character make two,
// though the emoji takes two UTF-16 units, and each becomes one question mark.
void TestBrastelGen::replacedCharactersAreReported()
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("plugin.sma"));
    const Run run = RunGen({QStringLiteral("menu"), QStringLiteral("-o"), output},
                           "{\"menuTitle\": \"😀 и 中\"}");

    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(QStringLiteral("2 character")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("windows-1251")), qPrintable(run.err));
    // The byte E8 is the Cyrillic "и" in windows-1251; it stays intact between the two
    // replacements.
    QVERIFY(ReadAll(output).contains("? \xE8 ?"));
}

// For the menu kind, "enabled": false on the first row has no effect. The item's text is still in
// the plugin, and both settings give the same bytes.
void TestBrastelGen::menuRowOneIsAlwaysEnabled()
{
    const Run disabled = RunGen({QStringLiteral("menu")},
                                "{\"rows\": [{\"enabled\": false, \"itemText\": \"Первый\"}]}");
    const Run enabled = RunGen({QStringLiteral("menu")},
                               "{\"rows\": [{\"enabled\": true, \"itemText\": \"Первый\"}]}");

    QCOMPARE(disabled.exitCode, 0);
    QVERIFY(disabled.out.contains(Cp1251("Первый")));
    QCOMPARE(disabled.out, enabled.out);
}

void TestBrastelGen::workedExamplesMatchByteForByte_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("settingsPath");
    QTest::addColumn<QString>("expectedPath");

    const QDir fixtures(QStringLiteral(BRASTEL_FIXTURES_DIR));
    int found = 0;
    // A kind gets a row when its settings file is there. An .sma missing beside it is not skipped
    // but fails in the test function, which checks for it first.
    for (const QString& kind : QStringList{"menu", "vip", "deathrun", "jailbreak"}) {
        const QString settingsPath = fixtures.filePath(kind + QStringLiteral("_example.json"));
        if (QFile::exists(settingsPath)) {
            QTest::newRow(qPrintable(kind))
                << kind << settingsPath << fixtures.filePath(kind + QStringLiteral("_example.sma"));
            ++found;
        }
    }
    if (found == 0)
        QSKIP("no worked-example fixtures");
}

void TestBrastelGen::workedExamplesMatchByteForByte()
{
    QFETCH(QString, kind);
    QFETCH(QString, settingsPath);
    QFETCH(QString, expectedPath);

    QVERIFY2(QFile::exists(expectedPath), qPrintable(expectedPath));
    const Run run = RunGen({kind, settingsPath});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QByteArray expected = ReadAll(expectedPath);
    const QList<QByteArray> actualLines = run.out.split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    // Runs to the longer of the two line counts. value() returns an empty array past the end, so a
    // shorter output is reported as differing lines and not read out of range.
    for (qsizetype line = 0; line < std::max(actualLines.size(), expectedLines.size()); ++line) {
        // Lines are shown in hex because a stray carriage return or a byte of another code page
        // would not be visible in plain text.
        QVERIFY2(actualLines.value(line) == expectedLines.value(line),
                 qPrintable(QStringLiteral("line %1 differs:\n  got      %2\n  expected %3")
                                .arg(line + 1)
                                .arg(QString::fromLatin1(actualLines.value(line).toHex(' ')),
                                     QString::fromLatin1(expectedLines.value(line).toHex(' ')))));
    }
    // Still needed after the loop: if one side lacks the last line feed, its list is shorter by
    // one empty line, and value() gives an empty line there too. Only the comparison of the whole
    // bytes tells the two apart.
    QCOMPARE(run.out, expected);
}

void TestBrastelGen::helpAndVersionAnswerAlone_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("outputStart");

    // The version text ends with a line feed and is the complete output, while the usage text is
    // only the beginning of the help. The test function tells the two cases apart by that line
    // feed.
    const QByteArray version = "brastel-gen " BRASTEL_VERSION "\n";
    const QByteArray usage = "Usage: brastel-gen KIND";
    QTest::newRow("--version") << QStringList{"--version"} << version;
    QTest::newRow("--version after a kind") << QStringList{"menu", "--version"} << version;
    // The settings path does not exist, so answering with the version shows that the file is not
    // even opened.
    QTest::newRow("--version with a missing settings file")
        << QStringList{"vip", "/nonexistent.json", "--version"} << version;
    QTest::newRow("--help") << QStringList{"--help"} << usage;
    QTest::newRow("-h after a kind") << QStringList{"deathrun", "-h"} << usage;
}

// Neither reads settings nor waits for standard input, and nothing else is written.
void TestBrastelGen::helpAndVersionAnswerAlone()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, outputStart);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The input is malformed on purpose: if brastel-gen read it, the run would end with status 2
    // and a message.
    const Run run = RunGen(arguments, "{not json", folder.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QVERIFY2(run.out.startsWith(outputStart), run.out.constData());
    if (outputStart.endsWith('\n'))
        QCOMPARE(run.out, outputStart);
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// lineStarts holds the beginning of each expected line, in the order printed. The number of lines
// must match as well, so an extra finding fails a row just as a missing one does.
void TestBrastelGen::checkPrintsOneLinePerFinding_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lineStarts");

    const QString menu = QStringLiteral("menu");
    const QString check = QStringLiteral("--check");
    const QString codePage = QStringLiteral("--codepage");
    // The JSON escapes yield an item text with bare quotation marks. That is one error between two
    // warnings, and a single error is enough for status 3.
    QTest::newRow("an error: exit 3")
        << QStringList{menu, check}
        << QByteArray(R"({"rows": [{"itemText": "Скажи \"привет\"", "itemCommand": "say hi"}]})") << 3
        << QStringList{"warning empty-command command: «Команда вызова меню»: ",
                       "error unescaped-quote rows[0].itemText: «Пункт 1»: кавычка \"",
                       "warning cp1251-cyrillic rows[0].itemText: «Пункт 1»: "};
    QTest::newRow("warnings only: exit 0")
        << QStringList{menu, QStringLiteral("-"), check} << QByteArray(R"({"rows": [{"color": "\\q"}]})") << 0
        << QStringList{"warning empty-command command: ",
                       "warning odd-color rows[0].color: «Цвет» пункта 1: «\\q»",
                       "warning empty-item-command rows[0].itemCommand: «Функция 1 пункта»: поле пустое"};
    QTest::newRow("nothing found: no output")
        << QStringList{menu, check}
        << QByteArray(R"({"command": "say /menu", "rows": [{"itemCommand": "say hi"}]})") << 0
        << QStringList();
    // Running under UTF-8 keeps the cp1251-cyrillic warnings out of this row. "100 HP" is no
    // number and an error; "100.0" is only warned about.
    QTest::newRow("number forms")
        << QStringList{QStringLiteral("deathrun"), check, codePage, QStringLiteral("utf-8")}
        << QByteArray(R"({"command": "say /dr", "terrorists": {"health": "100 HP"},)"
                      R"( "counterTerrorists": {"health": "100.0"}})")
        << 3
        << QStringList{"error bad-number terrorists.health: «Здоровье равно» в «Что сделать с Т?»: «100 HP»",
                       "warning fractional-number counterTerrorists.health: "};
    QTest::newRow("default code page is windows-1251")
        << QStringList{QStringLiteral("deathrun"), check} << QByteArray(R"({"command": "say /dr"})") << 0
        << QStringList{"warning cp1251-cyrillic dhudText: Текст dhud: русский текст"};
    // The hint "Выберите" has eight letters and windows-1252 holds none of them, hence the count
    // of 8 in the message.
    QTest::newRow("code page of Qt's converter")
        << QStringList{QStringLiteral("jailbreak"), check, codePage, QStringLiteral("windows-1252")}
        << QByteArray(R"({"command": "say /jb", "terrorists": {"giveWeapon": true}})") << 0
        << QStringList{
               "warning hint-text terrorists.weaponName: Оружие под «Выдать оружие» в «Команды Т»: "
               "в поле осталась подсказка окна «Выберите»",
               "warning unheld-characters terrorists.weaponName: Оружие под «Выдать оружие» в «Команды Т»: "
               "8 знаков нет в кодировке windows-1252"};
    // The flag is refused for its lower case: ADMIN_KICK in capitals passes in the next row.
    QTest::newRow("flag of the VIP menu")
        << QStringList{QStringLiteral("vip"), check}
        << QByteArray(R"({"command": "say /vip", "accessFlag": "admin_kick"})") << 3
        << QStringList{"error unknown-flag accessFlag: «Флаг доступа»: «admin_kick»",
                       "warning empty-message deniedMessage: «Если нет прав, вывести сообщение»: поле пустое",
                       "warning no-items rows[0].enabled: «Пункт 1 в меню»: в меню не отмечен ни один пункт"};
    QTest::newRow("flags joined by | pass")
        << QStringList{QStringLiteral("vip"), check}
        << QByteArray(
               R"({"command": "say /vip", "accessFlag": "ADMIN_KICK|ADMIN_BAN", "deniedMessage": "VIP only",)"
               R"( "rows": [{"enabled": true, "itemText": "God"}]})")
        << 0 << QStringList();
    // Only "+42" gives a line. "0x2A_" passes without a finding, so the list has one entry though
    // both teams have an unusual number.
    QTest::newRow("numbers read as the compiler reads them")
        << QStringList{QStringLiteral("deathrun"), check, codePage, QStringLiteral("utf-8")}
        << QByteArray(R"({"command": "say /dr", "terrorists": {"health": "+42"},)"
                      R"( "counterTerrorists": {"health": "0x2A_"}})")
        << 3
        << QStringList{
               "error bad-number terrorists.health: «Здоровье равно» в «Что сделать с Т?»: «+42» — не целое "
               "число для Pawn: в Pawn нет унарного плюса"};
}

// --check writes no plugin, prints one UTF-8 line per finding on standard output (severity, code,
// path, message) and exits 3 only for an error.
void TestBrastelGen::checkPrintsOneLinePerFinding()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lineStarts);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Run run = RunGen(arguments, input, folder.path(), RussianEnvironment());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, exitCode);
    const QString out = QString::fromUtf8(run.out);
    QStringList lines = out.split(QLatin1Char('\n'));
    // Splitting "a\n" gives "a" and an empty text. Empty output also splits into one empty text,
    // so taking the last piece works when nothing was found and leaves zero lines.
    QCOMPARE(lines.takeLast(), QString()); // every line ends with a line feed, the last one too
    QCOMPARE(lines.size(), lineStarts.size());
    for (qsizetype index = 0; index < lines.size(); ++index)
        QVERIFY2(lines[index].startsWith(lineStarts[index]), qPrintable(lines[index]));
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestBrastelGen::checkSpeaksTheLocalesLanguage_data()
{
    QTest::addColumn<QStringList>("locale"); // name=value pairs over the C locale
    QTest::addColumn<QString>("line");

    const QString english = QStringLiteral(
        "error unknown-flag accessFlag: \"admin_kick\": the compiler knows no "
        "name \"admin_kick\"");
    const QString russian = QStringLiteral("error unknown-flag accessFlag: «Флаг доступа»: «admin_kick» — "
                                           "«admin_kick» — такого имени компилятор здесь не знает");
    QTest::newRow("C locale") << QStringList() << english;
    QTest::newRow("LANG ru") << QStringList{QStringLiteral("LANG=ru_RU.UTF-8")} << russian;
    QTest::newRow("LC_MESSAGES over LANG")
        << QStringList{QStringLiteral("LANG=en_GB.UTF-8"), QStringLiteral("LC_MESSAGES=ru_RU.UTF-8")}
        << russian;
    // LC_ALL comes first, then LC_MESSAGES, then LANG, so the two Russian variables lose against
    // the English LC_ALL.
    QTest::newRow("LC_ALL over both")
        << QStringList{QStringLiteral("LANG=ru_RU.UTF-8"), QStringLiteral("LC_MESSAGES=ru_RU.UTF-8"),
                       QStringLiteral("LC_ALL=en_US.UTF-8")}
        << english;
    QTest::newRow("empty LC_ALL counts as unset")
        << QStringList{QStringLiteral("LC_ALL="), QStringLiteral("LANG=ru_UA.UTF-8")} << russian;
}

// The check's findings read in Russian in a Russian locale and in English otherwise.
void TestBrastelGen::checkSpeaksTheLocalesLanguage()
{
    QFETCH(QStringList, locale);
    QFETCH(QString, line);

    QProcessEnvironment environment = Environment();
    // Splits at the first equals sign: section 0 is the name and the rest is the value. "LC_ALL="
    // therefore inserts the variable with an empty value, which is not the same as leaving it out.
    for (const QString& pair : locale)
        environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    // Apart from the flag the settings are complete: a command, a message and an enabled item with
    // text. That leaves one finding, so the single line can be compared directly.
    const Run run =
        RunGen({QStringLiteral("vip"), QStringLiteral("--check")},
               R"({"command": "say /vip", "accessFlag": "admin_kick", "deniedMessage": "VIP only",)"
               R"( "rows": [{"enabled": true, "itemText": "God"}]})",
               {}, environment);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 3);
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(line), qPrintable(lines[0]));
}

void TestBrastelGen::fileFailureSpeaksTheLocalesLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("start");

    QTest::newRow("C locale") << QStringLiteral("C") << QStringLiteral("Cannot create file");
    QTest::newRow("Russian locale") << QStringLiteral("ru_RU.UTF-8")
                                    << QStringLiteral("Не удаётся создать файл");
}

// The start of a file failure follows the locale too; the path after it stays as it is.
void TestBrastelGen::fileFailureSpeaksTheLocalesLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, start);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("missing/menu.sma"));
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("LANG"), lang);
    const Run run = RunGen({QStringLiteral("menu"), QStringLiteral("-o"), output}, "{}", {}, environment);
    QCOMPARE(run.exitCode, 1);
    // The program's name, the translated phrase and the quoted path are fixed here. Whatever
    // reason follows the path is left open.
    QVERIFY2(run.err.startsWith(
                 QStringLiteral("brastel-gen: %1 \"%2\". ").arg(start, QDir::toNativeSeparators(output))),
             qPrintable(run.err));
}

void TestBrastelGen::checkRejectsBadInputWithTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("messageWord");

    const QString check = QStringLiteral("--check");
    // --check writes no plugin, so a request for an output file is refused rather than ignored.
    QTest::newRow("with -o") << QStringList{"menu", check, "-o", "plugin.sma"} << QByteArray("{}")
                             << QStringLiteral("-o");
    QTest::newRow("with --print-defaults") << QStringList{"menu", check, "--print-defaults"}
                                           << QByteArray("{}") << QStringLiteral("--print-defaults");
    QTest::newRow("malformed JSON") << QStringList{"vip", check} << QByteArray("{x")
                                    << QStringLiteral("malformed JSON");
    QTest::newRow("unknown key") << QStringList{"deathrun", check} << QByteArray(R"({"hp": "1"})")
                                 << QStringLiteral("hp");
    QTest::newRow("unknown code page") << QStringList{"jailbreak", check, "--codepage", "no-such-page"}
                                       << QByteArray("{}") << QStringLiteral("no-such-page");
}

void TestBrastelGen::checkRejectsBadInputWithTwo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, messageWord);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Unlike badInputIsRejectedWithoutOutput, this adds no -o to the arguments: -o clashes with
    // --check and would hide the failure that the row is about.
    const Run run = RunGen(arguments, input, folder.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(messageWord), qPrintable(run.err));
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// The expected pages keep the menu's colour codes as text, a backslash and a letter. In the row
// with escapes, ^" becomes a quotation mark, ^^ a single caret, ^n a line break and ^x21; an
// exclamation mark.
void TestBrastelGen::previewPrintsThePages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("expected");

    const QString exit = QStringLiteral("\\r0. \\wExit\n");
    // Seven line feeds, the filler that stands between a single item and the exit line on a menu
    // without a second page.
    const QString blank(7, QLatin1Char('\n'));
    // Seven items fit a page, so the eighth opens page 2 and is numbered 1 there. Back is greyed
    // with \d on the first page and More on the last. Row 1 is not marked enabled in the settings,
    // yet it appears, as the first row of this kind does.
    QTest::newRow("menu, 8 items: two pages, a form-feed line between")
        << "menu"
        << QByteArray(
               "{\"menuTitle\": \"Меню\", \"titleColor\": \"\\\\y\", \"rows\": [{\"itemText\": \"FPS\", "
               "\"toggle\": true},"
               "{\"enabled\": true}, {\"enabled\": true}, {\"enabled\": true}, {\"enabled\": true},"
               "{\"enabled\": true}, {\"enabled\": true}, {\"enabled\": true, \"itemText\": \"Last\"}]}")
        << "UTF-8"
        << QStringLiteral("\\y\\yМеню 1/2\n\\w\n\\r1.\\w \\wFPS\\r[Выкл]\n\\r2.\\w \\w\n\\r3.\\w \\w\n"
                          "\\r4.\\w \\w\n\\r5.\\w \\w\n\\r6.\\w \\w\n\\r7.\\w \\w\n\n\\d8. Back\n\\w"
                          "\\r9. \\wMore\n") +
               exit + QStringLiteral("\f\n\\y\\yМеню 2/2\n\\w\n\\r1.\\w \\wLast\n") +
               QString(6, QLatin1Char('\n')) + QStringLiteral("\n\\r8. \\wBack\n\\d9. More\n\\w") + exit;

    // The title piece keeps 254 bytes: "\y\r" and 125 letters in UTF-8, all 200 in windows-1251.
    const QByteArray vip = "{\"menuTitle\": \"" + QString(200, QChar(0x0416)).toUtf8() +
                           "\", \"rows\": [{\"enabled\": true, \"itemText\": \"AWP\"}]}";
    // The UTF-8 row puts this directly after the letters: "\y\r" takes 4 bytes and 125 letters
    // take 250, so the 254 bytes are used up and the "\n\w\n" that closes the title is cut off as
    // well.
    const QString rest = QStringLiteral("\\r1.\\w AWP\n") + blank + exit;
    QTest::newRow("vip, long Cyrillic title, UTF-8")
        << "vip" << vip << "UTF-8" << QStringLiteral("\\y\\r") + QString(125, QChar(0x0416)) + rest;
    // One byte a letter makes 204 bytes, so all 200 letters and the line after the title fit. The
    // code page decides where the cut falls, while the output is still UTF-8.
    QTest::newRow("vip, long Cyrillic title, windows-1251")
        << "vip" << vip << "windows-1251"
        << QStringLiteral("\\y\\r") + QString(200, QChar(0x0416)) + QStringLiteral("\n\\w\n") + rest;
    // No page is printed, and the test function then expects a message on standard error instead.
    QTest::newRow("vip without items: nothing") << "vip" << QByteArray("{}") << "UTF-8" << QString();

    // The pages hold what the compiler stores: escapes read, a letter cut in two shows U+FFFD.
    QTest::newRow("menu, escapes read as the compiler reads them")
        << "menu" << QByteArray(R"({"menuTitle": "^\"Меню^\"", "rows": [{"itemText": "A^^B^nC^x21;"}]})")
        << "UTF-8" << QStringLiteral("\\y\\w\"Меню\"\n\\w\n\\r1.\\w \\wA^B\nC!\n") + blank + exit;
    // The extra space shifts the cut by one byte: 4 + 1 + 124 × 2 = 253 leaves room for just one
    // byte of the next two-byte letter, which shows as U+FFFD.
    const QByteArray oddTitle = "{\"menuTitle\": \" " + QString(200, QChar(0x0416)).toUtf8() +
                                "\", \"rows\": [{\"enabled\": true, \"itemText\": \"AWP\"}]}";
    QTest::newRow("vip, a letter cut in two by the 254-byte cut")
        << "vip" << oddTitle << "UTF-8"
        << QStringLiteral("\\y\\r ") + QString(124, QChar(0x0416)) + QChar(0xFFFD) + rest;
}

void TestBrastelGen::previewNamesKeysThatTheCutHides_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("err");
    // A title of 200 bytes and items of 80: items 5 to 7 start past byte 511.
    QTest::newRow("one page") << 7 << "brastel-gen: keys 5-7 answer in game but their items are cut off\n";
    // Page 2 holds only the eighth item, well before the cut. On page 1 the title part takes 212
    // bytes with its page number and each item 90, so item 4 starts at byte 482 and item 5 at 572,
    // past 511.
    QTest::newRow("two pages: only the first hides keys")
        << 8 << "brastel-gen: page 1: keys 5-7 answer in game but their items are cut off\n";
}

// The game still answers the keys of items that the 511-byte cut hides: one line on standard
// error says so, the pages go to standard output as ever.
void TestBrastelGen::previewNamesKeysThatTheCutHides()
{
    QFETCH(int, items);
    QFETCH(QString, err);
    QByteArray rows;
    // Each item is filled with its own letter, a for the first, b for the second and so on. The
    // comma goes before each item but the first, which keeps the JSON valid.
    for (int index = 0; index < items; ++index)
        rows += QByteArray(index ? "," : "") + R"({"enabled": true, "itemText": ")" +
                QByteArray(80, char('a' + index)) + "\"}";
    const QByteArray settings = R"({"menuTitle": ")" + QByteArray(200, 'T') + R"(", "rows": [)" + rows + "]}";
    const Run run = RunGen({QStringLiteral("menu"), QStringLiteral("--preview"), QStringLiteral("--codepage"),
                            QStringLiteral("UTF-8")},
                           settings);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, err);
    QVERIFY(run.out.startsWith("\\y\\w" + QByteArray(200, 'T')));
}

// Not a terminal: the page text exactly as built, written as UTF-8 whatever the code page.
void TestBrastelGen::previewPrintsThePages()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, settings);
    QFETCH(QString, codePage);
    QFETCH(QString, expected);
    const Run run = RunGen({kind, QStringLiteral("--preview"), QStringLiteral("--codepage"), codePage},
                           settings);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out), expected);
    // Exactly one of the two streams has text: either pages and no message, or, for a menu without
    // items, a message and no page. The status is 0 both times.
    QCOMPARE(run.err.isEmpty(), !expected.isEmpty());
}

// The settings are the same bad ones in each row. The first four rows still expect the message to
// name the trouble with the arguments, and only the last one gets as far as the unknown key.
void TestBrastelGen::previewRejectsWhatItCannotShow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("messageWord");
    QTest::newRow("deathrun") << QStringList{"deathrun", "--preview"} << "no menu";
    QTest::newRow("jailbreak") << QStringList{"jailbreak", "--preview"} << "no menu";
    QTest::newRow("with -o") << QStringList{"menu", "--preview", "-o", "x.sma"} << "-o";
    // koi8-r works for writing a plugin, but the preview must know how many bytes each character
    // takes to place its cuts, so it refuses this page.
    QTest::newRow("code page without byte counts")
        << QStringList{"menu", "--preview", "--codepage", "koi8-r"} << "koi8-r";
    QTest::newRow("bad settings") << QStringList{"vip", "--preview"} << "unknown key";
}

void TestBrastelGen::previewRejectsWhatItCannotShow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, messageWord);
    const QTemporaryDir folder;
    const Run run = RunGen(arguments, "{\"colour\": 1}", folder.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(messageWord), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// On a terminal the colour codes become ANSI colours: run under script(1), which gives the
// command a pseudo-terminal.
void TestBrastelGen::previewOnATerminalIsInColour()
{
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        QSKIP("script(1) is not installed");
    QTemporaryDir folder;
    QFile settings(folder.filePath(QStringLiteral("menu.json")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // After the C++ and the JSON escapes the item text is \dGrey\RRight, with one colour code and
    // one code that has no colour.
    settings.write("{\"menuTitle\": \"Меню\", \"rows\": [{\"itemText\": \"\\\\dGrey\\\\RRight\"}]}");
    settings.close();

    QProcess process;
    process.setProcessEnvironment(Environment());
    // script hands the command to a shell, hence the single quotes around both paths.
    const QString command =
        QStringLiteral("'%1' menu '%2' --preview").arg(QStringLiteral(BRASTEL_GEN_PATH), settings.fileName());
    // The option -e makes script return the status of the command it runs, which the check below
    // relies on; -q drops its own messages, and the typescript goes to /dev/null.
    process.start(script, {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    // A terminal turns each line feed into a carriage return and a line feed; the carriage returns
    // are taken out to compare plain lines.
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).remove(QLatin1Char('\r'));
    // In this text \y has become 93, \w 97, \r 91 and \d 90, and \R has vanished, so "Grey" and
    // "Right" stand side by side.
    QVERIFY2(out.startsWith(QStringLiteral(
                 "\x1b[93m\x1b[97mМеню\n\x1b[97m\n\x1b[91m1.\x1b[97m \x1b[97m\x1b[90mGreyRight\n")),
             qPrintable(out));
    QVERIFY(!out.contains(QLatin1Char('\\')));
    // The reset at the end keeps the last colour from running on into what the terminal shows
    // next.
    QVERIFY(out.endsWith(QStringLiteral("\x1b[0m")));
}

void TestBrastelGen::serverVersionChoosesTheDeathRunPlugin_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("settingsVersion"); // the settings' "amxmodx", or none
    QTest::addColumn<bool>("forOldServers");
    QTest::newRow("no version") << QStringList() << QByteArray() << false;
    QTest::newRow("1.9") << QStringList{"--amxmodx", "1.9"} << QByteArray() << false;
    QTest::newRow("1.10") << QStringList{"--amxmodx", "1.10"} << QByteArray() << false;
    QTest::newRow("1.8.2") << QStringList{"--amxmodx", "1.8.2"} << QByteArray() << true;
    QTest::newRow("1.8.2 in the settings") << QStringList() << QByteArray("1.8.2") << true;
    // The two sources disagree, and the plugin must follow the option, as with the code page.
    QTest::newRow("the option over the settings")
        << QStringList{"--amxmodx", "1.10"} << QByteArray("1.8.2") << false;
}

// 1.9 and on: the worked example byte for byte; 1.8.2: its director HUD sent by the plugin.
void TestBrastelGen::serverVersionChoosesTheDeathRunPlugin()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, settingsVersion);
    QFETCH(bool, forOldServers);
    QByteArray settings = ReadAll(QStringLiteral(BRASTEL_FIXTURES_DIR "/deathrun_example.json"));
    // Puts the version in as the first key by replacing the opening brace: { becomes {"amxmodx":
    // "1.8.2", and the example's own keys follow. Only the first brace is replaced, so nested
    // objects stay as they are.
    if (!settingsVersion.isEmpty())
        settings.replace(settings.indexOf('{'), 1, "{\"amxmodx\": \"" + settingsVersion + "\", ");
    const Run run = RunGen(QStringList{QStringLiteral("deathrun")} + arguments, settings);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QByteArray example = ReadAll(QStringLiteral(BRASTEL_FIXTURES_DIR "/deathrun_example.sma"));
    // Compared in both directions: for newer servers the output must equal the example, and for
    // 1.8.2 it must differ from it.
    QCOMPARE(run.out == example, !forOldServers);
    QCOMPARE(run.out.contains("show_director_hud( 0, \"Free mode!\");\r\n"), forOldServers);
}

void TestBrastelGen::compileWritesThePluginAndNamesItsModules_data()
{
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("note");
    QTest::newRow("1.10") << QStringLiteral("BRASTEL_AMXXPC_1_10") << QStringList() << QString();
    // With no --amxmodx, the server version is taken from the compiler, so the two agree and
    // standard error stays empty.
    QTest::newRow("1.8.2: the compiler's version is the first choice")
        << QStringLiteral("BRASTEL_AMXXPC_1_8_2") << QStringList() << QString();
    // A compiler newer than the server is only warned about: the plugin is still written and the
    // status is 0.
    QTest::newRow("1.10 for a server of 1.8.2")
        << QStringLiteral("BRASTEL_AMXXPC_1_10") << QStringList{"--amxmodx", "1.8.2"}
        << QStringLiteral(
               "brastel-gen: The compiler is of AMX Mod X 1.10 and the server runs 1.8.2: a plugin "
               "built by a newer compiler may call functions that the server lacks.");
}

// The .amxx goes to -o, the modules for modules.ini to standard output, one a line.
void TestBrastelGen::compileWritesThePluginAndNamesItsModules()
{
    QFETCH(QString, compiler);
    QFETCH(QStringList, arguments);
    QFETCH(QString, note);
    // Without a real compiler on this machine there is nothing to run, and the row is skipped
    // instead of failing.
    const std::optional<QString> program = brastel_test::RealCompiler(qPrintable(compiler));
    if (!program)
        QSKIP(brastel_test::RealCompilersSkipped);
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("deathrun.amxx"));
    const Run run = RunGen(QStringList{QStringLiteral("deathrun"),
                                       QStringLiteral(BRASTEL_FIXTURES_DIR "/deathrun_example.json"),
                                       QStringLiteral("--compile"), QStringLiteral("--compiler"), *program,
                                       QStringLiteral("-o"), output} +
                           arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("cstrike\nfun\nhamsandwich\n"));
    QVERIFY2(note.isEmpty() ? run.err.isEmpty() : run.err.startsWith(note), qPrintable(run.err));
    QVERIFY(ReadAll(output).startsWith("XXMA\x00\x03"));
    // Only the finished .amxx may remain in the output folder. A generated source or a hidden
    // temporary file beside it would fail the check.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("deathrun.amxx")});
}

// An empty compiler means that no --compiler is passed and brastel-gen has to search by itself.
// The entries of lines are beginnings of messages expected in this order; other lines may stand
// between them.
void TestBrastelGen::compileFailuresSayWhyAndReplaceNothing_data()
{
    QTest::addColumn<QString>("compiler"); // a real one's variable, or a path
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("russian");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");
    const QByteArray example = ReadAll(QStringLiteral(BRASTEL_FIXTURES_DIR "/deathrun_example.json"));
    const QByteArray undefined = ReadAll(
        QStringLiteral(BRASTEL_FIXTURES_DIR "/compiler/deathrun-undefined.json"));
    QTest::newRow("1.8.2 compiler for a server of 1.10")
        << QStringLiteral("BRASTEL_AMXXPC_1_8_2") << QStringList{"--amxmodx", "1.10"} << example << false << 4
        << QStringList{
               "brastel-gen: The compiler is of AMX Mod X 1.8.2 and the server runs 1.10: an older compiler",
               "brastel-gen: line 6: fatal error 100: cannot read from file: \"dhudmessage\"",
               "  The compiler has no such include file in its folder addons/amxmodx/scripting/include",
               "brastel-gen: The plugin did not compile: 1 error."};
    QTest::newRow("a field that the compiler rejects")
        << QStringLiteral("BRASTEL_AMXXPC_1_10") << QStringList() << undefined << false << 4
        << QStringList{
               "brastel-gen: line 47 (terrorists.health): error 017: undefined symbol \"hp_max\"",
               "brastel-gen: line 47 (terrorists.health): error 088: number of arguments does not match "
               "definition",
               "brastel-gen: The plugin did not compile: 2 errors."};
    // The same failure in Russian names the field by its label instead of its key. The second
    // error is not listed here, though the total of two still counts it.
    QTest::newRow("the field named by its label in Russian")
        << QStringLiteral("BRASTEL_AMXXPC_1_10") << QStringList() << undefined << true << 4
        << QStringList{
               "brastel-gen: строка 47 («Здоровье равно» в «Что сделать с Т?»): ошибка 017: неизвестное "
               "имя «hp_max»",
               "  Компилятор не знает такого имени", "brastel-gen: Плагин не скомпилирован: 2 ошибки."};
    QTest::newRow("no compiler there")
        << QStringLiteral("/nowhere/amxxpc") << QStringList() << example << false << 5
        << QStringList{"brastel-gen: The AMX Mod X compiler \"/nowhere/amxxpc\" does "
                       "not exist. The AMX Mod X compiler comes with AMX Mod X"};
    QTest::newRow("no compiler anywhere") << QString() << QStringList() << example << true << 5
                                          << QStringList{"brastel-gen: Компилятор AMX Mod X не найден"};
    // --no-output is not an option of brastel-gen. It is a marker for the test function, which
    // takes it out and then leaves -o away.
    QTest::newRow("no output file") << QString() << QStringList{"--no-output"} << example << false << 2
                                    << QStringList{"brastel-gen: --compile needs -o FILE.amxx"};
}

// Each failure says why on standard error, exits with its status, and leaves the old .amxx.
void TestBrastelGen::compileFailuresSayWhyAndReplaceNothing()
{
    QFETCH(QString, compiler);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, settings);
    QFETCH(bool, russian);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    QTemporaryDir folder;
    QProcessEnvironment environment = russian ? RussianEnvironment() : Environment();
    // These three settings hide a compiler installed on the machine: its own variable is emptied,
    // the home folder is a temporary one and the search path leads nowhere. Otherwise the row
    // without a compiler would depend on where the test runs.
    environment.insert(QStringLiteral("BRASTEL_AMXXPC"), QString());
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/nowhere"));
    QStringList call{QStringLiteral("deathrun"), QStringLiteral("--compile")};
    // The prefix tells a variable's name, which RealCompiler resolves, from a path that goes to
    // --compiler as it is, even if nothing exists there.
    if (compiler.startsWith(QStringLiteral("BRASTEL_AMXXPC"))) {
        const std::optional<QString> program = brastel_test::RealCompiler(qPrintable(compiler));
        if (!program)
            QSKIP(brastel_test::RealCompilersSkipped);
        call << QStringLiteral("--compiler") << *program;
    } else if (!compiler.isEmpty()) {
        call << QStringLiteral("--compiler") << compiler;
    }
    const QString output = folder.filePath(QStringLiteral("deathrun.amxx"));
    // The old file is put there in each row, also when no -o is passed, so the final checks are
    // the same for them all.
    QFile old(output);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("yesterday's plugin") > 0);
    old.close();
    // removeOne does two things: it reports whether the marker was there and removes it, so it
    // does not reach the command line.
    if (!arguments.removeOne(QStringLiteral("--no-output")))
        call << QStringLiteral("-o") << output;
    const Run run = RunGen(call + arguments, settings, folder.path(), environment);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    const QStringList err = run.err.split(QLatin1Char('\n'));
    // The position only moves forward, so the expected beginnings have to turn up in the given
    // order; lines that match none of them are passed over.
    qsizetype at = 0;
    for (const QString& line : lines) {
        while (at < err.size() && !err.at(at).startsWith(line))
            ++at;
        QVERIFY2(at < err.size(),
                 qPrintable(QStringLiteral("\"%1\" not in order in:\n%2").arg(line, run.err)));
    }
    QCOMPARE(ReadAll(output), QByteArray("yesterday's plugin"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("deathrun.amxx")});
}

void TestBrastelGen::packageHoldsThePluginItWrites_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("name");
    // The file name is made from the plugin's name: Cyrillic is written in Latin letters and the
    // space becomes an underscore.
    QTest::newRow("menu, named in Russian")
        << "menu" << QByteArray("{\"pluginName\": \"Меню сервера\"}") << "Menyu_servera";
    QTest::newRow("VIP menu, named by its kind") << "vip" << QByteArray("{}") << "vip";
    // Only the last part of the name is used, so the entry stays inside the scripting folder of
    // the package.
    QTest::newRow("DeathRun, a name that is a path")
        << "deathrun" << QByteArray("{\"pluginName\": \"../DR\"}") << "DR";
}

// Writes the same settings once as a package and once as a plain plugin, then unpacks the first
// and compares. The code page is named in both runs, since a difference there would change the
// bytes of the source.
void TestBrastelGen::packageHoldsThePluginItWrites()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, settings);
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QString zip = folder.filePath(QStringLiteral("package.zip"));
    const QString sma = folder.filePath(QStringLiteral("plugin.sma"));
    const Run package = RunGen({kind, QStringLiteral("--package"), zip, QStringLiteral("--codepage"),
                                QStringLiteral("windows-1251")},
                               settings);
    QCOMPARE(package.exitCode, 0);
    QCOMPARE(package.err, QString());
    QVERIFY(package.out.isEmpty());
    QCOMPARE(RunGen({kind, QStringLiteral("-o"), sma, QStringLiteral("--codepage"),
                     QStringLiteral("windows-1251")},
                    settings)
                 .exitCode,
             0);

    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // Unlike a missing compiler, a missing unzip fails the test, so the contents of the package do
    // not go unchecked unnoticed.
    QVERIFY2(!unzip.isEmpty(), "unzip is not installed (scripts/setup.sh test installs it)");
    const QString unpacked = folder.filePath(QStringLiteral("cstrike"));
    QCOMPARE(QProcess::execute(unzip, {QStringLiteral("-q"), zip, QStringLiteral("-d"), unpacked}), 0);
    QStringList files;
    QDirIterator it(unpacked, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(unpacked).relativeFilePath(it.next()));
    // QDirIterator promises no order. After sorting, README.txt comes first, because capitals sort
    // before small letters.
    files.sort();
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(files, (QStringList{QStringLiteral("README.txt"),
                                 QStringLiteral("addons/amxmodx/configs/plugins-brastel.ini"),
                                 QStringLiteral("addons/amxmodx/scripting/%1.sma").arg(name)}));
    QCOMPARE(ReadAll(unpacked + QStringLiteral("/addons/amxmodx/scripting/%1.sma").arg(name)), ReadAll(sma));
    // The list names the compiled plugin, .amxx, although this package carries only the source.
    // The line feed in front makes sure that the name fills a line of its own.
    QVERIFY(ReadAll(unpacked + QStringLiteral("/addons/amxmodx/configs/plugins-brastel.ini"))
                .endsWith("\n" + name.toUtf8() + ".amxx\n"));

    // A package that cannot be written: exit 1, the file's failure, nothing left.
    const QString missing = folder.filePath(QStringLiteral("missing/package.zip"));
    const Run failed = RunGen({kind, QStringLiteral("--package"), missing}, settings);
    QCOMPARE(failed.exitCode, 1);
    QVERIFY2(failed.err.contains(QStringLiteral("Cannot create file \"%1\". ").arg(missing)),
             qPrintable(failed.err));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));
}

// --compile with --package: the package holds the .amxx, and its note the modules read from it;
// a plugin that does not compile leaves no package.
void TestBrastelGen::compiledPackageHoldsThePlugin()
{
    const std::optional<QString> program = brastel_test::RealCompiler("BRASTEL_AMXXPC_1_8_2");
    if (!program)
        QSKIP(brastel_test::RealCompilersSkipped);
    QTemporaryDir folder;
    const QString zip = folder.filePath(QStringLiteral("package.zip"));
    // No --amxmodx is given, so the compiler's version 1.8.2 also picks the variant of the plugin,
    // which the check on its source below depends on.
    const Run package = RunGen({QStringLiteral("deathrun"),
                                QStringLiteral(BRASTEL_FIXTURES_DIR "/deathrun_example.json"),
                                QStringLiteral("--compile"), QStringLiteral("--compiler"), *program,
                                QStringLiteral("--package"), zip});
    QCOMPARE(package.exitCode, 0);
    QVERIFY2(package.err.isEmpty(), qPrintable(package.err));
    // The modules go to standard output with --package just as they do with -o.
    QCOMPARE(package.out, QByteArray("cstrike\nfun\nhamsandwich\n"));

    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    QVERIFY2(!unzip.isEmpty(), "unzip is not installed (scripts/setup.sh test installs it)");
    const QString unpacked = folder.filePath(QStringLiteral("cstrike"));
    QCOMPARE(QProcess::execute(unzip, {QStringLiteral("-q"), zip, QStringLiteral("-d"), unpacked}), 0);
    const QByteArray amxx = ReadAll(unpacked + QStringLiteral("/addons/amxmodx/plugins/DR_Free.amxx"));
    QVERIFY(amxx.startsWith("XXMA"));
    // The plugin for the compiler's server, 1.8.2: its director HUD sent by itself.
    QVERIFY(ReadAll(unpacked + QStringLiteral("/addons/amxmodx/scripting/DR_Free.sma"))
                .contains("show_director_hud"));
    const QByteArray readme = ReadAll(unpacked + QStringLiteral("/README.txt"));
    QVERIFY2(readme.contains("hamsandwich"), readme.constData());

    const QString failedZip = folder.filePath(QStringLiteral("failed.zip"));
    const Run failed = RunGen({QStringLiteral("deathrun"),
                               QStringLiteral(BRASTEL_FIXTURES_DIR "/compiler/deathrun-undefined.json"),
                               QStringLiteral("--compile"), QStringLiteral("--compiler"), *program,
                               QStringLiteral("--package"), failedZip});
    // The status is 4, as for a failed --compile with -o, and the package is not created even in
    // part.
    QCOMPARE(failed.exitCode, 4);
    QVERIFY(!QFileInfo::exists(failedZip));
}

// Starts the tests with a QCoreApplication, so no display is needed; the child processes that they
// run do not need one either.
QTEST_GUILESS_MAIN(TestBrastelGen)
#include "tst_brastel_gen.moc"
