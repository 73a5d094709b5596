// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/widgets/FailureReport.h"
#include "qt/widgets/SaveAsSma.h"

#include <QList>
#include <QTest>

#include <optional>

// Records every message box instead of showing it and answers with the given button.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer_(answer)
    {
        previous_ = brastel::SetMessageBoxHandler([this](const brastel::MessageBoxRequest& request) {
            boxes.append(request);
            return answer_;
        });
    }
    ~MessageBoxRecorder() { brastel::SetMessageBoxHandler(previous_); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void AnswerWith(QMessageBox::StandardButton answer) { answer_ = answer; }

    QList<brastel::MessageBoxRequest> boxes;

private:
    QMessageBox::StandardButton answer_;
    brastel::MessageBoxHandler previous_;
};

// Answers the save dialog with a path (or cancels) and records what it was opened with.
class SaveDialogAnswer {
public:
    explicit SaveDialogAnswer(std::optional<QString> path) : path_(std::move(path))
    {
        previous_ = brastel::SetSaveDialogHandler([this](const brastel::SaveDialogRequest& request) {
            requests.append(request);
            return path_;
        });
    }
    ~SaveDialogAnswer() { brastel::SetSaveDialogHandler(previous_); }
    SaveDialogAnswer(const SaveDialogAnswer&) = delete;
    SaveDialogAnswer& operator=(const SaveDialogAnswer&) = delete;

    void AnswerWith(std::optional<QString> path) { path_ = std::move(path); }

    QList<brastel::SaveDialogRequest> requests;

private:
    std::optional<QString> path_;
    brastel::SaveDialogHandler previous_;
};

// The named child of a window; fails the test when it is missing.
template <typename T>
T* Child(const QObject* window, const char* name)
{
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no child %s of type %s", name, T::staticMetaObject.className());
    return child;
}
