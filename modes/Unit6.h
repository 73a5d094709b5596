// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modes/JailBreakPlugin.h"
#include "qt/widgets/GeneratorWindowFor.h"

namespace Ui {
class TForm6;
}

namespace brastel {

// The JailBreak window.
class TForm6 : public GeneratorWindowFor<JailBreakPluginKind> {
    Q_OBJECT

public:
    explicit TForm6(QWidget* parent = nullptr);

    void Button2Click() { SavePlugin(); }   // "Сохранить"
    void Button3Click() { CreatePlugin(); } // "Создать"

private:
    Ui::TForm6* ui_; // owned by the frame
};

// The weapon lists count by the text they show.
JailBreakSettings ReadJailBreakSettings(const TForm6& window);

} // namespace brastel
