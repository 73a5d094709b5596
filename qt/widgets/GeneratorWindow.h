// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CodeState.h"
#include "core/compile/CompileReport.h"
#include "core/PluginKind.h"
#include "core/ServerVersion.h"
#include "qt/widgets/SaveAsSma.h"
#include "qt/widgets/SettingsControls.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QHBoxLayout;
class QPushButton;

namespace brastel {

class CodeMemo;
class SaveNote;

// "Segoe UI" 11 pixels high, or the system's sans-serif font where it is not installed.
QFont ProgramFont();

// Background colours of the windows.
inline const QColor ButtonShadowColour(160, 160, 160);
inline const QColor MediumGreyColour(160, 160, 164);

// Gives a window its background colour; children without colours of their own take it.
void PaintBackground(QWidget* window, const QColor& color);

// The frame and the common work of every generator window: a fixed-size window of its own with
// a close box only (a plain window, not a dialog, which window systems would keep above the
// program's other windows), not modal, that hides on close so that its inputs and its text stay
// for the next opening. Creating the plugin and saving it are done here once; a window supplies
// its form and how it reads its settings (GeneratorWindowFor, qt/widgets/GeneratorWindowFor.h).
// The shared features know only this base.
class GeneratorWindow : public QWidget {
    Q_OBJECT

public:
    // The window's save dialog, which remembers the last path.
    SaveDialog SaveDialog1;

    // The plugin text for what the controls hold now.
    virtual std::string GeneratePluginText() const = 0;
    // The name the save dialog offers for the plugin: its name from the fields with ".sma".
    virtual QString PluginFileName() const = 0;
    // The create button's caption as the user reads it (without its mnemonic's "&").
    std::string CreateCaption() const;

    QPushButton* CreateButton() const { return createButton_; }
    QPushButton* SaveButton() const { return saveButton_; }
    CodeMemo* Memo() const { return memo_; }
    // Which control holds which settings field, by field path.
    const ControlMap& Controls() const { return controls_; }

    // Memo1 holds the code of the last create, but the fields have changed since: saving would
    // write code that no longer matches them. False before the first create.
    bool CodeIsStale() const;

    // The code page plugin files are saved in; PluginCodePage() until it is set.
    QString CodePage() const { return codePage_; }
    void SetCodePage(const QString& codePage);

    // The AMX Mod X version of the admin's server, which the plugin is generated for (a change
    // counts as a change of the controls); DefaultAmxModXVersion until it is set.
    AmxModXVersion ServerVersion() const { return serverVersion_; }
    void SetServerVersion(AmxModXVersion version);

    // Whether the create button has put code into Memo1 yet.
    bool HasCreatedCode() const { return code_.CreatedCode().has_value(); }
    // The plugin file that the save button last wrote; empty before the first save.
    QString SavedPluginFile() const { return savedPluginFile_; }

    // The last plugin that compiled in this window (CompilePanel), with the plugin file's bytes
    // it was compiled from; the .amxx goes to a server only with exactly those bytes.
    void SetLastCompiled(QByteArray source, CompiledPlugin compiled);
    const CompiledPlugin* CompiledFrom(const QByteArray& source) const;

    // True when the code area holds a plugin that was created or edited since it was last
    // saved (or since the window opened): closing the program would lose it.
    bool HasUnsavedPlugin() const;

    // The save handler (the flow of core/CodeState.h): with no code yet the code is created from
    // the fields first; code older than the fields asks «Создать и сохранить» / «Сохранить старый
    // код» / «Отмена» once; then SaveAsSma on Memo1's text as it stands, hand edits included.
    // True when the file was written; false when the user cancelled. Throws Error when writing
    // failed, after the strip's note on an earlier save is gone.
    bool SavePlugin();

    // The code that goes to a server (ServerActions): Memo1's text as saving takes it, hand edits
    // included, once the user agreed to code older than the fields; created from the fields
    // first while the window has only its initial code. Nothing when the user declined.
    std::optional<QString> CodeToDeliver();
    // The plugin's file name on a server, from the window's fields (ServerPluginName).
    virtual std::string ServerName() const = 0;

    // What the window knows about Memo1's code.
    const CodeState& Code() const;

    // Says in the strip what a save has just written (SavedFileNote) until what it describes
    // changes: the code or the code page for a plugin, the fields for a settings file.
    void ShowSavedFile(const SavedFile& file);
    void ShowSavedSettingsFile(const SavedFile& file);
    // The strip's note on the last save, whole; empty before the first save.
    QString SavedNote() const;

    // Height of the strip below the form's own area: a row for the check summary, which thus
    // has the window's whole width for its text in the narrowest window too (the note on the
    // last save takes only the room it leaves), a row for the other features and a row for
    // compiling.
    static constexpr int FeatureStripHeight = 84;

signals:
    // A bound control changed: typed, ticked or chosen.
    void ControlsChanged();
    // The code page plugin files are saved in changed.
    void CodePageChanged(const QString& codePage);
    // The server's AMX Mod X version changed.
    void ServerVersionChanged(AmxModXVersion version);
    // The create button put new code into Memo1.
    void CodeCreated();

protected:
    enum class Placement { Default, ScreenTopLeft };

    // What the form gives the frame once it is set up.
    struct Frame {
        CodeMemo* memo;
        QString initialCode; // what Memo1 shows until the first create
        QPushButton* createButton;
        QPushButton* saveButton;
        ControlMap controls; // which control holds which settings field
        Placement placement = Placement::Default;
        QPushButton* helpButton = nullptr; // "Помощь", if the window has one
        QString help;                      // the window's help text (a resource, e.g. ":/help/MenuHelp.md")
    };

    GeneratorWindow(QWidget* parent, const QColor& background);

    // Called at the end of the constructor: shows the initial code, adds the feature strip
    // below the form (the window grows by it; every control of the form keeps its place and
    // size), adds the shared features and fixes the size.
    void FinishFrame(const Frame& frame);

    // The controls of shared features (preview, code page, settings files) go into this row
    // below the form; the check summary goes into the row above it.
    QHBoxLayout* FeatureStrip() const { return featureStrip_; }
    QHBoxLayout* SummaryRow() const { return summaryRow_; }
    QHBoxLayout* CompileRow() const { return compileRow_; }
    // Adds the shared features to the strip; called once by FinishFrame.
    virtual void AddFeatures() {}

    // Creates the window's Designer form on the window and keeps it for the window's life.
    template <typename Form>
    Form* SetUpForm()
    {
        auto form = std::make_shared<Form>();
        form->setupUi(this);
        form_ = form;
        return form.get();
    }

    // The create handler: the generated text replaces Memo1's text in one step, which Ctrl+Z
    // can undo. Hand edits that were not saved are only replaced after a question.
    void CreatePlugin();

    // Enter and Return press the focused button, as in a dialog; a button passes them here.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceAtScreenTopLeft();
    bool MayReplaceHandEdits();
    void ReplaceCode();
    // Creates the code first where there is none and asks once about code older than the fields;
    // false when the user cancelled.
    bool PrepareCodeForSaving();
    void ForgetOutdatedNote();
    void AddFeatureStrip();
    void WatchControls();

    CodeMemo* memo_ = nullptr;
    QPushButton* createButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    ControlMap controls_;
    std::shared_ptr<void> form_; // the Designer form, deleted as its own type
    QString codePage_;
    QHBoxLayout* featureStrip_ = nullptr;
    mutable CodeState code_; // kept up to date with Memo1's hand edits by Code()
    QHBoxLayout* summaryRow_ = nullptr;
    SaveNote* saveNote_ = nullptr;
    AmxModXVersion serverVersion_ = DefaultAmxModXVersion;
    QHBoxLayout* compileRow_ = nullptr;
    QString savedPluginFile_;
    std::optional<std::pair<QByteArray, CompiledPlugin>> lastCompiled_;
};

// A kind's generator window, just created: as its own class (for the main window's buttons) and
// as the shared base.
template <typename Window>
struct NewGeneratorWindow {
    Window* window;
    GeneratorWindow* base;
};

// Creates the generator window of Kind, hidden, owned by owner (the program passes none and
// deletes the window itself). Declared here once and instantiated beside each window
// (GeneratorWindowFor.h), so that the program creates every kind's window from the table of
// kinds without including a window's header.
template <HasWindow Kind>
NewGeneratorWindow<typename Kind::Window> CreateGeneratorWindow(QWidget* owner);

} // namespace brastel
