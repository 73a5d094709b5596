#include "vip/Unit4.h"

#include "ui_Unit4.h"

#include "core/ChoiceList.h"
#include "core/CodeBuffer.h"
#include "core/FailureReport.h"
#include "vip/VipMenuPlugin.h"
#include "vip/VipTables.h"

#include <vector>

namespace brastel {

namespace {

const QString InitialCode = QStringLiteral("Код\r\n");

struct RowControls {
    QLineEdit* item;
    QCheckBox* enabled;
    QComboBox* ability;
    QComboBox* weapon;
};

std::array<RowControls, VipMenuRowCount> RowsOf(const Ui::TForm4& ui)
{
    return {{
        {ui.Edit1, ui.CheckBox1, ui.ComboBox1, ui.or1},
        {ui.Edit2, ui.CheckBox2, ui.ComboBox2, ui.or2},
        {ui.Edit3, ui.CheckBox3, ui.ComboBox3, ui.or3},
        {ui.Edit4, ui.CheckBox4, ui.ComboBox4, ui.or4},
        {ui.Edit5, ui.CheckBox5, ui.ComboBox5, ui.or5},
        {ui.Edit6, ui.CheckBox6, ui.ComboBox6, ui.or6},
        {ui.Edit7, ui.CheckBox7, ui.ComboBox7, ui.or7},
        {ui.Edit8, ui.CheckBox8, ui.ComboBox8, ui.or8},
        {ui.Edit9, ui.CheckBox9, ui.ComboBox9, ui.or9},
    }};
}

std::vector<std::string_view> AbilityCaptions()
{
    std::vector<std::string_view> captions;
    for (const VipAbilityEntry& entry : VipAbilityTable)
        captions.push_back(entry.caption);
    return captions;
}

} // namespace

TForm4::TForm4(QWidget* parent) : GeneratorWindow(parent, ButtonShadowColor), ui(new Ui::TForm4)
{
    ui->setupUi(this);
    PaintBackground(ui->GroupBox1, MediumGrayColor);
    const std::vector<std::string_view> abilities = AbilityCaptions();
    for (const RowControls& row : RowsOf(*ui)) {
        InitChoiceList(row.ability, abilities);
        InitChoiceList(row.weapon, VipWeaponList);
    }
    ui->Memo1->SetBufferText(InitialCode);

    ConnectHandler(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectHandler(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectHandler(ui->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    finishFrame(ui->Memo1);
    placeAtScreenTopLeft();
}

TForm4::~TForm4() = default;

void TForm4::Button1Click()
{
    const VipMenuSettings settings = ReadVipMenuSettings(*this);
    CodeBuffer buffer;
    buffer.Clear();
    GenerateVipMenuPlugin(settings, buffer);
    showCode(buffer);
}

void TForm4::Button2Click()
{
    saveAsSma();
}

void TForm4::Button3Click()
{
    close();
}

VipMenuSettings ReadVipMenuSettings(const TForm4& window)
{
    const Ui::TForm4& ui = *window.ui;
    VipMenuSettings settings;
    settings.command = TextOf(ui.LabeledEdit1);
    settings.accessFlag = TextOf(ui.LabeledEdit2);
    settings.menuTitle = TextOf(ui.LabeledEdit3);
    settings.deniedMessage = TextOf(ui.LabeledEdit4);

    const auto controls = RowsOf(ui);
    for (int index = 0; index < VipMenuRowCount; ++index) {
        VipMenuRow& row = settings.rows[index];
        row.itemText = TextOf(controls[index].item);
        row.enabled = controls[index].enabled->isChecked();
        row.ability = controls[index].ability->currentIndex();
        row.weaponIndex = controls[index].weapon->currentIndex();
        row.weaponText = TextOf(controls[index].weapon);
    }
    return settings;
}

} // namespace brastel
