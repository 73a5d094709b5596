// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/ServerInstallDialog.h"

#include "ui_ServerInstallDialog.h"

#include "qt/files/FileError.h"
#include "qt/server/ServerInstall.h"
#include "qt/widgets/FailureReport.h"
#include "qt/widgets/GeneratorWindow.h"
#include "qt/widgets/SaveAsSma.h"
#include "qt/widgets/ServerActions.h"

#include <QDir>
#include <QSettings>

namespace brastel {

namespace {

// Lets the user pick a server folder and installs the window's plugin into it. Refresh loads the
// remembered folder and clears the last report; each change of the folder text runs ShowFolder,
// which sets folderFound_ and with it the install button. Install takes the plugin from the
// window, has it compiled first where that is possible, and remembers the folder once the install
// has returned.
const QString FolderSettingsKey = QStringLiteral("server/installFolder");

// A folder that is no server's: dark red, readable on the dialog's light background.
const QColor NoServerColour(160, 0, 0);

// Each call opens the same INI file by its fixed names. QSettings cannot be copied; the object is
// built directly in the caller.
QSettings ProgramSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brastel"),
                     QStringLiteral("Brastel"));
}

} // namespace

QString RememberedServerFolder()
{
    return ProgramSettings().value(FolderSettingsKey).toString();
}

ServerInstallDialog::ServerInstallDialog(GeneratorWindow& window)
    : QDialog(&window), window_(window), ui_(std::make_unique<Ui::ServerInstallDialog>())
{
    ui_->setupUi(this);
    // textChanged also fires for setText, so Refresh and ChooseFolder get the folder checked
    // without asking for it.
    connect(ui_->FolderEdit, &QLineEdit::textChanged, this, [this] { ShowFolder(); });
    ConnectHandler(ui_->ChooseFolderButton, &QPushButton::clicked, this, [this] { ChooseFolder(); });
    ConnectHandler(ui_->InstallButton, &QPushButton::clicked, this, [this] { Install(); });
}

// Defined here because the unique_ptr needs the complete Ui type, which the header only declares.
ServerInstallDialog::~ServerInstallDialog() = default;

void ServerInstallDialog::Refresh()
{
    const QString remembered = RememberedServerFolder();
    if (!remembered.isEmpty())
        ui_->FolderEdit->setText(remembered);
    const QString name = QString::fromStdString(window_.ServerName());
    ui_->PlanLabel->setText(QStringLiteral("Установка запишет plugins/%1.amxx и scripting/%1.sma\n"
                                           "и добавит строку %1.amxx в configs/plugins-brastel.ini.\n"
                                           "Заменяемый файл сначала сохранится рядом как .bak; plugins.ini "
                                           "не меняется.")
                                .arg(name));
    ui_->ReportText->clear();
    // setText with an unchanged text emits no signal, yet the folder's contents may have changed
    // since the last check.
    ShowFolder();
}

// The folder's AMX Mod X folder, or why it is none, as the admin types or chooses: a folder that
// is none is the usual state of the edit while typing, not a failure, so its message is shown
// here and not in an error box.
void ServerInstallDialog::ShowFolder()
{
    const QString chosen = ui_->FolderEdit->text();
    // Cleared first, so that an Error from FindAmxModXFolder leaves the folder marked as not
    // found.
    folderFound_ = false;
    if (chosen.isEmpty()) {
        ui_->FolderNote->setText(QStringLiteral("Выберите папку сервера."));
    } else {
        try {
            const QString found = FindAmxModXFolder(chosen);
            ui_->FolderNote->setText(QStringLiteral("AMX Mod X: %1").arg(QDir::toNativeSeparators(found)));
            folderFound_ = true;
        } catch (const Error& error) {
            ui_->FolderNote->setText(ErrorMessage(error));
        }
    }
    QPalette palette = ui_->FolderNote->palette();
    // The normal colour comes from the dialog, since the note's own palette may still hold the red
    // of an earlier check.
    palette.setColor(QPalette::WindowText,
                     folderFound_ ? this->palette().color(QPalette::WindowText) : NoServerColour);
    ui_->FolderNote->setPalette(palette);
    ui_->InstallButton->setEnabled(folderFound_);
}

void ServerInstallDialog::ChooseFolder()
{
    const std::optional<QString> chosen = AskForFileName(
        {this, ui_->FolderEdit->text(), QString(), FileDialogMode::Folder});
    if (!chosen)
        return;
    ui_->FolderEdit->setText(QDir::toNativeSeparators(*chosen));
    // setText has already run ShowFolder by now, so folderFound_ speaks of the new folder; one
    // that is no server's is shown but not remembered.
    if (folderFound_)
        ProgramSettings().setValue(FolderSettingsKey, ui_->FolderEdit->text());
}

void ServerInstallDialog::Install()
{
    const std::optional<ServerPlugin> plugin = PluginToDeliver(window_);
    if (!plugin)
        return;
    // Only a compiled plugin is installed: compiled first when a compiler is at hand.
    if (!plugin->compiled && CompileFirst(window_, [this](bool compiled) {
            if (compiled)
                Install();
            else
                ui_->ReportText->setPlainText(
                    QStringLiteral("Плагин не скомпилирован, ничего не установлено: "
                                   "сообщения компилятора — под формой окна."));
        })) {
        ui_->ReportText->setPlainText(QStringLiteral("Плагин компилируется…"));
        return;
    }
    const QString chosen = ui_->FolderEdit->text();
    ui_->ReportText->clear();
    const InstallResult result = InstallPlugin(chosen, *plugin);
    // Reached only when InstallPlugin returns: a throw leaves the remembered folder unchanged and
    // the report empty.
    ProgramSettings().setValue(FolderSettingsKey, chosen);
    ui_->ReportText->setPlainText(InstallReport(result, *plugin));
}

} // namespace brastel
