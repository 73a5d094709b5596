// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/FailureReport.h"

#include "core/files/FileError.h"

#include <QCoreApplication>

#include <exception>
#include <utility>

namespace brastel {

namespace {

// The one handler of the program, empty until SetMessageBoxHandler fills it. It is returned by
// reference so that it can be exchanged in place.
MessageBoxHandler& InstalledHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

// Call this only inside a catch block: the bare throw raises the current exception again to sort
// it by type, and with none it would end the program.
QString DescribeCurrentFailure()
{
    try {
        throw;
    } catch (const Error& error) {
        return ErrorMessage(error);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QCoreApplication::translate("FailureReport", "Unknown failure");
    }
}

} // namespace

// Returns the handler that was installed before, so a caller can put it back; an empty one brings
// the real boxes back.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(InstalledHandler(), std::move(handler));
}

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const MessageBoxRequest& request,
                                           QMessageBox::StandardButton defaultButton)
{
    // The handler answers in place of the dialog and sees neither the parent nor the default
    // button.
    if (const MessageBoxHandler& handler = InstalledHandler())
        return handler(request);

    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    // Otherwise Qt could take a text with tags in it for rich text and hide them.
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void ReportFailure(QWidget* parent, const QString& description)
{
    ShowMessageBox(parent, {QMessageBox::Critical, ProgramTitle, description, QMessageBox::Ok});
}

// Stops every C++ exception here, so that none passes into Qt's event loop when this runs from a
// signal.
void RunHandler(QWidget* owner, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        ReportFailure(owner, DescribeCurrentFailure());
    }
}

} // namespace brastel
