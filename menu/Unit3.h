#pragma once

#include "core/GeneratorWindow.h"
#include "menu/MenuSettings.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;

namespace Ui {
class TForm3;
}

namespace brastel {

class LabeledEdit;

// The menu designer window.
class TForm3 : public GeneratorWindow {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    void Button1Click();  // "Создать Меню"
    void Button3Click();  // "Выход"
    void Button4Click();  // "Сохранить sma"

    // The show boxes CheckBox1 ... CheckBox8 reveal or hide rows 2 ... 9.
    void CheckBox1Click() { showOrHideRow(2); }
    void CheckBox2Click() { showOrHideRow(3); }
    void CheckBox3Click() { showOrHideRow(4); }
    void CheckBox4Click() { showOrHideRow(5); }
    void CheckBox5Click() { showOrHideRow(6); }
    void CheckBox6Click() { showOrHideRow(7); }
    void CheckBox7Click() { showOrHideRow(8); }
    void CheckBox8Click() { showOrHideRow(9); }

    // The on/off boxes ch1 ... ch9 reveal the off-command edits vl1 ... vl9.
    void ch1Click() { revealOffCommand(1); }
    void ch2Click() { revealOffCommand(2); }
    void ch3Click() { revealOffCommand(3); }
    void ch4Click() { revealOffCommand(4); }
    void ch5Click() { revealOffCommand(5); }
    void ch6Click() { revealOffCommand(6); }
    void ch7Click() { revealOffCommand(7); }
    void ch8Click() { revealOffCommand(8); }
    void ch9Click() { revealOffCommand(9); }

private:
    struct RowControls {
        LabeledEdit* item;
        LabeledEdit* command;
        QComboBox* color;
        QCheckBox* adminOnly;
        QCheckBox* toggle;
        LabeledEdit* offCommand;
        QCheckBox* showBox;  // none for row 1
    };

    void collectRows();
    void connectHandlers();
    void showOrHideRow(int rowNumber);
    void revealOffCommand(int rowNumber);

    friend MenuSettings ReadMenuSettings(const TForm3& window);

    std::unique_ptr<Ui::TForm3> ui;
    std::array<RowControls, MenuRowCount> rows_{};
};

// Reads states and texts of the window's controls, never their visibility.
MenuSettings ReadMenuSettings(const TForm3& window);

} // namespace brastel
