// SPDX-License-Identifier: GPL-3.0-or-later
// The admin's AMX Mod X compiler (qt/compile): found, asked what it is, run in the background on
// every kind's plugin with the real compilers of 1.10 and 1.8.2, and every way a compile can
// fail: each with a message in Russian, and nothing replaced.

#include "core/compile/AmxxFile.h"
#include "core/FieldInfo.h"
#include "core/FieldPath.h"
#include "core/Messages.h"
#include "core/SettingsJson.h"
#include "kinds/PluginKinds.h"
#include "qt/compile/AmxxCompiler.h"
#include "qt/compile/CompileJob.h"
#include "qt/files/PluginText.h"

#include "CompilerTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

using namespace brastel;
using namespace brastel_test;

// The tests turn plugin text into a CompileRequest, run it through CompileAndWait or a CompileJob,
// and then check both the CompileResult and the files left on disk. Real compilers are looked up
// by variable name, and their checks are skipped where none is found; short shell scripts play the
// failures that a real compiler cannot be made to show on demand. All tests share one temporary
// folder, so file names carry the kind, the variable or the row's name. The message language is
// set once before the first test, and the expected texts depend on it.
Q_DECLARE_METATYPE(brastel::AmxModXVersion)

namespace {

// The settings of a kind with everything on that the plugin can hold: every flag ticked, every
// row shown, and in each text field a value of its kind (Russian, "%" and an escaped quote in
// texts; flags joined; numbers), so that the longest plugin of the kind is compiled.
template <DescribedKind Kind>
typename Kind::Settings MaximalSettings()
{
    using brastel::FieldRole;
    // The visitor below is handed a path and a value but no role, so the roles are gathered by
    // path first. Looking up a path that is not in the map would insert a zero role instead of
    // failing.
    std::map<std::string, FieldRole> roles;
    for (const FieldInfo& field : KindFields<Kind>())
        roles[field.path] = field.look.role;
    typename Kind::Settings settings;
    ForEachFieldWithRow(settings, [&](const std::string& path, int row, auto& field, auto... range) {
        using Field = std::remove_cvref_t<decltype(field)>;
        // The branches must be constexpr: the visitor is instantiated for each field type, and the
        // text assignments would not compile for an int.
        if constexpr (std::is_same_v<Field, bool>) {
            field = true;
        } else if constexpr (std::is_same_v<Field, int>) {
            // An int field must come with exactly one range, or the call to clamp has the wrong
            // number of arguments. Outside the rows the value asked for is 1, in row 3 it is 3, so
            // that rows differ; a range ending at 2 would turn that 3 into 2.
            field = std::clamp(row < 0 ? 1 : row, range.minimum..., range.maximum...);
        } else {
            switch (roles[path]) {
            case FieldRole::AccessFlag:
                field = "ADMIN_LEVEL_H|ADMIN_KICK";
                break;
            case FieldRole::WholeNumber:
                field = "250";
                break;
            case FieldRole::Health:
                field = "255";
                break;
            case FieldRole::ColourCode:
                // The field receives two characters, a backslash and a y.
                field = "\\y";
                break;
            case FieldRole::ChatCommand:
                field = "say /сервер";
                break;
            default:
                // A caret before a quote is how Pawn code for AMX Mod X escapes it, so the text
                // can stand inside a string of the plugin.
                field = "Добро пожаловать: скидка 100% для ^\"VIP^\"";
                break;
            }
        }
    });
    return settings;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Replaces the whole file, and counts a short write as a failure. The folder must already exist.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A compile of text (UTF-8) into target.
CompileRequest Request(const QString& program, const std::string& text, const QString& target,
                       const QString& name = QStringLiteral("plugin.sma"))
{
    CompileRequest request;
    request.program = program;
    // The bytes are encoded in the same code page that the request names below; the two have to
    // stay in step.
    request.source = EncodeUtf8InCodePage(text, QStringLiteral("UTF-8")).bytes;
    request.codePage = QStringLiteral("UTF-8");
    request.sourceName = name;
    // An empty target asks for a compile that leaves no file behind.
    request.target = target;
    return request;
}

// Sets an environment variable for one scope.
class Environment {
public:
    // The old value is read in the initialiser list, before the body overwrites it.
    Environment(const char* name, const QString& value) : name_(name), previous_(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    // Objects of one scope are destroyed in reverse order, so nested changes of the same variable
    // unwind to the outer value.
    ~Environment() { qputenv(name_, previous_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    QByteArray previous_;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the one it is named after.
class TestCompiler : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void realCompilersBuildEveryKind_data();
    void realCompilersBuildEveryKind();
    void messagesNameTheLinesOfTheCode();
    void failedCompileReplacesNothing_data();
    void failedCompileReplacesNothing();
    void cancelStopsTheCompiler();
    void probeSaysWhatACompilerIs();
    void compilerIsFoundWhereAdminsKeepIt();

private:
    // Lives as long as the test object, so what one test or row writes is still there for the
    // next.
    QTemporaryDir folder_;
};

void TestCompiler::initTestCase()
{
    // A failure here stops the run before any test function, as they all build their paths in this
    // folder.
    QVERIFY(folder_.isValid());
    SetMessageLanguage(MessageLanguage::Russian);
}

void TestCompiler::realCompilersBuildEveryKind_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<AmxModXVersion>("server");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("maximal");
    // Each compiler is paired with the server version its plugins are generated for, which is also
    // the version it must report.
    for (const auto& [variable, server] : {std::pair{"BRASTEL_AMXXPC_1_10", AmxModXVersion::V1_10},
                                           std::pair{"BRASTEL_AMXXPC_1_8_2", AmxModXVersion::V1_8_2}}) {
        ForEachPluginKind([&]<typename Kind>() {
            for (const bool maximal : {false, true}) {
                // The name is a view with its own length and need not end in a zero byte, so the
                // length is passed along.
                const QString kind = QString::fromUtf8(Kind::Name.data(), qsizetype(Kind::Name.size()));
                QTest::addRow("%s %s %s", variable, qPrintable(kind), maximal ? "maximal" : "worked example")
                    << QString::fromLatin1(variable) << server << kind << maximal;
            }
        });
    }
}

// The worked example and a maximal record of each kind, made for the compiler's own server
// version, compile to a valid .amxx that is written to the target, with the modules it needs.
void TestCompiler::realCompilersBuildEveryKind()
{
    QFETCH(QString, variable);
    QFETCH(AmxModXVersion, server);
    QFETCH(QString, kind);
    QFETCH(bool, maximal);
    const std::optional<QString> program = RealCompiler(qPrintable(variable));
    // Skips this row only; the rows of the other compiler still run.
    if (!program)
        QSKIP(RealCompilersSkipped);

    std::string text;
    // The row carries the kind as text, and this turns it back into a type. A failed QVERIFY
    // inside the lambda leaves only the lambda, with the row already marked as failed.
    VisitPluginKind(kind.toStdString(), [&]<typename Kind>() {
        typename Kind::Settings settings = MaximalSettings<Kind>();
        if (!maximal) {
            QFile example(QStringLiteral(BRASTEL_FIXTURES_DIR "/%1_example.json").arg(kind));
            QVERIFY(example.open(QIODevice::ReadOnly));
            settings = ReadKindSettingsJson<Kind>(example.readAll().toStdString());
        }
        text = GeneratePluginFor<Kind>(settings, server);
    });
    // The name leaves out the maximal flag, so the maximal row writes over the file of the worked
    // example, and replacing an existing plugin is tried as well.
    const QString target = folder_.filePath(QStringLiteral("%1-%2.amxx").arg(kind, variable));
    const CompileResult result = CompileAndWait(
        Request(*program, text, target, kind + QStringLiteral(".sma")));
    QVERIFY2(result.report.Compiled(), result.report.failure ? result.report.failure->what() : "");
    // Catches a variable that points at a compiler of another version.
    QCOMPARE(result.compiler->version, server);
    QCOMPARE(result.writtenFile, target);
    const QByteArray written = ReadAll(target);
    QCOMPARE(written.toStdString(), result.report.plugin->amxx);
    // Parsed from the bytes read back from disk, not from the report's copy.
    const AmxxPlugin plugin = ReadAmxxPlugin(written.toStdString());
    // plugin_init is the function that AMX Mod X calls in a plugin when it starts.
    QVERIFY(std::find(plugin.publics.begin(), plugin.publics.end(), "plugin_init") != plugin.publics.end());
    QVERIFY(result.report.plugin->modules == RequiredModules(plugin));
    // One kind is held against a written-out list, so that the module list is not only compared
    // with RequiredModules itself. The inner parentheses keep the commas of the braces from
    // splitting the macro's arguments.
    if (kind == QStringLiteral("deathrun"))
        QVERIFY((result.report.plugin->modules == std::vector<std::string>{"cstrike", "fun", "hamsandwich"}));
    // Messages that do not block are let through; the first blocking one is shown as the compiler
    // wrote it.
    for (const CompilerMessage& message : result.report.output.messages)
        QVERIFY2(!IsBlocking(message), message.compilerLine.c_str());
}

// A hand edit that breaks line N: the compiler's message names line N of the compiled file,
// its own line shown without the temporary folder.
void TestCompiler::messagesNameTheLinesOfTheCode()
{
    const std::optional<QString> program = RealCompiler("BRASTEL_AMXXPC_1_10");
    if (!program)
        QSKIP(RealCompilersSkipped);
    QFile example(QStringLiteral(BRASTEL_FIXTURES_DIR "/deathrun_example.sma"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    // Split and joined again on the same CRLF, so the edit shifts no line number.
    QStringList lines =
        DecodePluginText(example.readAll(), QStringLiteral("windows-1251")).split(QStringLiteral("\r\n"));
    constexpr int broken = 40;
    lines[broken - 1] = QStringLiteral("give_armour(i, 100);");
    const CompileResult result = CompileAndWait(Request(*program,
                                                        lines.join(QStringLiteral("\r\n")).toStdString(),
                                                        QString(), QStringLiteral("dr.sma")));
    QVERIFY(!result.report.Compiled());
    QVERIFY(result.writtenFile.isEmpty());
    // Has to come before front(), which is undefined on an empty list.
    QVERIFY(!result.report.output.messages.empty());
    const CompilerMessage& first = result.report.output.messages.front();
    QCOMPARE(first.line, broken);
    // The message names the temporary file, so the result has to tell which path that was.
    QVERIFY(IsAboutCompiledFile(first, result.compiledFile));
    QCOMPARE(QString::fromStdString(first.text), QStringLiteral("undefined symbol \"give_armour\""));
    QCOMPARE(ShownCompilerLine(first, result.compiledFile),
             QStringLiteral("dr.sma(40) : error 017: undefined symbol \"give_armour\""));
    QVERIFY(!QFileInfo::exists(result.compiledFile)); // the temporary copy is gone
}

void TestCompiler::failedCompileReplacesNothing_data()
{
    QTest::addColumn<QString>("compiler"); // a real one's variable, or a stand-in's script
    QTest::addColumn<QString>("message");
    // The exit code says success here, so the failure and its count of one error must come from
    // what the compiler printed.
    QTest::addRow("1.8.2 ends with 0 after a failed compile")
        << QStringLiteral("BRASTEL_AMXXPC_1_8_2") << QStringLiteral("Плагин не скомпилирован: 1 ошибка.");
    QTest::addRow("missing compiler")
        << QStringLiteral("missing") << QStringLiteral("нет. Компилятор AMX Mod X входит в AMX Mod X");
    // exec puts sleep in the shell's own process, so stopping the compiler stops the sleep too and
    // leaves no child behind.
    QTest::addRow("a compiler that hangs")
        << QStringLiteral("exec sleep 30")
        << QStringLiteral("Компилятор AMX Mod X не закончил работу за 1 с и остановлен; ничего не записано.");
    // The script counts on the output option being its second argument: "-o/tmp/a.amxx" loses its
    // "-o" and becomes the path to write. It gets the first 600 bytes of a good plugin, and the
    // closing "Done." makes the run look successful.
    QTest::addRow("a cut .amxx")
        << QStringLiteral("echo 'AMX Mod X Compiler 1.10.0'; head -c 600 '" BRASTEL_FIXTURES_DIR
                          "/compiler/modules-1.10.amxx' > \"${2#-o}\"; echo Done.")
        << QStringLiteral("То, что выдал компилятор, — не плагин AMX Mod X: его секция для 4-байтовых ячеек "
                          "выходит за конец файла.");
    QTest::addRow("no compiler at all") << QStringLiteral("echo 'Hello from another program'")
                                        << QStringLiteral("— не компилятор AMX Mod X: он выводит «Hello from "
                                                          "another program». Компилятор AMX Mod X входит");
    // The banner is printed before the shell kills itself, so what gets reported is the crash and
    // not an unknown program.
    QTest::addRow("a compiler that dies") << QStringLiteral("echo 'AMX Mod X Compiler 1.10.0'; kill -SEGV $$")
                                          << QStringLiteral("Компилятор AMX Mod X неожиданно остановился");
}

// Every way a compile fails gives a Russian message and leaves the .amxx that was there byte for
// byte as it was.
void TestCompiler::failedCompileReplacesNothing()
{
    QFETCH(QString, compiler);
    QFETCH(QString, message);
    QString program;
    // The column holds one of three things, told apart here: a variable's name, the word
    // "missing", or the text of a script.
    if (compiler.startsWith(QStringLiteral("BRASTEL_AMXXPC"))) {
        const std::optional<QString> real = RealCompiler(qPrintable(compiler));
        if (!real)
            QSKIP(RealCompilersSkipped);
        program = *real;
    } else if (compiler == QStringLiteral("missing")) {
        // Not even the folder exists.
        program = folder_.filePath(QStringLiteral("nowhere/amxxpc"));
    } else {
        // Each script gets a folder named after its row, so the rows do not overwrite each other's
        // program.
        program = StandInCompiler(folder_.filePath(QTest::currentDataTag()), compiler.toUtf8());
    }
    QFile example(QStringLiteral(BRASTEL_FIXTURES_DIR "/deathrun_example.sma"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    const std::string text =
        DecodePluginText(example.readAll(), QStringLiteral("windows-1251")).toStdString();
    // A folder for this row alone, so that the listing at the end sees nothing but what this
    // compile left.
    const QDir targetFolder(folder_.filePath(QStringLiteral("target-") + QTest::currentDataTag()));
    QVERIFY(targetFolder.mkpath(QStringLiteral(".")));
    const QString target = targetFolder.filePath(QStringLiteral("old.amxx"));
    QVERIFY(WriteAll(target, "the plugin of yesterday"));

    CompileRequest request = Request(program, text, target);
    // Far below the 30 seconds of the hanging script, and the source of the "1 с" in its message.
    // The real compiler's row runs under the same limit.
    request.timeLimitMs = 1000;
    const CompileResult result = CompileAndWait(request);
    QVERIFY(!result.report.Compiled());
    QVERIFY(result.writtenFile.isEmpty());
    const QString failure = QString::fromUtf8(result.report.failure->what());
    // Some rows give only a part of the message, because the full text also holds a path.
    QVERIFY2(failure.contains(message), qPrintable(failure));
    QCOMPARE(ReadAll(target), QByteArray("the plugin of yesterday"));
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    QCOMPARE(targetFolder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.amxx")});
}

// Cancelling reports before Cancel returns, while a failed start reports only later, from the
// event loop. The test holds both orders, since a caller of CompileJob depends on them.
void TestCompiler::cancelStopsTheCompiler()
{
    const QString program = StandInCompiler(folder_.filePath(QStringLiteral("slow")), "exec sleep 30");
    CompileJob job;
    // Attached before Start, so that no signal can be missed.
    QSignalSpy finished(&job, &CompileJob::Finished);
    job.Start(Request(program, "#include <amxmodx>\r\n", folder_.filePath(QStringLiteral("slow.amxx"))));
    QVERIFY(job.IsRunning());
    // Start has returned with the compile still running and nothing reported.
    QCOMPARE(finished.count(), 0);
    QElapsedTimer clock;
    clock.start();
    job.Cancel();
    // No event loop has run since Start, so this signal was sent by Cancel itself.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!job.IsRunning());
    const auto result = finished.at(0).at(0).value<CompileResult>();
    QVERIFY(result.cancelled);
    QCOMPARE(QString::fromUtf8(result.report.failure->what()),
             QStringLiteral("Компиляция отменена; ничего не записано."));
    QVERIFY(!QFileInfo::exists(folder_.filePath(QStringLiteral("slow.amxx"))));

    // A compile that fails at once still reports after Start has returned.
    job.Start(Request(folder_.filePath(QStringLiteral("none/amxxpc")), "", QString()));
    // Still the one signal of the cancelled compile. The job is used a second time, so a cancel
    // must leave it ready for another start.
    QCOMPARE(finished.count(), 1);
    QVERIFY(finished.wait(5000));
}

void TestCompiler::probeSaysWhatACompilerIs()
{
    // The compiler that comes with 1.8.2 calls itself 1.8.1-300, so the probe has to map that text
    // to V1_8_2 and not read the number as it stands.
    for (const auto& [variable, text, version] :
         {std::tuple{"BRASTEL_AMXXPC_1_10", "1.10.0", AmxModXVersion::V1_10},
          std::tuple{"BRASTEL_AMXXPC_1_8_2", "1.8.1-300", AmxModXVersion::V1_8_2}}) {
        const std::optional<QString> program = RealCompiler(variable);
        // Goes on to the next compiler instead of skipping, so that either one can be checked
        // alone.
        if (!program)
            continue;
        const AmxxCompiler compiler = ProbeCompiler(*program);
        QCOMPARE(compiler.versionText, QString::fromLatin1(text));
        QCOMPARE(compiler.version, version);
        // Has to follow the probe, which leaves its answer to be looked up again without another
        // run.
        QCOMPARE(RememberedCompiler(*program), compiler);

        // The real program beside a library that does not load, and beside none.
        const QString broken = folder_.filePath(QStringLiteral("broken-%1").arg(QLatin1String(variable)));
        QVERIFY(QDir().mkpath(broken));
        // Through the link the program lies in a folder of its own, without the files that stand
        // beside the real one.
        QVERIFY(QFile::link(*program, broken + QStringLiteral("/amxxpc")));
        try {
            ProbeCompiler(broken + QStringLiteral("/amxxpc"));
            // Reached only when the probe did not throw.
            QFAIL("a compiler without its library");
        } catch (const Error& error) {
            QVERIFY2(QString::fromUtf8(error.what())
                         .contains(QStringLiteral("неполный: рядом с ним нет его "
                                                  "библиотеки amxxpc32.so")),
                     error.what());
        }
        // The file now exists under the right name, so the message must change from a missing
        // library to one that cannot be loaded.
        QVERIFY(WriteAll(broken + QStringLiteral("/amxxpc32.so"), "not a library"));
        try {
            ProbeCompiler(broken + QStringLiteral("/amxxpc"));
            QFAIL("a library that does not load");
        } catch (const Error& error) {
            QCOMPARE(error.Kind(), ErrorKind::Compiler);
            QVERIFY2(QString::fromUtf8(error.what())
                         .contains(QStringLiteral("не может загрузить свою библиотеку")),
                     error.what());
        }
    }
    // Without this, a machine with no compiler would pass with nothing probed.
    if (!RealCompiler("BRASTEL_AMXXPC_1_10"))
        QSKIP(RealCompilersSkipped);

    const QString hanging = StandInCompiler(folder_.filePath(QStringLiteral("probe-hangs")), "exec sleep 30");
    try {
        // The limit is in milliseconds; 500 is shown as "0.5 с".
        ProbeCompiler(hanging, 500);
        QFAIL("a program that does not answer");
    } catch (const Error& error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("не ответил за 0.5 с")),
                 error.what());
    }
}

// BRASTEL_AMXXPC, then the admin's choice, then PATH, then the usual folders.
void TestCompiler::compilerIsFoundWhereAdminsKeepIt()
{
    const QString home = folder_.filePath(QStringLiteral("home"));
    const QString steam = home +
                          QStringLiteral(
                              "/.steam/steam/steamapps/common/Half-Life/cstrike/addons/amxmodx/scripting");
    // Answers with a version that no other script here prints, so the version shows which program
    // was found.
    const QString inSteam = StandInCompiler(steam, "echo 'AMX Mod X Compiler 1.9.0.5294'");
    const QString inPath = StandInCompiler(folder_.filePath(QStringLiteral("bin")),
                                           "echo 'AMX Mod X Compiler 1.10.0'");
    // This program and the next print no compiler banner: FindCompilerProgram only locates a
    // program, and FindCompiler is the one that also asks what it is.
    const QString chosen = StandInCompiler(folder_.filePath(QStringLiteral("chosen")), "echo x");
    const QString configured = StandInCompiler(folder_.filePath(QStringLiteral("configured")), "echo x");
    // An empty value counts as not set, and the search goes on to the next place.
    const Environment noConfigured("BRASTEL_AMXXPC", QString());
    // Together with PATH below, keeps the search away from the compilers of the machine's own
    // user.
    const Environment homeFolder("HOME", home);
    const Environment path("PATH", QStringLiteral("/nowhere"));
    ForgetChosenCompiler();

    // The last place is tried first. Each later step adds a place of higher rank while the lower
    // ones are still there, so every comparison proves the order.
    QCOMPARE(FindCompilerProgram(), std::optional(inSteam));
    const AmxxCompiler found = FindCompiler();
    QCOMPARE(found.version, std::optional(AmxModXVersion::V1_9));
    {
        // Set for this block only; at its end both variables return to the values above.
        const Environment withPath("PATH", QStringLiteral("/nowhere:") + QFileInfo(inPath).path());
        QCOMPARE(FindCompilerProgram(), std::optional(inPath));
        RememberChosenCompiler(chosen);
        QCOMPARE(FindCompilerProgram(), std::optional(chosen));
        // Reads the settings file directly, to show that the choice was stored and not just held
        // in memory.
        QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brastel"),
                           QStringLiteral("Brastel"))
                     .value(CompilerSettingsKey)
                     .toString(),
                 chosen);
        const Environment withConfigured("BRASTEL_AMXXPC", configured);
        QCOMPARE(FindCompilerProgram(), std::optional(configured));
    }
    // With the choice forgotten and the script removed, no place has a compiler left.
    ForgetChosenCompiler();
    QVERIFY(QFile::remove(inSteam));
    QCOMPARE(FindCompilerProgram(), std::nullopt);
    try {
        FindCompiler();
        QFAIL("no compiler anywhere");
    } catch (const Error& error) {
        QCOMPARE(error.Kind(), ErrorKind::Compiler);
        QVERIFY(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Компилятор AMX Mod X не найден")));
        // An admin without a compiler is told the folder where one is usually kept.
        QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("addons/amxmodx/scripting")));
    }
}

// No widgets are used, so a core application is enough; it still supplies the event loop that
// signals and processes need.
QTEST_GUILESS_MAIN(TestCompiler)
#include "tst_compiler.moc"
