// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/compile/CompilerWatch.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace brastel {

namespace {

// A compiler says its banner at once; a program that takes longer is no compiler.
constexpr int AskTimeLimitMs = 10000;

} // namespace

CompilerWatch& CompilerWatch::Instance()
{
    static CompilerWatch watch;
    return watch;
}

std::optional<AmxxCompiler> CompilerWatch::Current()
{
    if (looked_)
        return current_;
    looked_ = true;
    current_.reset();
    const std::optional<QString> program = FindCompilerProgram();
    if (!program)
        return current_;
    if (const std::optional<AmxxCompiler> remembered = RememberedCompiler(*program);
        remembered && remembered->version) {
        current_ = remembered;
        return current_;
    }
    current_ = AmxxCompiler{*program, QString(), std::nullopt};
    Ask(*program);
    return current_;
}

void CompilerWatch::Ran(const AmxxCompiler& compiler)
{
    RememberCompilerVersion(compiler);
    if (current_ == compiler && looked_)
        return;
    current_ = compiler;
    looked_ = true;
    emit Changed();
}

void CompilerWatch::LookAgain()
{
    looked_ = false;
    asked_.clear();
    Current();
    emit Changed();
}

// Runs the program once in the background, as ProbeCompiler does in the foreground.
void CompilerWatch::Ask(const QString& program)
{
    if (asked_ == program)
        return;
    asked_ = program;
    try {
        CheckCompilerFiles(program);
    } catch (const Error&) {
        return; // a compile says what is wrong with it
    }
    if (process_)
        process_->deleteLater();
    process_ = new QProcess(this);
    QProcess* process = process_;
    const QFileInfo file(program);
    process->setProgram(file.absoluteFilePath());
    process->setWorkingDirectory(file.absolutePath());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::MergedChannels);
    QTimer::singleShot(AskTimeLimitMs, process, [process] { process->kill(); });
    connect(process, &QProcess::finished, this, [this, process, program](int, QProcess::ExitStatus status) {
        process->deleteLater();
        if (process_ == process)
            process_ = nullptr;
        if (status != QProcess::NormalExit)
            return;
        try {
            Ran(CompilerOfOutput(program, process->readAll()));
        } catch (const Error&) {
            // No compiler: a compile says so in full.
        }
    });
    process->start();
}

} // namespace brastel
