// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

class QString;

namespace Ui {
class ServerInstallDialog;
}

namespace brastel {

class GeneratorWindow;

// The install of a generator window's plugin into a server folder on this computer: the folder,
// chosen once and remembered for every window, what it holds (its AMX Mod X folder, or why it is
// none), what the install writes, and afterwards what it did.
class ServerInstallDialog : public QDialog {
    Q_OBJECT

public:
    explicit ServerInstallDialog(GeneratorWindow& window);
    ~ServerInstallDialog() override;

    // Shows the remembered folder and the window's plugin as they are now.
    void Refresh();

private:
    void ShowFolder();
    void ChooseFolder();
    void Install();

    GeneratorWindow& window_;
    std::unique_ptr<Ui::ServerInstallDialog> ui_;
    bool folderFound_ = false;
};

// The folder of the last install or choice, for every window; empty at first.
QString RememberedServerFolder();

} // namespace brastel
