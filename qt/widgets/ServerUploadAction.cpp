// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/ServerUploadAction.h"

#include "qt/widgets/FailureReport.h"
#include "qt/widgets/GeneratorWindow.h"
#include "qt/widgets/ServerActions.h"
#include "qt/widgets/ServerUploadDialog.h"

#include <QMenu>

namespace brastel {

// Adds the upload command to a window's server menu and, when it is chosen, brings up the one
// upload dialog that the window owns.
void AddServerUpload(GeneratorWindow& window, QMenu* serverMenu)
{
    QAction* upload = serverMenu->addAction(QStringLiteral("Загрузить на сервер…"));
    upload->setObjectName(QStringLiteral("UploadAction"));
    ConnectHandler(upload, &QAction::triggered, &window, [&window] {
        auto* dialog = window.findChild<ServerUploadDialog*>();
        // The window becomes the dialog's parent, so the next findChild finds it, and the window
        // reference captured by the plugin source stays valid for the dialog's life.
        if (!dialog)
            dialog = new ServerUploadDialog(&window, [&window] { return PluginToDeliver(window); });
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    });
}

} // namespace brastel
