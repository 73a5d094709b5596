// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "app/Unit2.h"
#include "menu/Unit3.h"
#include "modes/Unit5.h"
#include "modes/Unit6.h"
#include "vip/Unit4.h"

namespace brastel {

ProgramWindows CreateProgramWindows()
{
    ProgramWindows windows;
    windows.form2 = std::make_unique<TForm2>();
    windows.form2->show();

    TForm2* owner = windows.form2.get();
    windows.form3 = new TForm3(owner);
    windows.form4 = new TForm4(owner);
    windows.form5 = new TForm5(owner);
    windows.form6 = new TForm6(owner);
    owner->SetGeneratorWindows(windows.form3, windows.form4, windows.form5, windows.form6);
    return windows;
}

} // namespace brastel
