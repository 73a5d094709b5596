// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <utility>

namespace brastel {

// The program's title, the caption of its message boxes.
inline const QString ProgramTitle = QStringLiteral("Brastel");

struct MessageBoxRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Captions of the question's own for some of the buttons, in place of the standard ones.
    QList<std::pair<QMessageBox::StandardButton, QString>> captions = {};
};

// Answers a message box in place of the user. Installed by tests so that boxes can be
// observed without blocking; without one a real modal box is shown.
using MessageBoxHandler = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

// Installs the handler and returns the one it replaces (empty: real boxes).
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows a modal message box (or asks the installed handler) and returns the button pressed.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const MessageBoxRequest& request,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// What the user chose when going on would lose work.
enum class UnsavedWorkAnswer { Save, Discard, Cancel };

// Asks before work is lost, with "Сохранить", "Не сохранять" and "Отмена" (Save is the default;
// closing the box is Cancel).
UnsavedWorkAnswer AskAboutUnsavedWork(QWidget* parent, const QString& question);

// The central failure report: a modal box with the critical icon, an OK button, the
// program's title as caption and the description as text. The caller goes on afterwards.
void ReportFailure(QWidget* parent, const QString& description);

// Runs an event handler; a failure ends the handler where it happens and is reported
// through ReportFailure. The state the handler had reached is kept.
void RunHandler(QWidget* owner, const std::function<void()>& handler);

// Connects a signal to a handler of owner that runs under RunHandler.
template <typename Sender, typename Signal, typename Owner, typename Handler>
void ConnectHandler(Sender* sender, Signal signal, Owner* owner, Handler handler)
{
    QObject::connect(sender, signal, owner, [owner, handler] { RunHandler(owner, handler); });
}

} // namespace brastel
