// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Compiling in a generator window: «Компилировать», the server's AMX Mod X version, and the list
// of the compiler's messages. The compile runs in the background (qt/compile/CompileJob.h): the
// window stays usable, a busy sign and «Отмена» show while it runs. The .amxx goes beside the
// plugin file last saved, or where the admin says; a compile that fails writes nothing.
//
// Every message of the compiler is listed in Russian with the compiler's own line beside it.
// While the code is as the window generated it from its fields, a message names the field that
// wrote its line, and that field is marked as the check marks fields; after hand edits it names
// the line of the code area. Choosing a message puts the cursor into its field or onto its line.

#include "core/check/KindCheck.h"
#include "core/compile/FieldLines.h"
#include "qt/compile/CompileJob.h"
#include "qt/widgets/GeneratorWindow.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace brastel {

class CheckSummary;

// The key of the program's settings under which a window keeps the server version chosen in it:
// "amxmodx/" and the kind's name.
QString ServerVersionSettingsKey(std::string_view kindName);

// What a window's kind gives the panel: where its fields landed in the plugin for the fields as
// they are now (none for a kind whose emitter cannot be watched), and how a field is named.
struct CompileKindHooks {
    std::string_view kindName;
    std::function<std::optional<FieldLines>()> fieldLines;
    std::function<QString(const std::string& path)> fieldLabel;
};

// One message as the list shows it.
struct CompileListEntry {
    CompilerMessage compilerMessage;
    QString text; // "«Здоровье равно» в «Что сделать с Т?», строка 47: ошибка 017: неизвестное имя «hp_max»"
    QString message;      // its part after the place: "ошибка 017: неизвестное имя «hp_max»"
    QString explanation;  // plain words for the common ones, else empty
    QString compilerLine; // the compiler's own line, without the temporary folder
    QStringList fields;   // the fields it is pinned to (paths); empty: the line of the code area
    int line = 0;         // the line of the code area; 0 for a message about an include file
};

// The list of the compiler's messages: a popup below «Компилировать»'s row.
class CompileMessageList : public QFrame {
    Q_OBJECT

public:
    explicit CompileMessageList(QWidget* owner);

    // Shows what a compile gave: a line of what it came to (the failure, or the modules the
    // server must load), then the entries.
    void Show(const QString& outcome, const std::vector<CompileListEntry>& entries);
    QListWidget* List() const { return list_; }
    QLabel* Outcome() const { return outcome_; }

signals:
    void EntryChosen(int index);

private:
    QLabel* outcome_;
    QListWidget* list_;
};

class CompilePanel : public QObject {
    Q_OBJECT

public:
    CompilePanel(GeneratorWindow& window, QHBoxLayout* row, CompileKindHooks hooks);

    QToolButton* CompileButton() const { return compileButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QProgressBar* BusySign() const { return busy_; }
    QPushButton* ResultButton() const { return resultButton_; }
    QComboBox* ServerList() const { return serverList_; }
    CompileMessageList* MessageList() const { return messages_; }
    const std::vector<CompileListEntry>& Entries() const { return entries_; }
    bool IsCompiling() const { return job_.IsRunning(); }

    // Compiles Memo1's code to the .amxx beside the plugin file last saved, or asks where.
    void Compile();
    // Asks where the .amxx goes, then compiles.
    void CompileTo();
    // Compiles Memo1's code into memory only (the window keeps the .amxx for a server), then
    // calls done with whether it compiled. False when no compile could start: one is running.
    bool CompileThen(std::function<void(bool compiled)> done);
    // Opens the list of the last compile's messages.
    void ShowMessages();
    // Puts the cursor where the entry points: its field, or its line of Memo1.
    void GoTo(int index);

    // The time limit of the compiles started from now on (tests shorten it).
    void SetTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds; }

signals:
    // A compile is over, its entries listed.
    void Compiled(const brastel::CompileResult& result);

private:
    void Start(const QString& target);
    void Finished(const CompileResult& result);
    void ShowResult(const CompileResult& result);
    void ShowVersionNote();
    void ChooseServerVersion(int index);
    void FollowCompiler();
    void MarkFields();
    void OpenCompilerDialog();
    CheckSummary* Summary() const;

    GeneratorWindow& window_;
    CompileKindHooks hooks_;
    CompileJob job_;
    QToolButton* compileButton_;
    QProgressBar* busy_;
    QPushButton* cancelButton_;
    QPushButton* resultButton_;
    QLabel* versionNote_;
    QComboBox* serverList_;
    CompileMessageList* messages_;
    std::function<void(bool)> then_; // what waits for the compile running
    QByteArray compiledSource_;      // the plugin file's bytes of the compile running or last run
    QString target_;                 // where the admin asked the .amxx to go, if anywhere
    std::optional<FieldLines>
        fieldLines_; // of the compile running or last run, when its code was as generated
    std::vector<CompileListEntry> entries_;
    bool versionChosen_ = false; // the admin chose the server version in this window
    int timeLimitMs_ = CompileRequest::DefaultTimeLimitMs;
    QPointer<QWidget> dialog_;
};

// Adds the compile row to a generator window of Kind.
template <typename Window>
CompilePanel* AddCompileFeatures(Window& window, QHBoxLayout* row);

// ---- implementation ------------------------------------------------------------------------

template <typename Window>
CompilePanel* AddCompileFeatures(Window& window, QHBoxLayout* row)
{
    using Kind = typename Window::PluginKind;
    CompileKindHooks hooks{Kind::Name, {}, [](const std::string& path) {
                               return QString::fromStdString(CheckDescription<Kind>(path).label);
                           }};
    if constexpr (EmitsPlugin<Kind>) {
        hooks.fieldLines = [&window]() -> std::optional<FieldLines> {
            return MapKindFieldLines<Kind>(window.ReadSettings(), window.ServerVersion());
        };
    }
    return new CompilePanel(window, row, std::move(hooks));
}

} // namespace brastel
