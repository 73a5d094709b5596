// brastel-gen: writes a plugin from a settings JSON without any window.
//
//     brastel-gen KIND [SETTINGS] [-o FILE] [--codepage NAME]
//     brastel-gen KIND --print-defaults
//
// Exit status: 0 success, 1 the output could not be written, 2 bad input.

#include "cli/SettingsJson.h"
#include "core/PluginFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace brastel;

constexpr int ExitSuccess = 0;
constexpr int ExitWriteFailed = 1;
constexpr int ExitBadInput = 2;

class BadInput : public std::runtime_error {
public:
    explicit BadInput(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

class WriteFailed : public std::runtime_error {
public:
    explicit WriteFailed(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct Options {
    PluginKind kind = PluginKind::Menu;
    QString settingsSource;  // a file name; empty or "-" for standard input
    std::optional<QString> outputPath;
    std::optional<QString> codePage;
    bool printDefaults = false;
    bool showHelp = false;
};

const QString UsageText = QStringLiteral(
    "Usage: brastel-gen KIND [SETTINGS] [-o FILE] [--codepage NAME]\n"
    "       brastel-gen KIND --print-defaults\n"
    "\n"
    "Writes the AMX Mod X plugin source of KIND (menu, vip, deathrun, jailbreak) from the\n"
    "settings in SETTINGS, a JSON object whose keys are the settings' field names (standard\n"
    "input when SETTINGS is absent or -). Left-out keys keep their defaults.\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE   write the plugin to FILE exactly (default: standard output)\n"
    "  --codepage NAME     code page of the plugin (default: BRASTEL_CODEPAGE, else windows-1251)\n"
    "  --print-defaults    print the default settings of KIND as JSON\n"
    "  -h, --help          show this help\n"
    "\n"
    "Exit status: 0 success, 1 the output could not be written, 2 bad input.\n");

void PrintError(const QString& message)
{
    std::fputs(("brastel-gen: " + message + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

void WriteStandardOutput(const QByteArray& bytes)
{
#ifdef Q_OS_WIN
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        throw WriteFailed(QStringLiteral("Cannot write to standard output. %1").arg(out.errorString()));
}

bool IsStandardInput(const QString& source)
{
    return source.isEmpty() || source == QLatin1String("-");
}

QString SourceName(const QString& source)
{
    return IsStandardInput(source) ? QStringLiteral("standard input") : source;
}

QByteArray ReadSettingsSource(const QString& source)
{
    QFile in;
    bool opened = false;
    if (IsStandardInput(source)) {
        opened = in.open(stdin, QIODevice::ReadOnly);
    } else {
        in.setFileName(source);
        opened = in.open(QIODevice::ReadOnly);
    }
    if (!opened)
        throw BadInput(QStringLiteral("Cannot open file \"%1\". %2").arg(SourceName(source), in.errorString()));
    QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw BadInput(QStringLiteral("Cannot read \"%1\". %2").arg(SourceName(source), in.errorString()));
    return content;
}

Options ParseArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")}, QString(), QStringLiteral("FILE"));
    const QCommandLineOption codePage(QStringLiteral("codepage"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption printDefaults(QStringLiteral("print-defaults"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({output, codePage, printDefaults, help});
    parser.addPositionalArgument(QStringLiteral("KIND"), QString());
    parser.addPositionalArgument(QStringLiteral("SETTINGS"), QString());

    if (!parser.parse(arguments))
        throw BadInput(parser.errorText());
    Options options;
    if (parser.isSet(help)) {
        options.showHelp = true;
        return options;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        throw BadInput(QStringLiteral("missing KIND: one of %1").arg(PluginKindNames().join(QStringLiteral(", "))));
    if (positional.size() > 2)
        throw BadInput(QStringLiteral("unexpected argument \"%1\"").arg(positional.at(2)));

    const auto kind = PluginKindFromName(positional.at(0));
    if (!kind) {
        throw BadInput(QStringLiteral("unknown kind \"%1\": expected one of %2")
                           .arg(positional.at(0), PluginKindNames().join(QStringLiteral(", "))));
    }

    options.kind = *kind;
    options.settingsSource = positional.value(1);
    options.printDefaults = parser.isSet(printDefaults);
    if (parser.isSet(output))
        options.outputPath = parser.value(output);
    if (parser.isSet(codePage))
        options.codePage = parser.value(codePage);

    if (options.printDefaults && (positional.size() > 1 || options.outputPath || options.codePage))
        throw BadInput(QStringLiteral("--print-defaults takes no SETTINGS, -o or --codepage"));
    if (options.outputPath && options.outputPath->isEmpty())
        throw BadInput(QStringLiteral("-o needs a file name"));
    return options;
}

// Bad arguments are reported before standard input is read, so that a mistyped command does
// not wait for input first.
int GeneratePlugin(const Options& options)
{
    const QString codePage = options.codePage.value_or(PluginCodePage());
    try {
        RequireKnownCodePage(codePage);
    } catch (const Error& error) {
        throw BadInput(error.Message());
    }

    const QByteArray json = ReadSettingsSource(options.settingsSource);
    std::string text;
    try {
        text = GeneratePluginFromJson(options.kind, json);
    } catch (const SettingsJsonError& error) {
        throw BadInput(SourceName(options.settingsSource) + QStringLiteral(": ") + error.message());
    }

    const EncodedPluginText encoded = EncodePluginText(QString::fromStdString(text), codePage);
    if (options.outputPath) {
        try {
            SavePluginBytes(*options.outputPath, encoded.bytes);
        } catch (const Error& error) {
            throw WriteFailed(error.Message());
        }
    } else {
        WriteStandardOutput(encoded.bytes);
    }

    if (encoded.replacedCharacters > 0) {
        PrintError(QStringLiteral("%1 character(s) have no form in %2 and were written as \"?\"")
                       .arg(encoded.replacedCharacters)
                       .arg(codePage));
    }
    return ExitSuccess;
}

int Run(const QStringList& arguments)
{
    try {
        const Options options = ParseArguments(arguments);
        if (options.showHelp) {
            WriteStandardOutput(UsageText.toUtf8());
            return ExitSuccess;
        }
        if (options.printDefaults) {
            WriteStandardOutput(DefaultSettingsJson(options.kind));
            return ExitSuccess;
        }
        return GeneratePlugin(options);
    } catch (const BadInput& error) {
        PrintError(error.message());
        return ExitBadInput;
    } catch (const WriteFailed& error) {
        PrintError(error.message());
        return ExitWriteFailed;
    } catch (const std::exception& error) {  // e.g. out of memory on a huge input
        PrintError(QString::fromLocal8Bit(error.what()));
        return ExitWriteFailed;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brastel-gen"));
    return Run(QCoreApplication::arguments());
}
