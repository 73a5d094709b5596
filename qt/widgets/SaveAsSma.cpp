// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/SaveAsSma.h"

#include "core/GeneratorTexts.h"
#include "qt/files/PluginFile.h"
#include "qt/widgets/FailureReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace brastel {

namespace {

SaveDialogHandler& InstalledHandler()
{
    static SaveDialogHandler handler;
    return handler;
}

} // namespace

std::optional<QString> AskForFileName(const SaveDialogRequest& request)
{
    if (const SaveDialogHandler& handler = InstalledHandler())
        return handler(request);

    // The overwrite question is asked by MayReplaceFile about the name with its suffix, which
    // is the file that is really written.
    QString path;
    switch (request.mode) {
    case FileDialogMode::Open:
        path = QFileDialog::getOpenFileName(request.parent, QString(), request.startPath, request.filter);
        break;
    case FileDialogMode::Save:
        path = QFileDialog::getSaveFileName(request.parent, QString(), request.startPath, request.filter,
                                            nullptr, QFileDialog::DontConfirmOverwrite);
        break;
    case FileDialogMode::Folder:
        path = QFileDialog::getExistingDirectory(request.parent, QString(), request.startPath);
        break;
    }
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool MayReplaceFile(QWidget* window, const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return true;
    const QString question = QCoreApplication::translate("QFileDialog",
                                                         "%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(fileName).fileName());
    const MessageBoxRequest request{QMessageBox::Warning, ProgramTitle, question,
                                    QMessageBox::Yes | QMessageBox::No};
    return ShowMessageBox(window, request, QMessageBox::No) == QMessageBox::Yes;
}

void WarnAboutReplacedCharacters(QWidget* window, const PluginFileWriteResult& result)
{
    const QString text = QString::fromStdString(
        ReplacedCharactersNote(result.codePage.toStdString(), std::size_t(result.replacedCharacters)));
    ShowMessageBox(window, {QMessageBox::Warning, ProgramTitle, text, QMessageBox::Ok});
}

SaveDialogHandler SetSaveDialogHandler(SaveDialogHandler handler)
{
    return std::exchange(InstalledHandler(), std::move(handler));
}

QString SmaFileName(const QString& chosenPath)
{
    if (chosenPath.endsWith(SmaSuffix, Qt::CaseInsensitive))
        return chosenPath;
    return chosenPath + SmaSuffix;
}

QString SavedFileNote(const SavedFile& file)
{
    return QString::fromStdString(brastel::SavedFileNote(QFileInfo(file.fileName).fileName().toStdString(),
                                                         file.codePage.toStdString(),
                                                         std::size_t(file.bytes)));
}

QString DialogStartPath(const QString& lastPath, const QString& offeredName)
{
    if (lastPath.isEmpty())
        return offeredName;
    if (offeredName.isEmpty())
        return lastPath;
    return QFileInfo(lastPath).dir().filePath(offeredName);
}

std::optional<SavedFile> SaveAsSma(QWidget* window, SaveDialog& dialog, const QString& text,
                                   const QString& codePage, const QString& offeredName)
{
    const std::optional<QString> chosen = AskForFileName(
        {window, DialogStartPath(dialog.lastPath, offeredName), SmaFilter});
    if (!chosen)
        return std::nullopt;

    const QString fileName = SmaFileName(*chosen);
    if (!MayReplaceFile(window, fileName))
        return std::nullopt;

    const PluginFileWriteResult result = WritePluginFile(fileName, text, codePage);
    dialog.lastPath = fileName;
    if (result.replacedCharacters > 0)
        WarnAboutReplacedCharacters(window, result);
    return SavedFile{fileName, result.codePage, result.bytes};
}

} // namespace brastel
