// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/files/PluginFile.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace brastel {

inline const QString SmaSuffix = QStringLiteral(".sma");
inline const QString SmaFilter = QStringLiteral("SmallScripts (*.sma)");

// The save dialog of one generator window. It opens with the path it returned last time.
struct SaveDialog {
    QString lastPath;
};

// The file dialogs of the windows: saving a plugin or a settings file, opening a settings file,
// choosing a folder (a server's).
enum class FileDialogMode { Save, Open, Folder };

struct SaveDialogRequest {
    QWidget* parent = nullptr;
    QString startPath;
    QString filter;
    FileDialogMode mode = FileDialogMode::Save;
};

// Answers the save dialog in place of the user: the chosen path, or nothing for cancel.
// Installed by tests; without one the real file dialog opens.
using SaveDialogHandler = std::function<std::optional<QString>(const SaveDialogRequest&)>;

// Installs the handler and returns the one it replaces (empty: the real dialog).
SaveDialogHandler SetSaveDialogHandler(SaveDialogHandler handler);

// Asks the installed handler, else opens the real dialog of the request's mode (a save dialog
// asks nothing about replacing: see MayReplaceFile). Nothing for cancel.
std::optional<QString> AskForFileName(const SaveDialogRequest& request);

// True when fileName does not exist yet or the user agrees to replace it.
bool MayReplaceFile(QWidget* window, const QString& fileName);

// The file that a path chosen in the dialog stands for: ".sma" is added unless the path
// already ends in it, in any case.
QString SmaFileName(const QString& chosenPath);

// A file that a window has just written, as its strip reports it.
struct SavedFile {
    QString fileName; // as written, folder included
    QString codePage;
    qint64 bytes = 0;
};

// "Сохранено: menu.sma — UTF-8, 3 412 байт": the name without its folder, the code page and the
// size, its digits grouped by threes with no-break spaces as Russian typography groups them.
QString SavedFileNote(const SavedFile& file);

// Warns that characters the code page lacks were written as "?", and how many.
void WarnAboutReplacedCharacters(QWidget* window, const PluginFileWriteResult& result);

// The save action of a generator window: asks for a name, asks before replacing an existing
// file, writes text as a plugin file in the code page and warns when characters had to become "?".
// The file written; nothing when the user cancelled, which does nothing. Throws Error when the
// file cannot be written.
std::optional<SavedFile> SaveAsSma(QWidget* window, SaveDialog& dialog, const QString& text,
                                   const QString& codePage = PluginCodePage());

} // namespace brastel
