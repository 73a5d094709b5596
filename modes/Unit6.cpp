#include "modes/Unit6.h"

#include "ui_Unit6.h"

#include "core/ChoiceList.h"
#include "core/CodeBuffer.h"
#include "core/FailureReport.h"
#include "core/WeaponList.h"
#include "modes/JailBreakPlugin.h"

namespace brastel {

namespace {

const QString InitialCode = QStringLiteral("Код\r\n");

struct TeamControls {
    const QCheckBox* stripWeapons;
    const QCheckBox* speed;
    const QCheckBox* gravity;
    const QCheckBox* invisibility;
    const LabeledEdit* health;
    const LabeledEdit* armor;
    const QCheckBox* giveWeapon;
    const QComboBox* weapon;
};

JailBreakTeamOptions ReadTeam(const TeamControls& controls)
{
    JailBreakTeamOptions options;
    options.stripWeapons = controls.stripWeapons->isChecked();
    options.speed = controls.speed->isChecked();
    options.gravity = controls.gravity->isChecked();
    options.invisibility = controls.invisibility->isChecked();
    options.health = TextOf(controls.health);
    options.armor = TextOf(controls.armor);
    options.giveWeapon = controls.giveWeapon->isChecked();
    options.weaponName = TextOf(controls.weapon);
    return options;
}

} // namespace

TForm6::TForm6(QWidget* parent) : GeneratorWindow(parent, MediumGrayColor), ui(new Ui::TForm6)
{
    ui->setupUi(this);
    InitChoiceList(ui->orrT, WeaponList);
    InitChoiceList(ui->ComboBox1, WeaponList);
    ui->Memo1->SetBufferText(InitialCode);

    ConnectHandler(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectHandler(ui->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    finishFrame(ui->Memo1);
}

TForm6::~TForm6() = default;

void TForm6::Button2Click()
{
    saveAsSma();
}

void TForm6::Button3Click()
{
    const JailBreakSettings settings = ReadJailBreakSettings(*this);
    CodeBuffer buffer;
    buffer.Clear();
    GenerateJailBreakPlugin(settings, buffer);
    showCode(buffer);
}

JailBreakSettings ReadJailBreakSettings(const TForm6& window)
{
    const Ui::TForm6& ui = *window.ui;
    JailBreakSettings settings;
    settings.pluginName = TextOf(ui.LabeledEdit1);
    settings.command = TextOf(ui.LabeledEdit2);
    settings.author = TextOf(ui.LabeledEdit3);
    settings.terrorists = ReadTeam({ui.CheckBox2, ui.CheckBox3, ui.CheckBox4, ui.CheckBox5,
                                    ui.LabeledEdit4, ui.LabeledEdit5, ui.orT, ui.orrT});
    settings.counterTerrorists = ReadTeam({ui.CheckBox6, ui.CheckBox7, ui.CheckBox8, ui.CheckBox9,
                                           ui.LabeledEdit6, ui.LabeledEdit7, ui.CheckBox10, ui.ComboBox1});
    return settings;
}

} // namespace brastel
