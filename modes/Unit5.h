// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modes/DeathRunPlugin.h"
#include "qt/widgets/GeneratorWindowFor.h"

#include <QUrl>

namespace Ui {
class TForm5;
}

namespace brastel {

// The reference page of weapon and ammunition item names: BRASTEL_WEAPON_CODES_PAGE, else
// the AMX Mod X documentation wiki's page CS_Weapons_Information.
QUrl WeaponCodesPage();

// The DeathRun window.
class TForm5 : public GeneratorWindowFor<DeathRunPluginKind> {
    Q_OBJECT

public:
    explicit TForm5(QWidget* parent = nullptr);

    void Button1Click() { CreatePlugin(); } // "Создать"
    void Button2Click() { SavePlugin(); }   // "Сохранить sma"
    void Button3Click();                    // "Коды оружий и патронов"

private:
    Ui::TForm5* ui_; // owned by the frame
};

DeathRunSettings ReadDeathRunSettings(const TForm5& window);

} // namespace brastel
