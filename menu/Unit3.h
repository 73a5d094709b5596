// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "menu/MenuPlugin.h"
#include "qt/widgets/GeneratorWindowFor.h"

#include <array>
class QCheckBox;
class QComboBox;

namespace Ui {
class TForm3;
}

namespace brastel {

class LabeledEdit;

// The menu designer window.
class TForm3 : public GeneratorWindowFor<MenuPluginKind> {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    void Button1Click() { CreatePlugin(); } // "Создать Меню"
    void Button3Click() { close(); }        // "Выход"
    void Button4Click() { SavePlugin(); }   // "Сохранить sma"

    // The show boxes CheckBox1 ... CheckBox8 reveal or hide rows 2 ... 9.
    void CheckBox1Click() { ShowOrHideRow(2); }
    void CheckBox2Click() { ShowOrHideRow(3); }
    void CheckBox3Click() { ShowOrHideRow(4); }
    void CheckBox4Click() { ShowOrHideRow(5); }
    void CheckBox5Click() { ShowOrHideRow(6); }
    void CheckBox6Click() { ShowOrHideRow(7); }
    void CheckBox7Click() { ShowOrHideRow(8); }
    void CheckBox8Click() { ShowOrHideRow(9); }

    // The on/off boxes ch1 ... ch9 reveal the off-command edits vl1 ... vl9.
    void ch1Click() { RevealOffCommand(1); }
    void ch2Click() { RevealOffCommand(2); }
    void ch3Click() { RevealOffCommand(3); }
    void ch4Click() { RevealOffCommand(4); }
    void ch5Click() { RevealOffCommand(5); }
    void ch6Click() { RevealOffCommand(6); }
    void ch7Click() { RevealOffCommand(7); }
    void ch8Click() { RevealOffCommand(8); }
    void ch9Click() { RevealOffCommand(9); }

private:
    struct RowControls {
        LabeledEdit* item;
        LabeledEdit* command;
        QComboBox* color;
        QCheckBox* adminOnly;
        QCheckBox* toggle;
        LabeledEdit* offCommand;
        QCheckBox* showBox; // none for row 1
    };

    void CollectRows();
    ControlMap BoundControls() const;
    void ConnectHandlers();
    void ShowOrHideRow(int rowNumber);
    void RevealOffCommand(int rowNumber);

    Ui::TForm3* ui_; // owned by the frame
    std::array<RowControls, MenuRowCount> rows_{};
};

// Reads states and texts of the window's controls, never their visibility; row 1 is always
// enabled.
MenuSettings ReadMenuSettings(const TForm3& window);

} // namespace brastel
