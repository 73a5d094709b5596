// SPDX-License-Identifier: GPL-3.0-or-later
// brastel-gen: writes a plugin from a settings JSON without any window.
//
//     brastel-gen KIND [SETTINGS] [-o FILE] [--codepage NAME] [--amxmodx VERSION]
//     brastel-gen KIND [SETTINGS] --compile -o FILE.amxx [--compiler PATH] [--codepage NAME] [--amxmodx VERSION]
//     brastel-gen KIND [SETTINGS] --check [--codepage NAME]
//     brastel-gen KIND --print-defaults
//     brastel-gen menu|vip [SETTINGS] --preview [--codepage NAME]
//     brastel-gen KIND [SETTINGS] --package FILE.zip [--compile [--compiler PATH]] [--codepage NAME]
//     brastel-gen --help | --version
//
// Exit status: 0 success, 1 the output could not be written, 2 bad input, 3 the check found an
// error, 4 the plugin did not compile, 5 no AMX Mod X compiler that can be used.

#include "cli/PreviewText.h"
#include "core/check/KindCheck.h"
#include "core/compile/CompilerMessageText.h"
#include "core/compile/FieldLines.h"
#include "core/Messages.h"
#include "core/server/ServerPlugin.h"
#include "core/SettingsJson.h"
#include "kinds/PluginKinds.h"
#include "qt/compile/CompileJob.h"
#include "qt/files/CodePageEncoding.h"
#include "qt/files/FileError.h"
#include "qt/files/PluginFile.h"
#include "qt/server/ServerPackageFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
// Both names are mapped to the underscored forms of the Windows C runtime so that PrintPreview can
// make one isatty(fileno(stdout)) call on either platform.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

using namespace brastel;

// UsageText spells out these same numbers for the user, so a changed or added status has to be
// changed there as well.
constexpr int ExitSuccess = 0;
constexpr int ExitWriteFailed = 1;
constexpr int ExitBadInput = 2;
constexpr int ExitCheckFoundError = 3;
constexpr int ExitNotCompiled = 4;
constexpr int ExitNoCompiler = 5;

// A settings JSON of one kind, read: the server version it names, and what is made of it.
struct KindSettingsRead {
    // Empty when the settings name no version. The callers then fall back to the compiler's
    // version or to DefaultAmxModXVersion.
    std::optional<AmxModXVersion> server;
    std::string name; // the plugin's file name on a server (ServerPluginName)
    // Owns a share of the parsed settings, so it can be called after the JSON text is gone.
    // CompilePlugin depends on that: it generates only once FromSettingsSource has returned and
    // its JSON string has been destroyed.
    std::function<std::string(AmxModXVersion)> generate;
    // The fields of a message about a line of the plugin, named in the chosen language: by path
    // in English, by the window's label in Russian. None for a kind whose emitter cannot be watched.
    std::function<std::vector<std::string>(AmxModXVersion, const CompilerMessage&)> fieldsOf;
};

// What brastel-gen does with one kind of the table, for settings JSON.
struct KindCommands {
    // Plain function pointers, so the lambdas assigned to them in CommandsOf cannot capture
    // anything. All they need comes in through the parameters.
    KindSettingsRead (*read)(std::string_view json);
    std::string (*defaults)();
    std::vector<Finding> (*check)(std::string_view json, const CharacterEncoding& encoding);
    // The pages of the in-game menu, both byte cuts applied; null for a kind without a menu.
    std::vector<MenuPageText> (*pages)(std::string_view json, const CharacterEncoding& encoding);
};

// Parses the JSON once and wraps the settings in closures, so that the result has the same type
// for every kind. The settings sit behind a shared_ptr to const because both closures need them
// and a std::function copies its target: copies then share one object.
template <DescribedKind Kind>
KindSettingsRead ReadKind(std::string_view json)
{
    auto content = ReadKindSettingsContent<Kind>(json);
    auto settings = std::make_shared<const typename Kind::Settings>(std::move(content.settings));
    KindSettingsRead read{content.server,
                          ServerPluginName<Kind>(*settings),
                          [settings](AmxModXVersion server) {
                              return GeneratePluginFor<Kind>(*settings, server);
                          },
                          {}};
    // For a kind without EmitsPlugin the body is not instantiated, so that kind need not support
    // MapKindFieldLines. Its fieldsOf stays empty, and calling an empty std::function throws,
    // which is why PrintCompilerMessages tests it first.
    if constexpr (EmitsPlugin<Kind>) {
        read.fieldsOf = [settings](AmxModXVersion server, const CompilerMessage& message) {
            // The line map is worked out for the given server version, so it fits the compiled
            // text only if the caller passes the version that text was generated for.
            // CompilePlugin uses one server value for both.
            std::vector<std::string> names = MapKindFieldLines<Kind>(*settings, server).FieldsOf(message);
            if (CurrentMessageLanguage() == MessageLanguage::Russian) {
                for (std::string& name : names)
                    name = CheckDescription<Kind>(name).label;
            }
            return names;
        };
    }
    return read;
}

// Turns the compile-time kind into a table of functions with ordinary signatures. After this step
// the rest of the program works with any kind without being a template.
template <DescribedKind Kind>
KindCommands CommandsOf()
{
    // The initialisers go by position and must keep the member order of KindCommands: read,
    // defaults, check, pages.
    KindCommands commands{
        &ReadKind<Kind>,
        [] { return SettingsToJson(typename Kind::Settings{}); },
        [](std::string_view json, const CharacterEncoding& encoding) {
            return Kind::Check(ReadKindSettingsJson<Kind>(json), encoding);
        },
        nullptr,
    };
    // Only a kind with a menu gets a pages function. For the others the null from above remains,
    // and PrintPreview turns it into a usage error.
    if constexpr (HasMenu<Kind>) {
        commands.pages = [](std::string_view json, const CharacterEncoding& encoding) {
            // The preview lays out the menu for a default-constructed MenuState, not for the state
            // of some running game.
            return LayOutMenuPages(Kind::Menu(ReadKindSettingsJson<Kind>(json), MenuState{}), encoding);
        };
    }
    return commands;
}

// The commands of the kind named name; none for a name that is not in the table.
std::optional<KindCommands> FindKind(std::string_view name)
{
    // The visitor sets found only if it is called with a matching kind, so an unmatched name
    // leaves it empty and the caller reports the error.
    std::optional<KindCommands> found;
    VisitPluginKind(name, [&]<typename Kind>() { found = CommandsOf<Kind>(); });
    return found;
}

// Filled by ParseArguments. With showHelp or showVersion set the other members keep their
// defaults, null function pointers in commands included, so Run has to handle those two before it
// touches commands. The optionals tell an option that was not given from one given with an empty
// value.
struct Options {
    QString kind; // a name from the table of plugin kinds
    KindCommands commands{};
    QString settingsSource; // a file name; empty or "-" for standard input
    std::optional<QString> outputPath;
    std::optional<QString> codePage;
    std::optional<AmxModXVersion> server; // --amxmodx
    std::optional<QString> compiler;      // --compiler
    std::optional<QString> packagePath;
    bool printDefaults = false;
    bool check = false;
    bool compile = false;
    bool preview = false;
    bool showHelp = false;
    bool showVersion = false;
};

// Only builds the error, the caller throws it. The Usage kind is what makes ExitStatusOf answer 2.
Error UsageError(const QString& message)
{
    return Error(ErrorKind::Usage, message);
}

// The names of the kinds in table order, joined by separator; only those with a menu when
// withMenuOnly.
QString KindNames(const QString& separator = QStringLiteral(", "), bool withMenuOnly = false)
{
    // With withMenuOnly false the first half of the test is true for each kind and all names are
    // kept. With it true only kinds satisfying HasMenu remain.
    QStringList names;
    ForEachPluginKind([&]<typename Kind>() {
        if (!withMenuOnly || HasMenu<Kind>)
            names.append(QString::fromUtf8(Kind::Name.data(), qsizetype(Kind::Name.size())));
    });
    return names.join(separator);
}

// One line per kind in table order: its name and its summary.
QString KindSummaries()
{
    QString lines;
    ForEachPluginKind([&]<typename Kind>() {
        const QString name = QString::fromUtf8(Kind::Name.data(), qsizetype(Kind::Name.size()));
        const QString summary = QString::fromUtf8(Kind::Summary.data(), qsizetype(Kind::Summary.size()));
        // The width of -18 pads the name on the right: "menu" gets 14 spaces, so with the two
        // leading and two separating spaces the summary starts after 22 characters. A name longer
        // than 18 is not cut but pushes its summary to the right.
        lines += QStringLiteral("  %1  %2\n").arg(name, -18).arg(summary);
    });
    return lines;
}

// "1.8.2, 1.9, 1.10"
QString VersionNames()
{
    QStringList names;
    for (const AmxModXVersion version : AmxModXVersions) {
        const std::string_view name = AmxModXVersionName(version);
        names.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
    return names.join(QStringLiteral(", "));
}

QString UsageText()
{
    // The placeholders are, in order: %1 menu kinds joined by "|", %2 all kinds, %3 menu kinds
    // joined by commas, %4 the block of summaries, %5 the versions, %6 the default version. They
    // are passed in a single arg call, which replaces them in one pass, so a percent sign inside a
    // summary is not taken for a placeholder.
    return QStringLiteral(
               "Usage: brastel-gen KIND [SETTINGS] [-o FILE] [--codepage NAME] [--amxmodx VERSION]\n"
               "       brastel-gen KIND [SETTINGS] --compile -o FILE.amxx [--compiler PATH] [--codepage NAME]\n"
               "                   [--amxmodx VERSION]\n"
               "       brastel-gen KIND [SETTINGS] --check [--codepage NAME]\n"
               "       brastel-gen KIND --print-defaults\n"
               "       brastel-gen %1 [SETTINGS] --preview [--codepage NAME]\n"
               "       brastel-gen KIND [SETTINGS] --package FILE.zip [--codepage NAME]\n"
               "       brastel-gen --help | --version\n"
               "\n"
               "Writes the AMX Mod X plugin source of KIND (%2) from the\n"
               "settings in SETTINGS, a JSON object whose keys are the settings' field names (standard\n"
               "input when SETTINGS is absent or -). Left-out keys keep their defaults. A settings file\n"
               "saved by the desktop program also holds \"kind\", which must be KIND, and \"amxmodx\", the\n"
               "AMX Mod X version of the server.\n"
               "\n"
               "Kinds:\n"
               "%4"
               "\n"
               "Options:\n"
               "  -o, --output FILE   write the plugin to FILE exactly (default: standard output)\n"
               "  --codepage NAME     code page of the plugin (default: BRASTEL_CODEPAGE, else "
               "windows-1251)\n"
               "  --amxmodx VERSION   the server's AMX Mod X: %5 (default: the settings' \"amxmodx\",\n"
               "                      else with --compile the compiler's version, else %6)\n"
               "  --compile           compile the plugin with the AMX Mod X compiler into FILE.amxx (-o), or\n"
               "                      with --package into the package beside the .sma;\n"
               "                      its messages go to standard error, the modules that the server must\n"
               "                      load (for modules.ini) to standard output, one a line\n"
               "  --compiler PATH     the compiler, amxxpc or amxxpc.exe (default: BRASTEL_AMXXPC, the\n"
               "                      desktop program's choice, PATH, addons/amxmodx/scripting of the\n"
               "                      usual Steam and server installs)\n"
               "  --check             write no plugin; print what the compiler will reject (error) or the\n"
               "                      game show wrong (warning), one line each: SEVERITY CODE PATH: MESSAGE\n"
               "  --print-defaults    print the default settings of KIND as JSON\n"
               "  --preview           print the in-game menu's pages instead of the plugin (%3):\n"
               "                      colour codes kept, pages separated by a form-feed line; in colour\n"
               "                      on a terminal; byte limits as in --codepage (UTF-8 or windows-1251)\n"
               "  --package FILE.zip  write the server package instead of the plugin: the .sma, the line\n"
               "                      that loads it in addons/amxmodx/configs/plugins-brastel.ini and a\n"
               "                      README.txt, laid out to unpack into the game folder (cstrike); with\n"
               "                      --compile the .amxx too\n"
               "  -h, --help          show this help\n"
               "  --version           show the version of Brastel\n"
               "\n"
               "Exit status: 0 success, 1 the output could not be written, 2 bad input,\n"
               "3 the check found an error (warnings alone give 0), 4 the plugin did not compile,\n"
               "5 no AMX Mod X compiler that can be used.\n")
        .arg(KindNames(QStringLiteral("|"), true), KindNames(), KindNames(QStringLiteral(", "), true),
             KindSummaries(), VersionNames(),
             QString::fromUtf8(AmxModXVersionName(DefaultAmxModXVersion).data(),
                               qsizetype(AmxModXVersionName(DefaultAmxModXVersion).size())));
}

// Goes to standard error so that standard output holds nothing but the plugin, preview, findings
// or module list. The temporary QByteArray lives until the end of the full expression, so the
// pointer stays valid during fputs.
void PrintError(const QString& message)
{
    std::fputs(("brastel-gen: " + message + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

void WriteStandardOutput(const QByteArray& bytes)
{
#ifdef Q_OS_WIN
    // In text mode Windows would write each "\n" as "\r\n" and so change the bytes of a plugin
    // that is already encoded.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    QFile out;
    // A write may only reach a buffer, so a full disk or a closed pipe can show up as late as the
    // flush. All three steps are therefore checked, and a failure ends in exit status 1.
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        throw Error(ErrorKind::File,
                    QStringLiteral("Cannot write to standard output. %1").arg(out.errorString()));
}

bool IsStandardInput(const QString& source)
{
    return source.isEmpty() || source == QLatin1String("-");
}

QString SourceName(const QString& source)
{
    return IsStandardInput(source) ? QStringLiteral("standard input") : source;
}

// Reads the whole source into memory and leaves its meaning to the caller. Failures are thrown as
// ErrorKind::Settings rather than File, since File would end in exit status 1.
std::string ReadSettingsSource(const QString& source)
{
    QFile in;
    bool opened = false;
    if (IsStandardInput(source)) {
        opened = in.open(stdin, QIODevice::ReadOnly);
    } else {
        in.setFileName(source);
        opened = in.open(QIODevice::ReadOnly);
    }
    // Settings that cannot be read are bad input (exit 2), with the file's usual message.
    if (!opened)
        throw Error(ErrorKind::Settings,
                    FileFailureMessage(FileAction::Open, SourceName(source), in.errorString()));
    // readAll has no failure result of its own: an empty array may mean an empty source or a
    // failed read. Only the error state checked next tells them apart.
    QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw Error(ErrorKind::Settings,
                    FileFailureMessage(FileAction::Read, SourceName(source), in.errorString()));
    // The explicit size keeps any NUL bytes in the input, which a conversion from a plain char
    // pointer would stop at.
    return std::string(content.constData(), std::size_t(content.size()));
}

// Works in three steps: parse the syntax, look up the names of the kind and the server version,
// then refuse combinations that make no sense. It reads no settings, so a wrong command line fails
// before any input is waited for. The functions that run afterwards rely on the combinations ruled
// out here.
Options ParseArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    // The descriptions are left empty because the help text comes from UsageText, not from the
    // parser. An option with a value name expects a value, one without is a mere switch.
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                    QStringLiteral("FILE"));
    const QCommandLineOption codePage(QStringLiteral("codepage"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption printDefaults(QStringLiteral("print-defaults"));
    const QCommandLineOption check(QStringLiteral("check"));
    const QCommandLineOption preview(QStringLiteral("preview"));
    const QCommandLineOption compile(QStringLiteral("compile"));
    const QCommandLineOption compiler(QStringLiteral("compiler"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption server(QStringLiteral("amxmodx"), QString(), QStringLiteral("VERSION"));
    const QCommandLineOption package(QStringLiteral("package"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions(
        {output, codePage, printDefaults, check, preview, compile, compiler, server, package, help, version});
    parser.addPositionalArgument(QStringLiteral("KIND"), QString());
    parser.addPositionalArgument(QStringLiteral("SETTINGS"), QString());

    // parse, unlike process, neither prints nor exits on an error, so a bad option takes the same
    // route as other errors and gets this program's exit status. It also leaves --help and
    // --version to the code below.
    if (!parser.parse(arguments))
        throw UsageError(parser.errorText());
    Options options;
    // Help and version return before KIND is required, so "brastel-gen --help" works on its own.
    // When both are given, help wins.
    if (parser.isSet(help)) {
        options.showHelp = true;
        return options;
    }
    if (parser.isSet(version)) {
        options.showVersion = true;
        return options;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        throw UsageError(QStringLiteral("missing KIND: one of %1").arg(KindNames()));
    // At most KIND and SETTINGS are allowed. For "menu a.json b.json" the message names the third
    // one, b.json.
    if (positional.size() > 2)
        throw UsageError(QStringLiteral("unexpected argument \"%1\"").arg(positional.at(2)));

    const std::optional<KindCommands> commands = FindKind(positional.at(0).toStdString());
    if (!commands)
        throw UsageError(
            QStringLiteral("unknown kind \"%1\": expected one of %2").arg(positional.at(0), KindNames()));

    options.kind = positional.at(0);
    options.commands = *commands;
    // value(1) gives an empty string when SETTINGS is absent, which IsStandardInput treats like
    // "-".
    options.settingsSource = positional.value(1);
    options.printDefaults = parser.isSet(printDefaults);
    options.check = parser.isSet(check);
    options.preview = parser.isSet(preview);
    options.compile = parser.isSet(compile);
    if (parser.isSet(compiler))
        options.compiler = parser.value(compiler);
    if (parser.isSet(server)) {
        options.server = AmxModXVersionNamed(parser.value(server).toStdString());
        if (!options.server)
            throw UsageError(QStringLiteral("unknown AMX Mod X version \"%1\": expected one of %2")
                                 .arg(parser.value(server), VersionNames()));
    }
    if (parser.isSet(output))
        options.outputPath = parser.value(output);
    if (parser.isSet(codePage))
        options.codePage = parser.value(codePage);
    if (parser.isSet(package))
        options.packagePath = parser.value(package);

    // Together the checks from here on leave at most one mode out of --print-defaults, --check,
    // --preview, --compile and --package, with one exception: --compile and --package may be
    // combined. A new mode needs a check against each of the others. When several rules are
    // broken, only the first is reported.
    if (options.compile && (options.printDefaults || options.check || options.preview))
        throw UsageError(QStringLiteral("--compile takes no --check, --preview or --print-defaults"));
    if (options.printDefaults && (positional.size() > 1 || options.outputPath || options.codePage))
        throw UsageError(QStringLiteral("--print-defaults takes no SETTINGS, -o or --codepage"));
    // Refusing -o here also covers --compile with --package, so a compile run never has both an
    // output path and a package path.
    if (options.packagePath &&
        (options.printDefaults || options.outputPath || options.check || options.preview))
        throw UsageError(QStringLiteral(
            "--package writes the package instead of the plugin: it takes no -o, --check, --preview or "
            "--print-defaults"));
    if (options.packagePath && options.packagePath->isEmpty())
        throw UsageError(QStringLiteral("--package needs a file name"));
    if (options.check && (options.printDefaults || options.outputPath))
        throw UsageError(QStringLiteral("--check writes no plugin: it takes no -o or --print-defaults"));
    if (options.preview && (options.printDefaults || options.outputPath || options.check))
        throw UsageError(QStringLiteral(
            "--preview prints to standard output and takes no -o, --check or --print-defaults"));
    // "-o" with an empty value counts as given, so it is refused here instead of being taken for
    // standard output.
    if (options.outputPath && options.outputPath->isEmpty())
        throw UsageError(QStringLiteral("-o needs a file name"));
    // CompilePlugin dereferences outputPath whenever packagePath is absent, without testing it
    // again. This check guarantees that one of the two is set.
    if (options.compile && !options.outputPath && !options.packagePath)
        throw UsageError(QStringLiteral(
            "--compile needs -o FILE.amxx (the compiled plugin is no text) or --package FILE.zip"));
    if (options.compiler && !options.compile)
        throw UsageError(QStringLiteral("--compiler goes with --compile"));
    // The modes named here do not use a server version, so the option is refused rather than
    // silently ignored.
    if (options.server && (options.printDefaults || options.preview || options.check))
        throw UsageError(QStringLiteral("--amxmodx goes with writing or compiling a plugin"));
    return options;
}

// The code page of the plugin; an unknown one is a usage error. Bad arguments are reported
// before standard input is read, so that a mistyped command does not wait for input first.
QString KnownCodePage(const Options& options)
{
    const QString codePage = options.codePage.value_or(PluginCodePage());
    try {
        // Whatever kind of error the check throws, it is rethrown as a usage error with the same
        // text, so an unknown code page gives exit status 2.
        RequireKnownCodePage(codePage);
    } catch (const Error& error) {
        throw UsageError(ErrorMessage(error));
    }
    return codePage;
}

// Runs what reads the settings, naming the settings source in its errors.
template <typename Read>
auto FromSettingsSource(const Options& options, Read&& read)
{
    // Stays outside the try block because the messages of ReadSettingsSource already name the
    // source, and the handler would add the name a second time. The string lives only until this
    // function returns, so the result of read must not hold a view into it.
    const std::string json = ReadSettingsSource(options.settingsSource);
    try {
        return read(json);
    } catch (const Error& error) {
        // Keeps the kind of the error, and with it the exit status, and only puts the source in
        // front, as in "standard input: " followed by the message. Exceptions of other types pass
        // through unchanged to Run.
        throw Error(error.Kind(),
                    SourceName(options.settingsSource) + QStringLiteral(": ") + ErrorMessage(error));
    }
}

// One line per finding: "error unescaped-quote rows[0].itemText: «Пункт 1»: ...".
int CheckPlugin(const Options& options)
{
    const QString codePage = KnownCodePage(options);
    const std::vector<Finding> findings = FromSettingsSource(options, [&](std::string_view json) {
        return options.commands.check(json, EncodingOfCodePage(codePage));
    });
    std::string out;
    // The loop does not stop at the first error: each finding is printed, and one error among them
    // is enough for exit status 3.
    bool anyError = false;
    for (const Finding& finding : findings) {
        anyError = anyError || finding.severity == Severity::Error;
        out.append(SeverityName(finding.severity)).append(" ").append(finding.code).append(" ");
        out.append(finding.path).append(": ").append(finding.message).append("\n");
    }
    // The lines are collected first and written in one go. If that write fails, the thrown error
    // gives status 1 even when the check found errors.
    WriteStandardOutput(QByteArray::fromStdString(out));
    return anyError ? ExitCheckFoundError : ExitSuccess;
}

int PrintPreview(const Options& options)
{
    // Tested before the settings are read, so asking for a preview of a kind without a menu does
    // not wait for standard input.
    if (!options.commands.pages)
        throw UsageError(QStringLiteral("%1 plugins have no menu to preview").arg(options.kind));
    // KnownCodePage would not be enough here: a preview has to count bytes itself, so it needs a
    // CharacterEncoding for the code page and refuses a name for which none is found.
    const QString codePage = options.codePage.value_or(PluginCodePage());
    const CharacterEncoding* encoding = FindCharacterEncoding(codePage.toStdString());
    if (!encoding) {
        throw UsageError(
            QStringLiteral("--preview counts bytes in UTF-8 or windows-1251, not in \"%1\"").arg(codePage));
    }
    const std::vector<MenuPageText> pages = FromSettingsSource(options, [&](std::string_view json) {
        return options.commands.pages(json, *encoding);
    });
    std::vector<std::string> texts;
    for (const MenuPageText& page : pages)
        texts.push_back(page.text);
    // Whether standard output is a terminal is decided here and handed over, so output sent to a
    // file or a pipe is made with the flag false.
    const std::string text = PreviewText(texts, isatty(fileno(stdout)) != 0);
    WriteStandardOutput(QByteArray(text.data(), qsizetype(text.size())));
    // An empty menu is not a failure: the note goes to standard error and the exit status remains
    // 0.
    if (pages.empty())
        PrintError(QString::fromStdString(
            TranslatedMessage("brastel-gen", "the menu has no items: the game shows nothing")));
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (pages[index].hiddenKeys.IsEmpty())
            continue;
        // The page number is added only when there is more than one page, and it counts from 1:
        // index 1 of two pages reads "page 2: " in English.
        const QString page =
            pages.size() > 1
                ? QString::fromStdString(TranslatedMessage("brastel-gen", "page %1: ")).arg(index + 1)
                : QString();
        PrintError(page + QString::fromStdString(HiddenKeysNote(pages[index].hiddenKeys)));
    }
    return ExitSuccess;
}

int GeneratePlugin(const Options& options)
{
    const QString codePage = KnownCodePage(options);
    const std::string text = FromSettingsSource(options, [&](std::string_view json) {
        const KindSettingsRead read = options.commands.read(json);
        // Here --amxmodx wins over the version in the settings, and the default comes last, as no
        // compiler takes part. Generating inside the callback means that an Error thrown by the
        // emitter also gets the name of the settings source in front.
        return read.generate(options.server.value_or(read.server.value_or(DefaultAmxModXVersion)));
    });

    // The text is generated and encoded in full before anything is written, so an error up to this
    // point leaves an existing output file as it was.
    const EncodedPluginText encoded = EncodeUtf8InCodePage(text, codePage);
    if (options.outputPath)
        SavePluginBytes(*options.outputPath, encoded.bytes);
    else
        WriteStandardOutput(encoded.bytes);

    // Replaced characters are only a warning. The plugin has been written by now and the exit
    // status stays 0.
    if (encoded.replacedCharacters > 0) {
        PrintError(QStringLiteral("%1 character(s) have no form in %2 and were written as \"?\"")
                       .arg(encoded.replacedCharacters)
                       .arg(codePage));
    }
    return ExitSuccess;
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// One line for each message of the compiler: where (the line, with the fields that wrote it
// while the code is as generated), how grave, and the text in the locale's language, with the
// plain words for the common ones on the next line.
void PrintCompilerMessages(const CompileResult& result, const KindSettingsRead& read, AmxModXVersion server)
{
    for (const CompilerMessage& message : result.report.output.messages) {
        // Starts with the part of the shown line before the first " : ", so "a : b" gives "a";
        // without that separator the whole line is kept. This place stays for messages about some
        // other file, such as an include.
        QString place = ShownCompilerLine(message, result.compiledFile).section(QStringLiteral(" : "), 0, 0);
        // Only lines of the compiled file can be traced back to settings. For these the place
        // becomes the line numbers, followed in brackets by the fields when there are any.
        if (IsAboutCompiledFile(message, result.compiledFile)) {
            place = FromUtf8(CompilerMessageLines(message));
            if (read.fieldsOf) {
                QStringList fields;
                for (const std::string& field : read.fieldsOf(server, message))
                    fields.append(FromUtf8(field));
                if (!fields.isEmpty())
                    place += QStringLiteral(" (%1)").arg(fields.join(QStringLiteral(", ")));
            }
        }
        PrintError(place + QStringLiteral(": ") + FromUtf8(CompilerMessageHeading(message)) +
                   QStringLiteral(": ") + FromUtf8(CompilerMessageText(message)));
        // The explanation is written directly rather than through PrintError, so it appears
        // indented below its message without the program name.
        if (const std::string explanation = CompilerMessageExplanation(message); !explanation.empty())
            std::fputs(("  " + FromUtf8(explanation) + QLatin1Char('\n')).toUtf8().constData(), stderr);
    }
}

// The server version of a run: --amxmodx, else the settings' "amxmodx", else the compiler's
// (when one is used), else today's AMX Mod X.
AmxModXVersion ServerVersionOf(const Options& options, const KindSettingsRead& read,
                               const std::optional<AmxxCompiler>& compiler)
{
    // With 1.9 in the settings and a 1.10 compiler the result is 1.9; the compiler's version
    // counts only if neither the option nor the settings name one. The arguments of value_or are
    // evaluated even when they are not needed, so the test of compiler must guard the access. A
    // compiler whose version is unknown leads to the default.
    return options.server.value_or(
        read.server.value_or(compiler && compiler->version ? *compiler->version : DefaultAmxModXVersion));
}

void WarnOfReplacedCharacters(const EncodedPluginText& encoded, const QString& codePage)
{
    if (encoded.replacedCharacters > 0) {
        PrintError(QStringLiteral("%1 character(s) have no form in %2 and were written as \"?\"")
                       .arg(encoded.replacedCharacters)
                       .arg(codePage));
    }
}

// Compiles the plugin's bytes with the compiler to target (empty: to memory only) and says the
// compiler's messages; nothing when the plugin did not compile, with the exit status in status.
std::optional<CompiledPlugin> CompileSource(const AmxxCompiler& compiler, const EncodedPluginText& encoded,
                                            const QString& codePage, const QString& name,
                                            const QString& target, const KindSettingsRead& read,
                                            AmxModXVersion server, int& status)
{
    // status is written only on failure, so the caller sets it to success beforehand and reads it
    // only when nothing is returned.
    CompileRequest request;
    request.program = compiler.program;
    request.source = encoded.bytes;
    request.codePage = codePage;
    request.sourceName = name + QStringLiteral(".sma");
    request.target = target;
    const CompileResult result = CompileAndWait(request);
    // Printed before the result is examined, so that warnings are also shown for a plugin that did
    // compile.
    PrintCompilerMessages(result, read, server);
    if (!result.report.Compiled()) {
        PrintError(ErrorMessage(*result.report.failure));
        // A file error means that the compiled plugin could not be stored and gives 1. Each other
        // failure counts as not compiled and gives 4. These failures are reported here and do not
        // pass through ExitStatusOf.
        status = result.report.failure->Kind() == ErrorKind::File ? ExitWriteFailed : ExitNotCompiled;
        return std::nullopt;
    }
    return result.report.plugin;
}

// Compiles the plugin with the admin's compiler into the -o file, or into the server package
// with --package; the modules it needs go to standard output, one a line, everything else to
// standard error.
int CompilePlugin(const Options& options)
{
    // The order decides which error the user sees: first the code page, then the settings, and
    // only then the search for a compiler. Bad input therefore gives status 2 even on a machine
    // without a compiler.
    const QString codePage = KnownCodePage(options);
    const KindSettingsRead read = FromSettingsSource(options, [&](std::string_view json) {
        return options.commands.read(json);
    });
    // A compiler named with --compiler is the only one tried; there is no fallback to the search
    // if it cannot be used.
    const AmxxCompiler compiler = options.compiler ? ProbeCompiler(*options.compiler) : FindCompiler();
    const AmxModXVersion server = ServerVersionOf(options, read, compiler);
    // A note about the compiler's version and the server's is only shown; compiling goes on.
    if (const std::string note = CompilerVersionNote(compiler.versionText.toStdString(), server);
        !note.empty())
        PrintError(FromUtf8(note));

    const EncodedPluginText encoded = EncodeUtf8InCodePage(read.generate(server), codePage);
    WarnOfReplacedCharacters(encoded, codePage);
    int status = ExitSuccess;
    // A package uses the plugin's own name on the server, otherwise the name follows the output
    // file. completeBaseName drops the directory and the last suffix only, so "out/my.menu.amxx"
    // gives "my.menu" and the source is called my.menu.sma.
    const QString name = options.packagePath ? QString::fromStdString(read.name)
                                             : QFileInfo(*options.outputPath).completeBaseName();
    // For a package the target is empty and the compiled bytes come back in memory, to be put into
    // the zip below.
    const std::optional<CompiledPlugin> compiled = CompileSource(compiler, encoded, codePage, name,
                                                                 options.packagePath ? QString()
                                                                                     : *options.outputPath,
                                                                 read, server, status);
    if (!compiled)
        return status;
    // Reached only after a successful compile, so a plugin that does not compile does not touch an
    // existing package file.
    if (options.packagePath)
        WriteServerPackage(*options.packagePath,
                           {read.name, encoded.bytes.toStdString(), compiled->amxx, compiled->modules});
    QByteArray modules;
    for (const std::string& module : compiled->modules)
        modules += QByteArray::fromStdString(module) + '\n';
    // Comes last, so a script that reads the module list gets it only when the plugin or package
    // has been written. A plugin that needs no modules produces empty output.
    WriteStandardOutput(modules);
    return ExitSuccess;
}

// The server package: the plugin in its code page under its name on the server (ServerPackage).
int WritePackage(const Options& options)
{
    const QString codePage = KnownCodePage(options);
    const KindSettingsRead read = FromSettingsSource(options, [&](std::string_view json) {
        return options.commands.read(json);
    });
    // The empty compiler argument shortens the choice of version to --amxmodx, then the settings,
    // then the default.
    const EncodedPluginText encoded = EncodeUtf8InCodePage(read.generate(ServerVersionOf(options, read, {})),
                                                           codePage);
    // The two empty values stand for the compiled plugin and its modules, which exist only after
    // --compile.
    WriteServerPackage(*options.packagePath,
                       {read.name, encoded.bytes.toStdString(), std::nullopt, std::nullopt});
    WarnOfReplacedCharacters(encoded, codePage);
    return ExitSuccess;
}

int ExitStatusOf(const Error& error)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new ErrorKind. Until it gets its own case, such a kind ends in the final return with
    // status 1.
    switch (error.Kind()) {
    case ErrorKind::Settings:
    case ErrorKind::Usage:
        return ExitBadInput;
    case ErrorKind::Compiler:
        return ExitNoCompiler;
    case ErrorKind::File:
    case ErrorKind::Network:
        break;
    }
    return ExitWriteFailed;
}

// Parses the arguments and hands them to one mode, whose return value becomes the exit status. The
// functions below report failures by throwing, and the handlers here turn them into one message on
// standard error and a status, so no std::exception leaves this function. Parsing is inside the
// try block for that reason.
int Run(const QStringList& arguments)
{
    try {
        const Options options = ParseArguments(arguments);
        if (options.showHelp) {
            WriteStandardOutput(UsageText().toUtf8());
            return ExitSuccess;
        }
        if (options.showVersion) {
            // BRASTEL_VERSION is joined to the neighbouring strings by the preprocessor's literal
            // concatenation, so the build must define it as a quoted string literal.
            WriteStandardOutput(QByteArrayLiteral("brastel-gen " BRASTEL_VERSION "\n"));
            return ExitSuccess;
        }
        if (options.printDefaults) {
            WriteStandardOutput(QByteArray::fromStdString(options.commands.defaults()));
            return ExitSuccess;
        }
        if (options.check)
            return CheckPlugin(options);
        if (options.preview)
            return PrintPreview(options);
        // Must be tested before packagePath. With --compile and --package together both conditions
        // hold, and WritePackage would produce a package without the compiled plugin.
        if (options.compile)
            return CompilePlugin(options);
        if (options.packagePath)
            return WritePackage(options);
        // What is left when no mode was asked for: write the plugin source to -o or standard
        // output.
        return GeneratePlugin(options);
    } catch (const Error& error) {
        PrintError(ErrorMessage(error));
        return ExitStatusOf(error);
    } catch (const std::exception& error) { // e.g. out of memory on a huge input
        // what() returns plain bytes without a stated encoding, so they are decoded as the
        // system's local 8-bit encoding.
        PrintError(QString::fromLocal8Bit(error.what()));
        return ExitWriteFailed;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to exist before QCoreApplication::arguments is called below, which returns the command
    // line from this object.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brastel-gen"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRASTEL_VERSION)); // from the build
    // Russian in a Russian locale, English otherwise (core/Messages.h).
    brastel::SetMessageLanguage(
        brastel::LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
    // Runs after the message language is set, because usage errors, translated notes and field
    // labels are all produced inside Run.
    return Run(QCoreApplication::arguments());
}
