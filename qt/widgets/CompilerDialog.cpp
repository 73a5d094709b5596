// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/CompilerDialog.h"

#include "ui_CompilerDialog.h"

#include "qt/compile/CompilerWatch.h"
#include "qt/files/FileError.h"
#include "qt/widgets/SaveAsSma.h"

#include <QDir>
#include <QPushButton>

namespace brastel {

namespace {

// Lets the user name the compiler program, asks that program for its version and shows the answer
// or the failure. CheckPath does the asking and leaves the result in checked_; typing empties
// checked_ again, so that it does not describe an older path. OK stores a path only once checked_
// is filled, while an empty path drops the stored choice.
const QString CompilerFilter = QStringLiteral("Компилятор AMX Mod X (amxxpc amxxpc.exe)");

// A compiler with an unknown version still gets a text, not an error: only its version is empty,
// and CheckPath counts it as usable.
QString VersionText(const AmxxCompiler& compiler)
{
    if (!compiler.version)
        return QStringLiteral(
                   "Компилятор называет себя версией %1 — это не одна из версий AMX Mod X, для которых "
                   "пишутся плагины (1.8.2, 1.9, 1.10).")
            .arg(compiler.versionText);
    const std::string_view name = AmxModXVersionName(*compiler.version);
    return QStringLiteral("Компилятор AMX Mod X %1 (он называет себя %2).")
        .arg(QString::fromUtf8(name.data(), qsizetype(name.size())), compiler.versionText);
}

} // namespace

CompilerDialog::CompilerDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CompilerDialog>())
{
    ui_->setupUi(this);
    ui_->CompilerPath->setText(QDir::toNativeSeparators(ChosenCompilerProgram()));
    connect(ui_->CompilerPath, &QLineEdit::editingFinished, this, &CompilerDialog::CheckPath);
    // Qt emits textEdited for typing but not for setText. OK is enabled again after a refused
    // path, since accept checks the new one itself.
    connect(ui_->CompilerPath, &QLineEdit::textEdited, this, [this] {
        checked_.reset();
        ui_->Buttons->button(QDialogButtonBox::Ok)->setEnabled(true);
    });
    connect(ui_->ChooseCompiler, &QPushButton::clicked, this, &CompilerDialog::Choose);
    connect(ui_->Buttons, &QDialogButtonBox::accepted, this, &CompilerDialog::accept);
    connect(ui_->Buttons, &QDialogButtonBox::rejected, this, &CompilerDialog::reject);
    CheckPath();
}

// Defined here, where Ui::CompilerDialog is a complete type, as unique_ptr needs for deleting it.
CompilerDialog::~CompilerDialog() = default;

void CompilerDialog::CheckPath()
{
    checked_.reset();
    QString program = QDir::fromNativeSeparators(ui_->CompilerPath->text().trimmed());
    QString status;
    if (program.isEmpty()) {
        const std::optional<QString> found = FindCompilerProgram();
        // The found path goes into the placeholder, so the field stays empty and OK does not store
        // it as a choice.
        ui_->CompilerPath->setPlaceholderText(found ? QDir::toNativeSeparators(*found)
                                                    : QStringLiteral("Компилятор не найден — выберите его"));
        if (!found) {
            ui_->CompilerStatus->setText(ErrorMessage(NoCompilerFound()));
            ui_->Buttons->button(QDialogButtonBox::Ok)->setEnabled(true);
            return;
        }
        program = *found;
        status = QStringLiteral("Найден сам. ");
    }
    try {
        // When the probe throws, the assignment does not happen and checked_ stays empty, which
        // disables OK below for a typed path.
        checked_ = ProbeCompiler(program, 5000);
        ui_->CompilerStatus->setText(status + VersionText(*checked_));
    } catch (const Error& error) {
        ui_->CompilerStatus->setText(ErrorMessage(error));
    }
    // A path of the admin's must name a compiler; an empty one only says "look for it".
    ui_->Buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(checked_ || ui_->CompilerPath->text().trimmed().isEmpty());
}

void CompilerDialog::Choose()
{
    const std::optional<QString> chosen = AskForFileName(
        {this, QDir::fromNativeSeparators(ui_->CompilerPath->text()), CompilerFilter, FileDialogMode::Open});
    if (!chosen)
        return;
    // setText emits neither textEdited nor editingFinished, so the check is called by hand.
    ui_->CompilerPath->setText(QDir::toNativeSeparators(*chosen));
    CheckPath();
}

void CompilerDialog::accept()
{
    const QString program = QDir::fromNativeSeparators(ui_->CompilerPath->text().trimmed());
    if (program.isEmpty()) {
        ForgetChosenCompiler();
    } else {
        if (!checked_)
            CheckPath();
        // Still empty means the probe failed: the dialog stays open with the reason in the status
        // line.
        if (!checked_)
            return;
        RememberChosenCompiler(program);
        CompilerWatch::Instance().Ran(*checked_);
    }
    QDialog::accept();
}

} // namespace brastel
