// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/SaveAsSma.h"

#include "qt/files/PluginFile.h"
#include "qt/widgets/FailureReport.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace brastel {

namespace {

// Asks the user for file names and writes a window's plugin text to disk. SaveAsSma runs the whole
// path: AskForFileName gets a path, SmaFileName settles the suffix, MayReplaceFile asks about an
// existing file, and only then is the file written. SavedFileNote turns the result into a line of
// text. The handler held here is shared by the whole program and, once set, answers in place of
// the dialogs.
SaveDialogHandler& InstalledHandler()
{
    static SaveDialogHandler handler;
    return handler;
}

} // namespace

std::optional<QString> AskForFileName(const SaveDialogRequest& request)
{
    // An empty std::function tests false, which is what lets the real dialogs open. An installed
    // handler gets requests of every mode.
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
    // Qt's dialogs return an empty string on cancel.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool MayReplaceFile(QWidget* window, const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return true;
    // The QFileDialog context makes Qt's own translation of this question apply where one is
    // loaded.
    const QString question = QCoreApplication::translate("QFileDialog",
                                                         "%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(fileName).fileName());
    const MessageBoxRequest request{QMessageBox::Warning, ProgramTitle, question,
                                    QMessageBox::Yes | QMessageBox::No};
    // Only an explicit Yes allows the write.
    return ShowMessageBox(window, request, QMessageBox::No) == QMessageBox::Yes;
}

void WarnAboutReplacedCharacters(QWidget* window, const PluginFileWriteResult& result)
{
    const QString text = QStringLiteral("Символов, которых нет в кодовой странице %1, в файле "
                                        "заменено на \"?\": %2.")
                             .arg(result.codePage)
                             .arg(result.replacedCharacters);
    ShowMessageBox(window, {QMessageBox::Warning, ProgramTitle, text, QMessageBox::Ok});
}

SaveDialogHandler SetSaveDialogHandler(SaveDialogHandler handler)
{
    return std::exchange(InstalledHandler(), std::move(handler));
}

// "menu" gives "menu.sma" and "menu.txt" gives "menu.txt.sma", while "MENU.SMA" stays as it is.
QString SmaFileName(const QString& chosenPath)
{
    if (chosenPath.endsWith(SmaSuffix, Qt::CaseInsensitive))
        return chosenPath;
    return chosenPath + SmaSuffix;
}

namespace {

// 3412 → "3 412", with a no-break space between the groups.
QString GroupedDigits(qint64 number)
{
    QString digits = QString::number(number);
    // Goes from right to left so that an insertion does not shift the positions still to come:
    // 1234567 gets its spaces at 4, then at 1. With three digits at starts at 0 and nothing is
    // inserted.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar::Nbsp);
    return digits;
}

// "байт" after 1, 5 to 20, 21, 25, …; "байта" after 2 to 4, 22 to 24, …
QString BytesWord(qint64 number)
{
    const qint64 lastTwo = number % 100;
    const qint64 last = number % 10;
    // The last two digits rule out 12 to 14: 3412 ends in 2 but takes "байт", while 3422 takes
    // "байта".
    return last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? QStringLiteral("байта")
                                                                    : QStringLiteral("байт");
}

} // namespace

QString SavedFileNote(const SavedFile& file)
{
    // One arg call fills all four places at once, so a "%2" inside a file name is not taken for a
    // place to fill.
    return QStringLiteral("Сохранено: %1 — %2, %3 %4")
        .arg(QFileInfo(file.fileName).fileName(), file.codePage, GroupedDigits(file.bytes),
             BytesWord(file.bytes));
}

std::optional<SavedFile> SaveAsSma(QWidget* window, SaveDialog& dialog, const QString& text,
                                   const QString& codePage)
{
    const std::optional<QString> chosen = AskForFileName({window, dialog.lastPath, SmaFilter});
    if (!chosen)
        return std::nullopt;
    // Kept before the replace question, so after a refusal the next dialog still starts from this
    // path.
    dialog.lastPath = *chosen;

    const QString fileName = SmaFileName(*chosen);
    if (!MayReplaceFile(window, fileName))
        return std::nullopt;

    const PluginFileWriteResult result = WritePluginFile(fileName, text, codePage);
    if (result.replacedCharacters > 0)
        WarnAboutReplacedCharacters(window, result);
    return SavedFile{fileName, result.codePage, result.bytes};
}

} // namespace brastel
