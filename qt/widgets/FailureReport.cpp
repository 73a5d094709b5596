// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/FailureReport.h"

#include "core/check/CheckTexts.h"
#include "core/GeneratorLabels.h"
#include "core/Messages.h"
#include "qt/files/FileError.h"

#include <QAbstractButton>

#include <exception>
#include <utility>

namespace brastel {

namespace {

// Shows the program's message boxes and turns exceptions from event handlers into them. RunHandler
// catches what a handler throws, DescribeCurrentFailure words it, and ReportFailure passes it to
// ShowMessageBox, which asks the installed handler or else opens a modal box. Questions about
// unsaved work take the same last step, so one handler, kept in a function-local static, can
// answer both kinds.
MessageBoxHandler& InstalledHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

// Rethrows the exception being handled to sort it by type, so it must be called inside a catch
// block; with no current exception, throw ends the program.
QString DescribeCurrentFailure()
{
    try {
        throw;
    } catch (const Error& error) {
        return ErrorMessage(error);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QString::fromStdString(TranslatedMessage("FailureReport", "Unknown failure"));
    }
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(InstalledHandler(), std::move(handler));
}

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const MessageBoxRequest& request,
                                           QMessageBox::StandardButton defaultButton)
{
    // The handler sees the request alone: neither defaultButton nor the wordings below reach it.
    if (const MessageBoxHandler& handler = InstalledHandler())
        return handler(request);

    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // The platform theme may word these as it likes ("Close without Saving"); the program's
    // questions name them as they are meant.
    const std::pair<QMessageBox::StandardButton, QString> wordings[] = {
        {QMessageBox::Save, QString::fromStdString(GeneratorLabel(Label::Save))},
        {QMessageBox::Discard, QString::fromStdString(GeneratorLabel(Label::Discard))},
        {QMessageBox::Cancel, QString::fromStdString(CancelAnswer())},
    };
    // Only a box with Discard gets these words; a Yes/No/Cancel box keeps the platform's Cancel
    // unless the request's captions name it.
    if (request.buttons.testFlag(QMessageBox::Discard)) {
        for (const auto& [button, text] : wordings) {
            if (QAbstractButton* shown = box.button(button))
                shown->setText(text);
        }
    }
    // Applied after the wordings, so the request's own captions win.
    for (const auto& [button, text] : request.captions) {
        if (QAbstractButton* shown = box.button(button))
            shown->setText(text);
    }
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

UnsavedWorkAnswer AskAboutUnsavedWork(QWidget* parent, const QString& question)
{
    const MessageBoxRequest request{QMessageBox::Question, ProgramTitle, question,
                                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel};
    switch (ShowMessageBox(parent, request, QMessageBox::Save)) {
    case QMessageBox::Save:
        return UnsavedWorkAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedWorkAnswer::Discard;
    // Closing the box and any unexpected answer count as Cancel, so the work is kept.
    default:
        return UnsavedWorkAnswer::Cancel;
    }
}

void ReportFailure(QWidget* parent, const QString& description)
{
    ShowMessageBox(parent, {QMessageBox::Critical, ProgramTitle, description, QMessageBox::Ok});
}

void RunHandler(QWidget* owner, const std::function<void()>& handler)
{
    // Caught here because Qt does not support exceptions passing through its event loop.
    try {
        handler();
    } catch (...) {
        ReportFailure(owner, DescribeCurrentFailure());
    }
}

} // namespace brastel
