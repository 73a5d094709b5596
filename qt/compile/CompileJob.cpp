// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/compile/CompileJob.h"

#include "core/compile/CompileMessages.h"
#include "qt/files/FileError.h"
#include "qt/files/PluginFile.h"
#include "qt/files/PluginText.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace brastel {

namespace {

// A null argument means the text has no place marker, so arg() is skipped; Qt warns when it finds
// nothing to replace.
Error CompileFailure(std::string_view text, const QString& argument = QString())
{
    QString message = QString::fromStdString(CompileMessage(text));
    if (!argument.isNull())
        message = message.arg(argument);
    return Error(ErrorKind::Compiler, message);
}

// The temporary copy's name: the file name alone, ending in ".sma".
QString CopyName(const QString& sourceName)
{
    // Only the last part of the path is kept, so "maps/deathrun" becomes "deathrun.sma", while
    // "Deathrun.SMA" stays as it is.
    QString name = QFileInfo(sourceName).fileName();
    // A name such as ".sma" has an empty base name, which would leave nothing to name the .amxx
    // after; it becomes "plugin.sma".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("plugin.sma");
    if (!name.endsWith(QStringLiteral(".sma"), Qt::CaseInsensitive))
        name += QStringLiteral(".sma");
    return name;
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

// One compile from start to Finished.
class CompileJob::Run : public QObject {
public:
    Run(CompileJob& job, const CompileRequest& request) : job_(job), request_(request)
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { Stop(false); });
        connect(&process_, &QProcess::finished, this, &Run::Ended);
        connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // QProcess emits finished after a crash too, so Ended reports that; only a failed
            // start brings no finished signal and must be reported from here.
            if (error != QProcess::FailedToStart)
                return;
            // Both values go into one arg() call, so a "%2" inside the program's path is not taken
            // for the second place marker.
            const Error failure(ErrorKind::Compiler,
                                QString::fromStdString(CompileMessage("\"%1\" cannot be started: %2."))
                                        .arg(QDir::toNativeSeparators(request_.program),
                                             process_.errorString()) +
                                    QLatin1Char(' ') + CompilerOrigin());
            // Reported inside start(): Finished waits until Start has returned.
            QTimer::singleShot(0, this, [this, failure] { Finish(failure); });
        });
    }

    ~Run() override
    {
        // The signals are cut off first, since waitForFinished can emit finished and would call
        // Ended on a run that is being destroyed.
        if (process_.state() != QProcess::NotRunning) {
            process_.disconnect(this);
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    void Begin()
    {
        try {
            CheckCompilerFiles(request_.program);
            if (!folder_.isValid())
                throw FileError(FileAction::Create, QDir::tempPath(), folder_.errorString());
            const QString copy = folder_.filePath(CopyName(request_.sourceName));
            // The compiler is given this very spelling, and IsAboutCompiledFile later compares it
            // with the file name in each message.
            result_.compiledFile = QDir::toNativeSeparators(copy);
            QFile file(copy);
            // The flush brings out a write error that buffering would hide, such as a full disk,
            // before the compiler reads a cut-off copy.
            if (!file.open(QIODevice::WriteOnly) || file.write(request_.source) != request_.source.size() ||
                !file.flush())
                throw FileError(FileAction::Create, copy, file.errorString());
            file.close();
            // completeBaseName drops just the last suffix: "deathrun.v2.sma" gives
            // "deathrun.v2.amxx" beside the copy.
            output_ = QFileInfo(copy).path() + QLatin1Char('/') + QFileInfo(copy).completeBaseName() +
                      QStringLiteral(".amxx");
        } catch (const Error& error) {
            // Finished follows once Start has returned, as for a compile that ran.
            QTimer::singleShot(0, this, [this, error] { Finish(error); });
            return;
        }
        const QFileInfo program(request_.program);
        process_.setProgram(program.absoluteFilePath());
        process_.setArguments(
            {result_.compiledFile, QStringLiteral("-o") + QDir::toNativeSeparators(output_)});
        process_.setWorkingDirectory(program.absolutePath());
        process_.setStandardInputFile(QProcess::nullDevice());
        // Standard error joins standard output, so the one readAll in Ended gets the banner and
        // all messages together.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        timer_.start(request_.timeLimitMs);
        process_.start();
    }

    // Stops the compiler: cancelled by the user, or at the time limit.
    void Stop(bool cancelled)
    {
        // A finished run has already moved its result out, so a late cancel or timeout must not
        // report again.
        if (finished_)
            return;
        result_.cancelled = cancelled;
        // Without this, the kill would reach Ended through waitForFinished, and the run would be
        // judged as a crash instead of a cancel or a timeout.
        process_.disconnect(this);
        process_.kill();
        process_.waitForFinished(5000);
        // The limit is shown in seconds: 60000 ms reads as 60, 1500 ms as 1.5.
        if (cancelled)
            Finish(CompileFailure("The compile was cancelled; nothing was written."));
        else
            Finish(CompileFailure(
                "The AMX Mod X compiler did not finish within %1 s and was stopped; nothing was "
                "written.",
                QString::number(request_.timeLimitMs / 1000.0)));
    }

    bool Running() const { return !finished_; }

private:
    void Ended(int exitCode, QProcess::ExitStatus status)
    {
        timer_.stop();
        const QByteArray raw = process_.readAll();
        CompilerRun run;
        // The report takes UTF-8 text, decoded with the plugin's code page; the undecoded bytes
        // are kept for CompilerOfOutput below.
        run.output = Utf8(DecodePluginText(raw, request_.codePage));
        run.exitStatus = exitCode;
        QFile amxx(output_);
        if (amxx.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = amxx.readAll();
            run.amxx = std::string(bytes.constData(), std::size_t(bytes.size()));
        }
        // Judged before the checks below, because Fail replaces only the plugin and the failure:
        // the compiler's messages stay in the report. When several checks fail, the last one gives
        // the reason.
        result_.report = JudgeCompilerRun(run);
        try {
            result_.compiler = CompilerOfOutput(request_.program, raw);
            // Reached only when CompilerOfOutput did not throw, so output without a compiler's
            // banner leaves the remembered version alone.
            RememberCompilerVersion(*result_.compiler);
        } catch (const Error& error) {
            Fail(error);
        }
        if (status == QProcess::CrashExit)
            Fail(CompileFailure("The AMX Mod X compiler stopped unexpectedly (%1); nothing was written.",
                                process_.errorString()));
        if (result_.report.Compiled() && !request_.target.isEmpty()) {
            try {
                const std::string& bytes = result_.report.plugin->amxx;
                // Throws when the save fails, which leaves writtenFile empty and turns the
                // compiled plugin into a failure.
                SavePluginBytes(request_.target, QByteArray(bytes.data(), qsizetype(bytes.size())));
                result_.writtenFile = request_.target;
            } catch (const Error& error) {
                Fail(error);
            }
        }
        Finish();
    }

    // The run gives no plugin, for this reason: it is the one the result reports.
    void Fail(const Error& error)
    {
        result_.report.plugin.reset();
        result_.report.failure = error;
    }

    void Finish(const Error& error)
    {
        Fail(error);
        Finish();
    }

    void Finish()
    {
        // A Finish queued by a failed start can still arrive after Stop has ended the run; this
        // keeps Finished to one emission for each run.
        if (finished_)
            return;
        finished_ = true;
        timer_.stop();
        // Finished may start the next compile, which deletes this run: emitted last.
        const CompileResult result = std::move(result_);
        // The slots get a reference to the local result, not to a member, and nothing of this run
        // is touched afterwards.
        emit job_.Finished(result);
    }

    CompileJob& job_;
    CompileRequest request_;
    // Declared before process_ and so destroyed after it: the folder is removed only once the
    // process object is gone. The copy stays on disk until the run is deleted.
    QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/brastel-compile-XXXXXX")};
    QString output_;
    QProcess process_;
    QTimer timer_;
    CompileResult result_;
    bool finished_ = false;
};

CompileJob::CompileJob(QObject* parent) : QObject(parent) {}

// Defined here because unique_ptr needs the complete Run to delete it, and the header only
// declares that class.
CompileJob::~CompileJob() = default;

void CompileJob::Start(const CompileRequest& request)
{
    // The cancelled compile emits its own Finished inside this call, before the new run exists.
    if (IsRunning())
        Cancel();
    // The earlier run may be the sender of the signal that got us here: it goes later.
    if (run_)
        run_.release()->deleteLater();
    run_ = std::make_unique<Run>(*this, request);
    // run_ is set before this call, so IsRunning is already true while the compile is being
    // prepared.
    run_->Begin();
}

void CompileJob::Cancel()
{
    if (run_)
        run_->Stop(true);
}

bool CompileJob::IsRunning() const
{
    // A finished run stays in run_ until the next Start, so the pointer alone does not tell.
    return run_ && run_->Running();
}

CompileResult CompileAndWait(const CompileRequest& request)
{
    CompileJob job;
    QEventLoop loop;
    CompileResult result;
    QObject::connect(&job, &CompileJob::Finished, &loop, [&](const CompileResult& finished) {
        result = finished;
        loop.quit();
    });
    job.Start(request);
    // A quit() before exec() would be lost and the loop would never end; this works because
    // Finished never comes from inside Start.
    loop.exec();
    return result;
}

bool IsAboutCompiledFile(const CompilerMessage& message, const QString& compiledFile)
{
    return QString::fromStdString(message.file) == compiledFile;
}

QString ShownCompilerLine(const CompilerMessage& message, const QString& compiledFile)
{
    QString line = QString::fromStdString(message.compilerLine);
    const QString folder = QFileInfo(compiledFile).path();
    // For "/tmp/brastel-compile-Ab12Cd/deathrun.sma", 40 characters long with a 12-character file
    // name, the first 28 go and the line starts at "deathrun.sma". Lines about other files in that
    // folder lose the folder and the separator after it; lines from elsewhere stay whole.
    if (IsAboutCompiledFile(message, compiledFile) && line.startsWith(compiledFile))
        line.remove(0, compiledFile.size() - QFileInfo(compiledFile).fileName().size());
    else if (!folder.isEmpty() && line.startsWith(QDir::toNativeSeparators(folder)))
        line.remove(0, QDir::toNativeSeparators(folder).size() + 1);
    return line;
}

} // namespace brastel
