// SPDX-License-Identifier: GPL-3.0-or-later
// Built once for each table of kinds (brastel_window_set, app/CMakeLists.txt): the product's and
// the tests' own.
#include "app/Startup.h"

#include "app/Unit2.h"
#include "kinds/PluginKinds.h"

#include <string_view>

namespace brastel {

namespace {

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The object name of the main window's button that opens the kind's window: the one its row
// names, or for a row that names none, one made from the kind's name for a button of its own.
template <typename Kind>
QString LauncherButtonName()
{
    if (!Kind::Captions.launcher.empty())
        return FromView(Kind::Captions.launcher);
    return QStringLiteral("Button_") + FromView(Kind::Name);
}

} // namespace

ProgramWindows CreateProgramWindows()
{
    ProgramWindows windows;
    windows.form2 = std::make_unique<TForm2>();
    windows.form2->show();

    ForEachPluginKind([&]<typename Kind>() {
        if constexpr (HasWindow<Kind>) {
            GeneratorWindow* window = CreateGeneratorWindow<Kind>(nullptr).base;
            windows.generatorWindows.emplace_back(window);
            windows.form2->AddGeneratorWindow(LauncherButtonName<Kind>(), FromView(Kind::Captions.button),
                                              window);
        }
    });
    return windows;
}

} // namespace brastel
