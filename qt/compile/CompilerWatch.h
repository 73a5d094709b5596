// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/compile/AmxxCompiler.h"

#include <QObject>

#include <memory>
#include <optional>

class QProcess;

namespace brastel {

// The compiler that the program would use now (FindCompilerProgram) and the version it says it
// is, known without waiting: remembered from its last run, in this run or an earlier one; else
// asked once in the background, after which Changed tells every window. One for the whole run.
class CompilerWatch : public QObject {
    Q_OBJECT

public:
    static CompilerWatch& Instance();

    // The compiler found, with its version where known; nothing when there is none.
    std::optional<AmxxCompiler> Current();
    // Takes what a run of the compiler said about itself (a compile, the compiler dialog).
    void Ran(const AmxxCompiler& compiler);
    // Looks again, after the admin chose another compiler or the files changed.
    void LookAgain();

signals:
    void Changed();

private:
    CompilerWatch() = default;
    void Ask(const QString& program);

    std::optional<AmxxCompiler> current_;
    bool looked_ = false;
    QString asked_; // the program being asked, or asked already this run
    QProcess* process_ = nullptr;
};

} // namespace brastel
