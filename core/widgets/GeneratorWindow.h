// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/widgets/CheckSummary.h"
#include "core/widgets/MenuPreview.h"
#include "core/widgets/SaveAsSma.h"
#include "core/widgets/SettingsControls.h"
#include "core/widgets/SettingsFile.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <memory>
#include <string>

class QHBoxLayout;
class QPushButton;

namespace brastel {

class CodeMemo;

// "Segoe UI" 11 pixels high, or the system's sans-serif font where it is not installed.
QFont ProgramFont();

// Background colours of the windows.
inline const QColor ButtonShadowColour(160, 160, 160);
inline const QColor MediumGreyColour(160, 160, 164);

// Gives a window its background colour; children without colours of their own take it.
void PaintBackground(QWidget* window, const QColor& color);

// The frame and the common work of every generator window: a fixed-size window with a close
// box only that belongs to the main window (no task-bar button of its own), is not modal, and
// hides on close so that its inputs and its text stay for the next opening. Creating the
// plugin and saving it are done here once; a window supplies its form and how it reads its
// settings (GeneratorWindowFor).
class GeneratorWindow : public QWidget {
    Q_OBJECT

public:
    // The window's save dialog, which remembers the last path.
    SaveDialog SaveDialog1;

    // The plugin text for what the controls hold now.
    virtual std::string GeneratePluginText() const = 0;

    QPushButton* CreateButton() const { return createButton_; }
    QPushButton* SaveButton() const { return saveButton_; }
    CodeMemo* Memo() const { return memo_; }
    // Which control holds which settings field, by field path.
    const ControlMap& Controls() const { return controls_; }

    // The code page plugin files are saved in; PluginCodePage() until it is set.
    QString CodePage() const { return codePage_; }
    void SetCodePage(const QString& codePage);

    // Height of the strip below the form's own area.
    static constexpr int FeatureStripHeight = 30;

signals:
    // A bound control changed: typed, ticked or chosen.
    void ControlsChanged();
    // The code page plugin files are saved in changed.
    void CodePageChanged(const QString& codePage);

protected:
    enum class Placement { Default, ScreenTopLeft };

    // What the form gives the frame once it is set up.
    struct Frame {
        CodeMemo* memo;
        QString initialCode;  // what Memo1 shows until the first create
        QPushButton* createButton;
        QPushButton* saveButton;
        ControlMap controls;  // which control holds which settings field
        Placement placement = Placement::Default;
    };

    GeneratorWindow(QWidget* parent, const QColor& background);

    // Called at the end of the constructor: shows the initial code, adds the feature strip
    // below the form (the window grows by it; every control of the form keeps its place and
    // size), adds the shared features and fixes the size.
    void FinishFrame(const Frame& frame);

    // The controls of shared features (check summary, preview, code page, settings files) go
    // into this row below the form.
    QHBoxLayout* FeatureStrip() const { return featureStrip_; }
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

    // The create handler: the generated text replaces Memo1's text in one step.
    void CreatePlugin();
    // The save handler: SaveAsSma on Memo1's text as it stands, hand edits included.
    void SavePlugin();

private:
    void PlaceAtScreenTopLeft();
    void AddFeatureStrip();
    void WatchControls();

    CodeMemo* memo_ = nullptr;
    QPushButton* createButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    ControlMap controls_;
    std::shared_ptr<void> form_;  // the Designer form, deleted as its own type
    QString codePage_;
    QHBoxLayout* featureStrip_ = nullptr;
};

// The window of one plugin kind: generates with the kind's emitter from the settings the
// window reads.
template <typename Kind>
class GeneratorWindowFor : public GeneratorWindow {
public:
    using PluginKind = Kind;
    using Settings = typename Kind::Settings;

    // Reads every bound control once into the kind's settings record (Read…Settings).
    Settings ReadSettings() const { return ReadControls<Settings>(Controls()); }

    std::string GeneratePluginText() const override { return Kind::Generate(ReadSettings()); }

protected:
    using GeneratorWindow::GeneratorWindow;

    // The shared features of the strip, one line each.
    void AddFeatures() override
    {
        AddCheckSummary(*this, FeatureStrip(), [this](const CharacterEncoding& e) { return Kind::Check(ReadSettings(), e); });
        AddMenuFeatures<Kind>(*this, FeatureStrip());
        AddFileFeatures(*this, FeatureStrip());
    }
};

} // namespace brastel
