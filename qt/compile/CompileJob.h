// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One compile by the admin's AMX Mod X compiler, in the background (Qt Core). The compiler gets a
// temporary copy of the plugin's bytes, runs from its own folder (it loads its library from the
// folder it runs in) with an empty standard input (without a file it would wait for a key), is
// started as a program with its arguments, never through a shell, and is stopped at its time
// limit or on Cancel. The run is judged by JudgeCompilerRun (core/compile/CompileReport.h); only
// a plugin that compiled is written, atomically, to the target; anything else writes nothing.

#include "core/compile/CompileReport.h"
#include "qt/compile/AmxxCompiler.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace brastel {

struct CompileRequest {
    QString program;    // the compiler: amxxpc or amxxpc.exe
    QByteArray source;  // the plugin file's bytes, in codePage
    QString codePage;   // of source: the compiler echoes its texts in it
    QString sourceName; // "deathrun.sma": the temporary copy's name, which messages show
    QString target;     // where the .amxx goes; empty for nowhere (the caller keeps the bytes)
    int timeLimitMs = DefaultTimeLimitMs;

    // A compile of a generated plugin takes well under a second; a compiler that takes this long
    // waits for something it will not get.
    static constexpr int DefaultTimeLimitMs = 60000;
};

struct CompileResult {
    // The compiler's messages, and the plugin or why there is none: the compiler's errors, an
    // invalid .amxx, a compiler that is missing, broken or no compiler, the time limit, a cancel
    // or a target that could not be written. Texts are in the chosen language.
    CompileReport report;
    std::optional<AmxxCompiler> compiler; // what the compiler said it is, once it ran
    QString compiledFile;                 // the temporary copy, as the messages name it
    QString writtenFile;                  // the .amxx written; empty when nothing was
    bool cancelled = false;
};

class CompileJob : public QObject {
    Q_OBJECT

public:
    explicit CompileJob(QObject* parent = nullptr);
    ~CompileJob() override; // stops a running compiler

    // Starts a compile; Finished follows, also for a request that fails at once (a missing
    // compiler), but never before Start has returned. One compile at a time: a running one is
    // cancelled first.
    void Start(const CompileRequest& request);
    // Stops the compiler; Finished follows with cancelled set and nothing written.
    void Cancel();
    bool IsRunning() const;

signals:
    void Finished(const brastel::CompileResult& result);

private:
    class Run;
    std::unique_ptr<Run> run_;
};

// The same compile, waited for (brastel-gen): runs an event loop until it is done.
CompileResult CompileAndWait(const CompileRequest& request);

// A message's line as the compiler printed it, with the temporary copy's folder left out:
// "deathrun.sma(47) : error 017: undefined symbol "hp_max"".
QString ShownCompilerLine(const CompilerMessage& message, const QString& compiledFile);

// True for a message about the compiled plugin itself, not about one of its include files.
bool IsAboutCompiledFile(const CompilerMessage& message, const QString& compiledFile);

} // namespace brastel
