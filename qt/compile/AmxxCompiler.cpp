// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/compile/AmxxCompiler.h"

#include "core/compile/CompileMessages.h"
#include "core/compile/CompilerOutput.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>

namespace brastel {

namespace {

// The version that a compiler said it is when it last ran, and which compiler that was.
const QString VersionSettingsKey = QStringLiteral("compiler/version");
// Written together with VersionSettingsKey: the stored version counts only for the program whose
// absolute path stands here.
const QString VersionProgramKey = QStringLiteral("compiler/versionOf");

// Callers fill in "%1" and "%2" with arg() afterwards, so the text that comes back has to keep
// these marks.
QString Tr(std::string_view text)
{
    return QString::fromStdString(CompileMessage(text));
}

// Each call opens the same per-user INI file anew. QSettings cannot be copied; returning it works
// because the object is built directly in the caller's variable.
QSettings ProgramSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brastel"),
                     QStringLiteral("Brastel"));
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Only builds the error, with the hint where to get the compiler added; the caller has to throw
// it.
Error Broken(const QString& message)
{
    return Error(ErrorKind::Compiler, message + QLatin1Char(' ') + CompilerOrigin());
}

// The scripting folders of the usual installs: Counter-Strike from Steam, a dedicated server
// (HLDS) from SteamCMD or the old update tool, and AMX Mod X packages just unpacked.
QStringList UsualFolders()
{
    const QString scripting = QStringLiteral("cstrike/addons/amxmodx/scripting");
    const QString home = QDir::homePath();
    QStringList games;
#ifdef Q_OS_WIN
    for (const QString& programs :
         {qEnvironmentVariable("ProgramFiles(x86)"), qEnvironmentVariable("ProgramFiles")}) {
        // An unset variable reads as empty and would leave a path that starts at the root of the
        // drive.
        if (programs.isEmpty())
            continue;
        games << programs + QStringLiteral("/Steam/steamapps/common/Half-Life")
              << programs + QStringLiteral("/Valve/HLServer");
    }
    games << QStringLiteral("C:/HLDS") << QStringLiteral("C:/hlserver")
          << QStringLiteral("C:/Steam/steamapps/common/Half-Life");
#else
    for (const QString& steam : {QStringLiteral("/.steam/steam"), QStringLiteral("/.local/share/Steam"),
                                 QStringLiteral("/.steam/debian-installation"), QStringLiteral("/Steam")})
        games << home + steam + QStringLiteral("/steamapps/common/Half-Life");
    games << home + QStringLiteral("/hlds") << home + QStringLiteral("/steamcmd/hlds")
          << QStringLiteral("/opt/hlds") << QStringLiteral("/srv/hlds");
#endif
    QStringList folders;
    for (const QString& game : games)
        folders << game + QLatin1Char('/') + scripting;
    // An AMX Mod X package unpacked as it came: amxmodx-1.8.2-base-windows/addons/amxmodx/scripting.
    for (const QString& place : {QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                                 QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)}) {
        if (place.isEmpty())
            continue;
        const QDir dir(place);
        // The names come in falling order, so 1.9.0 is tried before 1.8.2. They compare as text
        // and not as version numbers.
        for (const QString& package :
             dir.entryList({QStringLiteral("amxmodx*")}, QDir::Dirs | QDir::NoDotAndDotDot,
                           QDir::Name | QDir::Reversed))
            folders << dir.filePath(package + QStringLiteral("/addons/amxmodx/scripting"));
    }
    return folders;
}

// What ProbeCompiler found for a program file as it was then (its size and time), for this run.
struct Probed {
    qint64 size;
    QDateTime modified;
    AmxxCompiler compiler;
};

// Guards the table of ProbedCompilers; hold it for as long as a reference or iterator into the
// table is in use.
QMutex probedMutex;
QHash<QString, Probed>& ProbedCompilers()
{
    static QHash<QString, Probed> probed;
    return probed;
}

} // namespace

QString CompilerProgramName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("amxxpc.exe");
#else
    return QStringLiteral("amxxpc");
#endif
}

QString CompilerLibraryName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("amxxpc32.dll");
#else
    return QStringLiteral("amxxpc32.so");
#endif
}

QString CompilerOrigin()
{
    return Tr(
        "The AMX Mod X compiler comes with AMX Mod X: amxxpc with amxxpc32.so on Linux, amxxpc.exe with "
        "amxxpc32.dll on Windows, in the folder addons/amxmodx/scripting of a server or of the AMX Mod X "
        "package from amxmodx.org.");
}

// The order is the priority: the environment variable, the program the user chose, the search
// path, then the usual folders. The entries are mere paths, and FindCompilerProgram tests whether
// a file is there.
QStringList CompilerCandidates()
{
    QStringList candidates;
    if (const QString configured = qEnvironmentVariable("BRASTEL_AMXXPC"); !configured.isEmpty())
        candidates << configured;
    if (const QString chosen = ChosenCompilerProgram(); !chosen.isEmpty())
        candidates << chosen;
    const QString inPath = QStandardPaths::findExecutable(CompilerProgramName());
    if (!inPath.isEmpty())
        candidates << inPath;
    for (const QString& folder : UsualFolders())
        candidates << folder + QLatin1Char('/') + CompilerProgramName();
    return candidates;
}

// The first candidate that is a file wins, even if it cannot run or lacks its library.
// CheckCompilerFiles then reports that, and no later candidate is tried in its place. A configured
// or chosen path with no file behind it is passed over.
std::optional<QString> FindCompilerProgram()
{
    for (const QString& candidate : CompilerCandidates()) {
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).absoluteFilePath();
    }
    return std::nullopt;
}

Error NoCompilerFound()
{
    return Error(
        ErrorKind::Compiler,
        Tr("No AMX Mod X compiler was found: choose it in «Компилятор AMX Mod X», pass it to brastel-gen "
           "with --compiler, or name it in BRASTEL_AMXXPC.") +
            QLatin1Char(' ') + CompilerOrigin());
}

// Looks at the files without starting anything. The checks go from the program to its library, so
// the message names the first thing that is wrong and not just a failed start.
void CheckCompilerFiles(const QString& program)
{
    const QFileInfo file(program);
    const QString path = Native(file.absoluteFilePath());
    if (!file.exists())
        throw Broken(Tr("The AMX Mod X compiler \"%1\" does not exist.").arg(path));
    if (!file.isFile() || !file.isExecutable())
        throw Broken(Tr("\"%1\" is no program that can be run.").arg(path));
    if (!QFileInfo(file.absoluteDir().filePath(CompilerLibraryName())).isFile())
        throw Broken(Tr("The AMX Mod X compiler \"%1\" is incomplete: its library %2 is not beside it.")
                         .arg(path, CompilerLibraryName()));
}

// Judges the output alone and starts nothing. It throws unless the output holds a version text.
AmxxCompiler CompilerOfOutput(const QString& program, const QByteArray& output)
{
    const QString path = Native(QFileInfo(program).absoluteFilePath());
    // Comes before the version check so that a library that does not load gets its own message,
    // and not the one for a program that is no compiler.
    if (output.contains("compiler failed to instantiate"))
        throw Broken(Tr("The AMX Mod X compiler \"%1\" cannot load its library %2: the library is damaged or "
                        "made for another system.")
                         .arg(path, CompilerLibraryName()));
    const CompilerOutput read = ReadCompilerOutput(
        std::string_view(output.constData(), std::size_t(output.size())));
    if (read.versionText.empty()) {
        // Quotes just the first line of what the program said, cut to 120 characters in the
        // message, so that a talkative program does not flood it.
        const QString said =
            QString::fromLocal8Bit(output).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
        throw Broken(said.isEmpty()
                         ? Tr("\"%1\" is no AMX Mod X compiler: it said nothing.").arg(path)
                         : Tr("\"%1\" is no AMX Mod X compiler: it says «%2».").arg(path, said.left(120)));
    }
    // The path is made absolute because RememberedCompiler later compares it as text with an
    // absolute path.
    return {QFileInfo(program).absoluteFilePath(), QString::fromStdString(read.versionText),
            AmxModXVersionOfCompiler(read.versionText)};
}

// Runs the program without arguments and reads its version from what it prints. Blocks the calling
// thread; the time limit counts separately for the start and for the finish.
AmxxCompiler ProbeCompiler(const QString& program, int timeLimitMs)
{
    CheckCompilerFiles(program);
    const QFileInfo file(program);
    QProcess process;
    process.setProgram(file.absoluteFilePath());
    process.setWorkingDirectory(file.absolutePath());
    // A program that reads its input meets the end of it at once and does not wait for a user.
    process.setStandardInputFile(QProcess::nullDevice());
    // Puts both output streams into one, so readAll() gets the text whichever stream the program
    // writes to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted(timeLimitMs))
        throw Broken(
            Tr("\"%1\" cannot be started: %2.").arg(Native(file.absoluteFilePath()), process.errorString()));
    if (!process.waitForFinished(timeLimitMs)) {
        process.kill();
        // kill() does not wait for the end, so this lets the process go before the QProcess object
        // is destroyed.
        process.waitForFinished();
        throw Broken(Tr("\"%1\" did not answer within %2 s: it is no AMX Mod X compiler, or it waits for "
                        "something.")
                         .arg(Native(file.absoluteFilePath()))
                         .arg(timeLimitMs / 1000.0));
    }
    // The exit code is not looked at; the output decides. CompilerOfOutput throws for anything
    // unrecognised, so only a compiler that gave its version is remembered.
    const AmxxCompiler compiler = CompilerOfOutput(program, process.readAll());
    RememberCompilerVersion(compiler);
    return compiler;
}

// Starts the compiler only if this run has no result yet for the same path, size and modification
// time. A program file that was replaced is therefore probed again.
AmxxCompiler FindCompiler()
{
    const std::optional<QString> program = FindCompilerProgram();
    if (!program)
        throw NoCompilerFound();
    const QFileInfo file(*program);
    {
        // The lock covers just the lookup and is free while ProbeCompiler runs, which can take
        // seconds. Two threads may then probe the same program; the later insert replaces the
        // earlier one.
        const QMutexLocker lock(&probedMutex);
        const auto found = ProbedCompilers().constFind(*program);
        if (found != ProbedCompilers().cend() && found->size == file.size() &&
            found->modified == file.lastModified())
            return found->compiler;
    }
    AmxxCompiler compiler = ProbeCompiler(*program);
    const QMutexLocker lock(&probedMutex);
    // Reached only after a successful probe. A failure throws before this, so the next call tries
    // again.
    ProbedCompilers().insert(*program, {file.size(), file.lastModified(), compiler});
    return compiler;
}

// Stores the absolute path, so the choice does not depend on the working directory of a later run.
// Whether the program is a compiler is not tested here.
void RememberChosenCompiler(const QString& program)
{
    QSettings settings = ProgramSettings();
    settings.setValue(CompilerSettingsKey, QFileInfo(program).absoluteFilePath());
    settings.sync();
}

// Removes only the choice; the remembered version and its program path stay in the settings.
void ForgetChosenCompiler()
{
    QSettings settings = ProgramSettings();
    settings.remove(CompilerSettingsKey);
    settings.sync();
}

// Empty when nothing was chosen, which CompilerCandidates tests for.
QString ChosenCompilerProgram()
{
    return ProgramSettings().value(CompilerSettingsKey).toString();
}

// There is room for one compiler: remembering another overwrites the path and version of the last.
void RememberCompilerVersion(const AmxxCompiler& compiler)
{
    QSettings settings = ProgramSettings();
    // With both values unchanged there is nothing to write, so repeated probes of one compiler
    // leave the settings file alone.
    if (settings.value(VersionProgramKey).toString() == compiler.program &&
        settings.value(VersionSettingsKey).toString() == compiler.versionText)
        return;
    settings.setValue(VersionProgramKey, compiler.program);
    settings.setValue(VersionSettingsKey, compiler.versionText);
    settings.sync();
}

// Answers from the settings without starting the program or looking at its file, so the version is
// the one it gave when last probed.
std::optional<AmxxCompiler> RememberedCompiler(const QString& program)
{
    const QSettings settings = ProgramSettings();
    const QString absolute = QFileInfo(program).absoluteFilePath();
    // The test for an empty program is needed because a path that was never stored reads as an
    // empty string too.
    if (program.isEmpty() || settings.value(VersionProgramKey).toString() != absolute)
        return std::nullopt;
    const QString versionText = settings.value(VersionSettingsKey).toString();
    // Only the version text is stored; the AMX Mod X version is worked out from it again, by the
    // same function as in CompilerOfOutput.
    return AmxxCompiler{absolute, versionText, AmxModXVersionOfCompiler(versionText.toStdString())};
}

} // namespace brastel
