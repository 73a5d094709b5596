#include "modes/Unit6.h"

#include "ui_Unit6.h"

#include "core/ChoiceList.h"
#include "core/FailureReport.h"
#include "core/WeaponList.h"

namespace brastel {

namespace {

const QString InitialCode = QStringLiteral("Код\r\n");

} // namespace

TForm6::TForm6(QWidget* parent) : GeneratorWindowFor(parent, MediumGrayColor), ui_(new Ui::TForm6)
{
    ui_->setupUi(this);
    InitChoiceList(ui_->orrT, WeaponList);
    InitChoiceList(ui_->ComboBox1, WeaponList);
    ConnectHandler(ui_->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectHandler(ui_->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    FinishFrame({ui_->Memo1, InitialCode, ui_->Button3, ui_->Button2, BoundControls()});
}

TForm6::~TForm6() = default;

ControlMap TForm6::BoundControls() const
{
    ControlMap controls;
    BindControls(controls, QString(), {
        {"pluginName", ui_->LabeledEdit1}, {"command", ui_->LabeledEdit2}, {"author", ui_->LabeledEdit3},
    });
    BindControls(controls, QStringLiteral("terrorists."), {
        {"stripWeapons", ui_->CheckBox2}, {"speed", ui_->CheckBox3}, {"gravity", ui_->CheckBox4},
        {"invisibility", ui_->CheckBox5}, {"health", ui_->LabeledEdit4}, {"armor", ui_->LabeledEdit5},
        {"giveWeapon", ui_->orT}, {"weaponName", ui_->orrT},
    });
    BindControls(controls, QStringLiteral("counterTerrorists."), {
        {"stripWeapons", ui_->CheckBox6}, {"speed", ui_->CheckBox7}, {"gravity", ui_->CheckBox8},
        {"invisibility", ui_->CheckBox9}, {"health", ui_->LabeledEdit6}, {"armor", ui_->LabeledEdit7},
        {"giveWeapon", ui_->CheckBox10}, {"weaponName", ui_->ComboBox1},
    });
    return controls;
}

JailBreakSettings ReadJailBreakSettings(const TForm6& window)
{
    return window.ReadSettings();
}

} // namespace brastel
