// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/widgets/GeneratorWindowFor.h"
#include "vip/VipMenuPlugin.h"

namespace Ui {
class TForm4;
}

namespace brastel {

// The VIP menu designer window.
class TForm4 : public GeneratorWindowFor<VipMenuPluginKind> {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);

    void Button1Click() { CreatePlugin(); } // "Создать"
    void Button2Click() { SavePlugin(); }   // "Сохранить sma"
    void Button3Click() { close(); }        // "Выход"

private:
    Ui::TForm4* ui_; // owned by the frame
};

// Row N reads the N-th edit, check box, ability list and weapon list; a list counts by the
// index of its chosen entry, the weapon list also by the text it shows.
VipMenuSettings ReadVipMenuSettings(const TForm4& window);

} // namespace brastel
