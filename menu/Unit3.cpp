// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/Unit3.h"

#include "ui_Unit3.h"

#include "qt/widgets/FailureReport.h"
#include "qt/widgets/LabeledEdit.h"

namespace brastel {

namespace {

// Builds the menu designer window and ties its form to the menu plugin kind. The constructor first
// gathers the form's loose controls into rows_, one record per menu row, then adds tooltips,
// connects signals and hands the frame a map from setting names to controls. Nearly all later work
// goes through rows_: the click handlers pass a row number from 1 to 9, and the shared methods
// turn it into an index and show or hide that row's controls. Settings are read through the
// inherited window code, so this class holds no copy of them.
const QString InitialCode = QStringLiteral(
    "//Тут будет код Вашего плагина, если используйте русский язык не забудте перевести его в "
    "кодировку UTF-8\r\n");

// Which command a switch runs at which label: a player starts at [Выкл], and the first choice
// runs the off command's field («для ВЫК»), as the generated plugin does.
void ExplainCommands(LabeledEdit* command, LabeledEdit* offCommand)
{
    command->edit()->setToolTip(QStringLiteral(
        "Команда, которую пункт выполняет в консоли игрока, например say /rules.\n"
        "У переключателя («Вкл/Выкл») она выполняется, когда игрок выбирает пункт с пометкой [Вкл], "
        "и пункт становится [Выкл]. Например, для счётчика FPS: cl_showfps 0."));
    offCommand->edit()->setToolTip(QStringLiteral(
        "Только у переключателя («Вкл/Выкл»): команда выполняется, когда игрок выбирает пункт с "
        "пометкой [Выкл], и пункт становится [Вкл]. Игрок входит на сервер с пометкой [Выкл], так что "
        "сначала выполняется эта команда. Например, для счётчика FPS: cl_showfps 1."));
}

} // namespace

TForm3::TForm3(QWidget* parent) : GeneratorWindowFor(parent, MediumGreyColour), ui_(SetUpForm<Ui::TForm3>())
{
    // Must run first: until then rows_ holds only null pointers, which ExplainCommands would
    // dereference and ConnectHandlers and BoundControls would read.
    CollectRows();
    for (const RowControls& row : rows_)
        ExplainCommands(row.command, row.offCommand);
    ConnectHandlers();
    FinishFrame({ui_->Memo1, InitialCode, ui_->Button1, ui_->Button4, BoundControls(), Placement::Default,
                 ui_->Button5, HelpResource()});
}

void TForm3::CollectRows()
{
    // Filled by position in the order RowControls declares its members, so two swapped boxes or
    // edits would still compile and silently act for each other. Show boxes are numbered one
    // behind their row: row 2 has CheckBox1, row 9 has CheckBox8.
    rows_ = {{
        {ui_->LabeledEdit3, ui_->LabeledEdit4, ui_->ComboBox2, ui_->CheckBox9, ui_->ch1, ui_->vl1, nullptr},
        {ui_->LabeledEdit5, ui_->LabeledEdit6, ui_->ComboBox3, ui_->CheckBox10, ui_->ch2, ui_->vl2,
         ui_->CheckBox1},
        {ui_->LabeledEdit7, ui_->LabeledEdit8, ui_->ComboBox4, ui_->Checkboxa3, ui_->ch3, ui_->vl3,
         ui_->CheckBox2},
        {ui_->LabeledEdit9, ui_->LabeledEdit10, ui_->ComboBox5, ui_->Checboxa4, ui_->ch4, ui_->vl4,
         ui_->CheckBox3},
        {ui_->LabeledEdit11, ui_->LabeledEdit12, ui_->ComboBox6, ui_->CheckBox13, ui_->ch5, ui_->vl5,
         ui_->CheckBox4},
        {ui_->LabeledEdit13, ui_->LabeledEdit14, ui_->ComboBox7, ui_->CheckBox14, ui_->ch6, ui_->vl6,
         ui_->CheckBox5},
        {ui_->LabeledEdit15, ui_->LabeledEdit16, ui_->ComboBox8, ui_->CheckBox15, ui_->ch7, ui_->vl7,
         ui_->CheckBox6},
        {ui_->LabeledEdit17, ui_->LabeledEdit19, ui_->ComboBox9, ui_->CheckBox16, ui_->ch8, ui_->vl8,
         ui_->CheckBox7},
        {ui_->LabeledEdit18, ui_->LabeledEdit20, ui_->ComboBox10, ui_->CheckBox17, ui_->ch9, ui_->vl9,
         ui_->CheckBox8},
    }};
}

ControlMap TForm3::BoundControls() const
{
    // The keys are spelt exactly as VisitFields in MenuSettings.h names the fields; rename them in
    // both places together.
    ControlMap controls;
    BindControls(controls, QString(),
                 {
                     {"pluginName", ui_->LabeledEdit21},
                     {"version", ui_->LabeledEdit22},
                     {"author", ui_->LabeledEdit23},
                     {"accessFlag", ui_->adminlvl},
                     {"command", ui_->LabeledEdit1},
                     {"menuTitle", ui_->LabeledEdit2},
                     {"titleColor", ui_->ComboBox1},
                     {"autoBind", ui_->CheckBox11},
                     {"bindKey", ui_->Edit1},
                     {"hudMessage", ui_->CheckBox12},
                     {"hudText", ui_->Edit2},
                 });
    // Row 1 has no show box: it is always part of the menu.
    for (int index = 0; index < MenuRowCount; ++index) {
        const RowControls& row = rows_[index];
        // The prefix counts from zero as the rows array does, so the controls of row 3 are bound
        // under "rows[2].".
        BindControls(controls, QStringLiteral("rows[%1].").arg(index),
                     {
                         {"enabled", row.showBox},
                         {"itemText", row.item},
                         {"color", row.color},
                         {"itemCommand", row.command},
                         {"adminOnly", row.adminOnly},
                         {"toggle", row.toggle},
                         {"offCommand", row.offCommand},
                     });
    }
    return controls;
}

void TForm3::ConnectHandlers()
{
    ConnectHandler(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectHandler(ui_->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    ConnectHandler(ui_->Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

    using Handler = void (TForm3::*)();
    // Indexed like rows_. The null entry belongs to row 1, which has no show box, so the test in
    // the loop below keeps it from being connected.
    static constexpr std::array<Handler, MenuRowCount> showBoxHandlers = {
        nullptr,
        &TForm3::CheckBox1Click,
        &TForm3::CheckBox2Click,
        &TForm3::CheckBox3Click,
        &TForm3::CheckBox4Click,
        &TForm3::CheckBox5Click,
        &TForm3::CheckBox6Click,
        &TForm3::CheckBox7Click,
        &TForm3::CheckBox8Click,
    };
    static constexpr std::array<Handler, MenuRowCount> toggleHandlers = {
        &TForm3::ch1Click, &TForm3::ch2Click, &TForm3::ch3Click, &TForm3::ch4Click, &TForm3::ch5Click,
        &TForm3::ch6Click, &TForm3::ch7Click, &TForm3::ch8Click, &TForm3::ch9Click,
    };
    for (int index = 0; index < MenuRowCount; ++index) {
        const RowControls& row = rows_[index];
        if (row.showBox) {
            const Handler handler = showBoxHandlers[index];
            // toggled also fires when code changes the box, not only on a user's click. The
            // handler is captured by value because the local variable is gone when the signal
            // arrives.
            ConnectHandler(row.showBox, &QCheckBox::toggled, this, [this, handler] { (this->*handler)(); });
        }
        const Handler handler = toggleHandlers[index];
        // Runs on ticking and unticking alike; RevealOffCommand only shows the edit, so a repeated
        // call changes nothing.
        ConnectHandler(row.toggle, &QCheckBox::toggled, this, [this, handler] { (this->*handler)(); });
    }
}

// The test is on the row's own visibility, not on the show box's state; hiding a row hides
// the next row's show box but leaves the next row itself as it is.
void TForm3::ShowOrHideRow(int rowNumber)
{
    const RowControls& row = rows_[rowNumber - 1];
    // rowNumber counts from 1, so the same number used as an index gives the following row: for 3,
    // rows_[2] is the row and rows_[3] the next. Row 9 has no next row, and rows_[9] would be out
    // of range.
    QCheckBox* nextShowBox = rowNumber < MenuRowCount ? rows_[rowNumber].showBox : nullptr;
    // isHidden tells whether the control itself was hidden, whereas isVisible would also be false
    // while the window is not yet on screen. If either edit is hidden, the call shows the whole
    // set.
    const bool hide = !row.item->isHidden() && !row.command->isHidden();

    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (QWidget* control : {static_cast<QWidget*>(row.item), static_cast<QWidget*>(row.command),
                             static_cast<QWidget*>(nextShowBox), static_cast<QWidget*>(row.color),
                             static_cast<QWidget*>(row.adminOnly)}) {
        if (control)
            control->setHidden(hide);
    }
    // Settings are read from the boxes' states whatever their visibility, so a tick left on a
    // hidden box would still count.
    if (hide)
        row.adminOnly->setChecked(false);
}

void TForm3::RevealOffCommand(int rowNumber)
{
    rows_[rowNumber - 1].offCommand->show();
}

MenuSettings ReadMenuSettings(const TForm3& window)
{
    return window.ReadSettings();
}

// Instantiated here because TForm3 is a complete type in this file, while MenuPlugin.h only
// declares its name.
template NewGeneratorWindow<TForm3> CreateGeneratorWindow<MenuPluginKind>(QWidget* owner);

} // namespace brastel
