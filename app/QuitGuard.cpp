// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QuitGuard.h"

#include "app/Launcher.h"
#include "qt/widgets/FailureReport.h"
#include "qt/widgets/GeneratorWindow.h"

#include <QStringList>

namespace brastel {

namespace {

// The list must not be empty. One window gets the singular wording, several get their titles
// joined by commas.
QString UnsavedPluginsQuestion(const QList<GeneratorWindow*>& windows)
{
    if (windows.size() == 1) {
        return QStringLiteral(
                   "Плагин в окне «%1» создан или изменён и не сохранён. Сохранить его перед выходом?")
            .arg(windows.constFirst()->windowTitle());
    }
    QStringList titles;
    for (const GeneratorWindow* window : windows)
        titles.append(QStringLiteral("«%1»").arg(window->windowTitle()));
    return QStringLiteral(
               "Плагины в окнах %1 созданы или изменены и не сохранены. Сохранить их перед выходом?")
        .arg(titles.join(QStringLiteral(", ")));
}

} // namespace

bool MayQuit(QWidget* owner, const QList<GeneratorWindow*>& windows)
{
    QList<GeneratorWindow*> unsaved;
    for (GeneratorWindow* window : windows) {
        // The pointers are used unchecked; Launcher::Windows leaves out windows that were deleted.
        if (window->HasUnsavedPlugin())
            unsaved.append(window);
    }
    if (unsaved.isEmpty())
        return true;
    switch (AskAboutUnsavedWork(owner, UnsavedPluginsQuestion(unsaved))) {
    case UnsavedWorkAnswer::Discard:
        return true;
    case UnsavedWorkAnswer::Cancel:
        return false;
    case UnsavedWorkAnswer::Save:
        break;
    }
    // Windows are saved one after another, and the first that is not saved stops the quit. Those
    // saved before it stay saved.
    for (GeneratorWindow* window : std::as_const(unsaved)) {
        OpenWindow(window);
        // Starts as false, so a SavePlugin that ends by an exception counts as not saved.
        bool saved = false;
        RunHandler(window, [&saved, window] { saved = window->SavePlugin(); });
        if (!saved)
            return false;
    }
    return true;
}

} // namespace brastel
