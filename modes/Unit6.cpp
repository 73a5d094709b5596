// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/Unit6.h"

#include "ui_Unit6.h"

#include "core/WeaponList.h"
#include "qt/widgets/ChoiceList.h"
#include "qt/widgets/FailureReport.h"

namespace brastel {

namespace {

// Builds the JailBreak window by tying the form's controls to the settings fields. The constructor
// sets up the form, fills both weapon lists, connects the create and save buttons and finishes the
// frame with the control map. The map's keys have to match the names in VisitFields, with the team
// as prefix.
const QString InitialCode = QStringLiteral("Код\r\n");

ControlMap BoundControls(const Ui::TForm6& ui)
{
    ControlMap controls;
    // The numbering differs from the DeathRun form: here the second edit is the command and the
    // third the author.
    BindControls(controls, QString(),
                 {
                     {"pluginName", ui.LabeledEdit1},
                     {"command", ui.LabeledEdit2},
                     {"author", ui.LabeledEdit3},
                 });
    BindControls(controls, QStringLiteral("terrorists."),
                 {
                     {"stripWeapons", ui.CheckBox2},
                     {"speed", ui.CheckBox3},
                     {"gravity", ui.CheckBox4},
                     {"invisibility", ui.CheckBox5},
                     {"health", ui.LabeledEdit4},
                     {"armor", ui.LabeledEdit5},
                     {"giveWeapon", ui.orT},
                     {"weaponName", ui.orrT},
                 });
    // Same eight keys as for the terrorists; a team field added to the settings needs a control in
    // both lists.
    BindControls(controls, QStringLiteral("counterTerrorists."),
                 {
                     {"stripWeapons", ui.CheckBox6},
                     {"speed", ui.CheckBox7},
                     {"gravity", ui.CheckBox8},
                     {"invisibility", ui.CheckBox9},
                     {"health", ui.LabeledEdit6},
                     {"armor", ui.LabeledEdit7},
                     {"giveWeapon", ui.CheckBox10},
                     {"weaponName", ui.ComboBox1},
                 });
    return controls;
}

} // namespace

TForm6::TForm6(QWidget* parent) : GeneratorWindowFor(parent, MediumGreyColour), ui_(SetUpForm<Ui::TForm6>())
{
    // Both teams choose from the same WeaponList that Look names as the field's choices, and the
    // lists are filled before FinishFrame receives the controls.
    InitChoiceList(ui_->orrT, WeaponList);
    InitChoiceList(ui_->ComboBox1, WeaponList);
    ConnectHandler(ui_->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectHandler(ui_->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // Button3 creates and Button2 saves, the reverse of the numeric order, so keep the arguments
    // in step with the handlers above. Button1 is the help button: it gets no handler here and
    // goes to the frame with the help resource.
    FinishFrame({ui_->Memo1, InitialCode, ui_->Button3, ui_->Button2, BoundControls(*ui_), Placement::Default,
                 ui_->Button1, HelpResource()});
}

JailBreakSettings ReadJailBreakSettings(const TForm6& window)
{
    return window.ReadSettings();
}

// Explicit instantiation puts this factory's code here, where TForm6 is complete, so other units
// can link to it.
template NewGeneratorWindow<TForm6> CreateGeneratorWindow<JailBreakPluginKind>(QWidget* owner);

} // namespace brastel
