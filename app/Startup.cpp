// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "app/GeneratorWindows.h"
#include "app/Unit2.h"
#include "kinds/PluginKinds.h"

#include <type_traits>

namespace brastel {

namespace {

// Keeps a window that one of the main window's buttons opens where the button finds it.
template <typename Window>
void KeepForButton(ProgramWindows& windows, Window* window)
{
    if constexpr (std::is_same_v<Window, TForm3>)
        windows.form3 = window;
    else if constexpr (std::is_same_v<Window, TForm4>)
        windows.form4 = window;
    else if constexpr (std::is_same_v<Window, TForm5>)
        windows.form5 = window;
    else if constexpr (std::is_same_v<Window, TForm6>)
        windows.form6 = window;
}

} // namespace

ProgramWindows CreateProgramWindows()
{
    ProgramWindows windows;
    windows.form2 = std::make_unique<TForm2>();
    windows.form2->show();

    TForm2* owner = windows.form2.get();
    ForEachPluginKind([&]<typename Kind>() {
        if constexpr (HasWindow<Kind>) {
            auto* window = new typename Kind::Window(owner);
            windows.generatorWindows.push_back(window);
            KeepForButton(windows, window);
        }
    });
    owner->SetGeneratorWindows(windows.form3, windows.form4, windows.form5, windows.form6);
    return windows;
}

} // namespace brastel
