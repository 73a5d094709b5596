// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/ServerActions.h"

#include "qt/compile/AmxxCompiler.h"
#include "qt/files/PluginText.h"
#include "qt/server/ServerPackageFile.h"
#include "qt/widgets/CompilePanel.h"
#include "qt/widgets/FailureReport.h"
#include "qt/widgets/GeneratorWindow.h"
#include "qt/widgets/SaveAsSma.h"
#include "qt/widgets/ServerInstallDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace brastel {

namespace {

// What the server commands of one window keep between uses: the package dialog's last path and
// the install dialog, made at its first use.
class ServerCommands : public QObject {
public:
    explicit ServerCommands(GeneratorWindow& window) : QObject(&window), window_(window) {}

    void SavePackage()
    {
        const std::optional<ServerPlugin> plugin = PluginToDeliver(window_);
        if (!plugin)
            return;
        // With a compiler at hand the package gets the .amxx: compiled first, then asked for
        // again; a plugin that does not compile is packed as its source, as without a compiler.
        if (!plugin->compiled && !compiledFirst_ && CompileFirst(window_, [this](bool) {
                compiledFirst_ = true;
                SavePackage();
                compiledFirst_ = false;
            }))
            return;
        const std::optional<QString> chosen = AskForFileName(
            {&window_, StartPath(QString::fromStdString(plugin->name)), ZipFilter});
        if (!chosen)
            return;
        packageDialog_.lastPath = *chosen;
        const QString fileName = ZipFileName(*chosen);
        if (!MayReplaceFile(&window_, fileName))
            return;
        WriteServerPackage(fileName, *plugin);
        window_.ShowSavedFile({fileName, window_.CodePage(), QFileInfo(fileName).size()});
    }

    void ShowInstall()
    {
        if (!installDialog_)
            installDialog_ = new ServerInstallDialog(window_);
        installDialog_->Refresh();
        installDialog_->open();
    }

private:
    // The last package's path; else the plugin's name in the folder of the last plugin saved.
    QString StartPath(const QString& name) const
    {
        if (!packageDialog_.lastPath.isEmpty())
            return packageDialog_.lastPath;
        const QString folder = window_.SaveDialog1.lastPath.isEmpty()
                                   ? QString()
                                   : QFileInfo(window_.SaveDialog1.lastPath).path() + QLatin1Char('/');
        return folder + name + ZipSuffix;
    }

    GeneratorWindow& window_;
    bool compiledFirst_ = false; // the package waited for a compile already
    SaveDialog packageDialog_;
    ServerInstallDialog* installDialog_ = nullptr;
};

QAction* AddCommand(QMenu* menu, const char* objectName, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

} // namespace

bool CompileFirst(GeneratorWindow& window, std::function<void(bool compiled)> done)
{
    auto* panel = window.findChild<CompilePanel*>();
    if (!panel || !FindCompilerProgram())
        return false;
    return panel->CompileThen(std::move(done));
}

std::optional<ServerPlugin> PluginToDeliver(GeneratorWindow& window)
{
    const std::optional<QString> code = window.CodeToDeliver();
    if (!code)
        return std::nullopt;
    const EncodedPluginText encoded = EncodeInCodePage(*code, window.CodePage());
    if (encoded.replacedCharacters > 0)
        WarnAboutReplacedCharacters(&window,
                                    {encoded.replacedCharacters, window.CodePage(), encoded.bytes.size()});
    ServerPlugin plugin{window.ServerName(), encoded.bytes.toStdString(), std::nullopt, std::nullopt};
    // The .amxx of the last compile goes with the code it was compiled from, and only with it.
    if (const CompiledPlugin* compiled = window.CompiledFrom(encoded.bytes)) {
        plugin.compiled = compiled->amxx;
        plugin.modules = compiled->modules;
    }
    return plugin;
}

QString ZipFileName(const QString& chosenPath)
{
    if (chosenPath.endsWith(ZipSuffix, Qt::CaseInsensitive))
        return chosenPath;
    return chosenPath + ZipSuffix;
}

QMenu* AddServerActions(GeneratorWindow& window, QHBoxLayout* strip)
{
    auto* commands = new ServerCommands(window);
    auto* button = new QPushButton(QStringLiteral("На сервер"), &window);
    button->setObjectName(QStringLiteral("ServerButton"));
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("ServerMenu"));
    button->setMenu(menu);

    QAction* package = AddCommand(menu, "PackageAction", QStringLiteral("Пакет для сервера…"));
    QAction* install = AddCommand(menu, "InstallAction", QStringLiteral("Установить в папку сервера…"));
    ConnectHandler(package, &QAction::triggered, &window, [commands] { commands->SavePackage(); });
    ConnectHandler(install, &QAction::triggered, &window, [commands] { commands->ShowInstall(); });
    strip->addWidget(button);
    return menu;
}

} // namespace brastel
