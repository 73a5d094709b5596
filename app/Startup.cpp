// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "app/Unit2.h"
#include "kinds/PluginKinds.h"

#include <type_traits>

namespace brastel {

namespace {

// The windows that the main window's buttons open, as the buttons take them.
struct ButtonWindows {
    QWidget* form3 = nullptr;
    QWidget* form4 = nullptr;
    QWidget* form5 = nullptr;
    QWidget* form6 = nullptr;
};

// The windows that have a button in the main window: a kind of the table with a window of any
// other type would open from nowhere, so it does not compile (CreateProgramWindows).
template <typename Window>
inline constexpr bool HasLauncherButton = std::is_same_v<Window, TForm3> || std::is_same_v<Window, TForm4> ||
                                          std::is_same_v<Window, TForm5> || std::is_same_v<Window, TForm6>;

// Keeps a window that one of the main window's buttons opens where the button finds it.
template <typename Window>
void KeepForButton(ProgramWindows& windows, ButtonWindows& buttons, const NewGeneratorWindow<Window>& created)
{
    if constexpr (std::is_same_v<Window, TForm3>) {
        windows.form3 = created.window;
        buttons.form3 = created.base;
    } else if constexpr (std::is_same_v<Window, TForm4>) {
        windows.form4 = created.window;
        buttons.form4 = created.base;
    } else if constexpr (std::is_same_v<Window, TForm5>) {
        windows.form5 = created.window;
        buttons.form5 = created.base;
    } else if constexpr (std::is_same_v<Window, TForm6>) {
        windows.form6 = created.window;
        buttons.form6 = created.base;
    }
}

} // namespace

ProgramWindows CreateProgramWindows()
{
    ProgramWindows windows;
    windows.form2 = std::make_unique<TForm2>();
    windows.form2->show();

    ButtonWindows buttons;
    ForEachPluginKind([&]<typename Kind>() {
        if constexpr (HasWindow<Kind>) {
            static_assert(HasLauncherButton<typename Kind::Window>,
                          "a kind with a window needs its button in the main window (app/Unit2)");
            const auto created = CreateGeneratorWindow<Kind>(nullptr);
            windows.ownedGeneratorWindows.emplace_back(created.base);
            windows.generatorWindows.push_back(created.base);
            KeepForButton(windows, buttons, created);
        }
    });
    windows.form2->SetGeneratorWindows(buttons.form3, buttons.form4, buttons.form5, buttons.form6);
    return windows;
}

} // namespace brastel
