// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/widgets/GeneratorWindow.h"

#include <memory>
#include <vector>

namespace brastel {

class TForm2;

// The windows of a run. The generator windows are windows of their own, not children of the
// main window: each comes to the front when it is activated, and so does the main window.
// Closing the main window closes them all (TForm2).
struct ProgramWindows {
    std::unique_ptr<TForm2> form2;
    // One per kind of the table that has a window, in table order; deleted before the main window.
    std::vector<std::unique_ptr<GeneratorWindow>> generatorWindows;

    // The generator window of Kind as its own class (Kind::Window); none when it has none.
    template <HasWindow Kind>
    typename Kind::Window* Window() const
    {
        for (const std::unique_ptr<GeneratorWindow>& window : generatorWindows) {
            if (auto* own = dynamic_cast<typename Kind::Window*>(window.get()))
                return own;
        }
        return nullptr;
    }
};

// The main window is created and shown first, so its show handler runs before any generator
// window exists; then the generator windows of the table of plugin kinds are created hidden, in
// table order, each opened by the main window's button that its row names (Captions.launcher).
ProgramWindows CreateProgramWindows();

} // namespace brastel
