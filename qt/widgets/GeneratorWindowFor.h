// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The generator window of one plugin kind with its shared features. The features include only
// the base (qt/widgets/GeneratorWindow.h), so that no header includes itself back.

#include "core/GeneratorTexts.h"
#include "qt/widgets/CheckSummary.h"
#include "qt/widgets/CompilePanel.h"
#include "qt/widgets/GeneratorWindow.h"
#include "qt/widgets/MenuPreview.h"
#include "qt/widgets/ServerActions.h"
#include "qt/widgets/ServerUploadAction.h"
#include "qt/widgets/SettingsFile.h"

#include <string>

namespace brastel {

// The window of one plugin kind: generates with the kind's emitter from the settings the
// window reads.
template <typename Kind>
class GeneratorWindowFor : public GeneratorWindow {
public:
    using PluginKind = Kind;
    using Settings = typename Kind::Settings;

    // Reads every bound control once into the kind's settings record (Read…Settings).
    Settings ReadSettings() const { return ReadControls<Settings>(Controls()); }

    std::string GeneratePluginText() const override
    {
        return GeneratePluginFor<Kind>(ReadSettings(), ServerVersion());
    }
    std::string ServerName() const override { return ServerPluginName<Kind>(ReadSettings()); }

    QString PluginFileName() const override
    {
        return QString::fromStdString(KindFileName<Kind>(ReadSettings(), ".sma"));
    }

    // The kind's help file as compiled in (":/help/MenuHelp.md"); empty for a kind without help.
    static QString HelpResource()
    {
        const std::string_view file = Kind::Captions.help;
        if (file.empty())
            return QString();
        const std::string_view name = file.substr(file.rfind('/') + 1);
        return QStringLiteral(":/help/") + QString::fromUtf8(name.data(), qsizetype(name.size()));
    }

protected:
    using GeneratorWindow::GeneratorWindow;

    // The shared features of the strip, one line each.
    void AddFeatures() override
    {
        AddCheckSummary(*this, SummaryRow(),
                        [this](const CharacterEncoding& e) { return Kind::Check(ReadSettings(), e); });
        AddMenuFeatures<Kind>(*this, FeatureStrip());
        AddCompileFeatures(*this, CompileRow());
        AddFileFeatures(*this, FeatureStrip());
        AddServerUpload(*this, AddServerActions(*this, FeatureStrip()));
    }
};

// Each window's source file instantiates this for its kind, e.g. in menu/Unit3.cpp:
//     template NewGeneratorWindow<TForm3> CreateGeneratorWindow<MenuPluginKind>(QWidget*);
template <HasWindow Kind>
NewGeneratorWindow<typename Kind::Window> CreateGeneratorWindow(QWidget* owner)
{
    auto* window = new typename Kind::Window(owner);
    return {window, window};
}

} // namespace brastel
