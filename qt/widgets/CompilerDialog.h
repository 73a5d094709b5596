// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/compile/AmxxCompiler.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class CompilerDialog;
}

namespace brastel {

// «Компилятор AMX Mod X»: the compiler that every window compiles with. It shows the compiler in
// use and the version it says it is, or why it cannot be used (missing, without its library, no
// compiler), with where the compiler comes from. An empty path means "look for it": BRASTEL_AMXXPC,
// PATH, the usual folders. OK keeps the choice in the program's settings, for brastel-gen too;
// it is refused while the path names no compiler that answers.
class CompilerDialog : public QDialog {
    Q_OBJECT

public:
    explicit CompilerDialog(QWidget* parent = nullptr);
    ~CompilerDialog() override;

    // Asks the compiler at the path in the edit (or the one found) what it is, and shows it.
    void CheckPath();
    void accept() override;

private:
    void Choose();

    std::unique_ptr<Ui::CompilerDialog> ui_;
    std::optional<AmxxCompiler> checked_; // what the path's compiler said it is
};

} // namespace brastel
