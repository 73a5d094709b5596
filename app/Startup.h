// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/widgets/GeneratorWindow.h"

#include <memory>
#include <vector>

namespace brastel {

class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;

// The windows of a run. The generator windows are windows of their own, not children of the
// main window: each comes to the front when it is activated, and so does the main window.
// Closing the main window closes them all (TForm2).
struct ProgramWindows {
    std::unique_ptr<TForm2> form2;
    // One per kind of the table that has a window, in table order.
    std::vector<GeneratorWindow*> generatorWindows;
    // The four that the main window's buttons open.
    TForm3* form3 = nullptr;
    TForm4* form4 = nullptr;
    TForm5* form5 = nullptr;
    TForm6* form6 = nullptr;
    // The generator windows, deleted with the set before the main window.
    std::vector<std::unique_ptr<GeneratorWindow>> ownedGeneratorWindows;
};

// The main window is created and shown first, so its show handler runs before any generator
// window exists; then the generator windows are created hidden, in the order of the table of
// plugin kinds.
ProgramWindows CreateProgramWindows();

} // namespace brastel
