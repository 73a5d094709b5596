// SPDX-License-Identifier: GPL-3.0-or-later
#include "vip/Unit4.h"

#include "ui_Unit4.h"

#include "qt/widgets/ChoiceList.h"
#include "qt/widgets/FailureReport.h"
#include "vip/VipTables.h"

#include <vector>

namespace brastel {

namespace {

const QString InitialCode = QStringLiteral("Код\r\n");

// The pointers are borrowed from the form and valid only while it lives. RowsOf() fills them by
// position, so the order of the members matters.
struct RowControls {
    QLineEdit* item;
    QCheckBox* enabled;
    QComboBox* ability;
    QComboBox* weapon;
};

// Entry i holds the controls numbered i + 1, and the same i is used for the settings path. The
// form must be set up before the call. A larger VipMenuRowCount needs more lines here, or the
// remaining entries hold null pointers.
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

// Keeps the order of VipAbilityTable, so the index chosen in the list is also the position in the
// table. The views copy no text and rely on the table staying alive.
std::vector<std::string_view> AbilityCaptions()
{
    std::vector<std::string_view> captions;
    for (const VipAbilityEntry& entry : VipAbilityTable)
        captions.push_back(entry.caption);
    return captions;
}

// The weapon list counts twice: by the index of its chosen entry and by the text it shows.
ControlMap BoundControls(const Ui::TForm4& ui)
{
    ControlMap controls;
    BindControls(controls, QString(),
                 {
                     {"command", ui.LabeledEdit1},
                     {"accessFlag", ui.LabeledEdit2},
                     {"menuTitle", ui.LabeledEdit3},
                     {"deniedMessage", ui.LabeledEdit4},
                 });
    const auto rows = RowsOf(ui);
    for (int index = 0; index < VipMenuRowCount; ++index) {
        // The prefix and the names below form the field path: index 2 binds ComboBox3 to
        // "rows[2].ability". VipMenuPluginKind::Check() names its fields by the same kind of path,
        // so the spelling must agree.
        BindControls(controls, QStringLiteral("rows[%1].").arg(index),
                     {
                         {"itemText", rows[index].item},
                         {"enabled", rows[index].enabled},
                         {"ability", rows[index].ability},
                         {"weaponIndex", rows[index].weapon},
                         {"weaponText", rows[index].weapon},
                     });
    }
    return controls;
}

} // namespace

// The base class is constructed first, so SetUpForm() can already be used to initialise ui_. The
// choice lists are filled before FinishFrame() receives the controls.
TForm4::TForm4(QWidget* parent) : GeneratorWindowFor(parent, ButtonShadowColour), ui_(SetUpForm<Ui::TForm4>())
{
    PaintBackground(ui_->GroupBox1, MediumGreyColour);
    const std::vector<std::string_view> abilities = AbilityCaptions();
    for (const RowControls& row : RowsOf(*ui_)) {
        InitChoiceList(row.ability, abilities);
        InitChoiceList(row.weapon, VipWeaponList);
    }

    ConnectHandler(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectHandler(ui_->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectHandler(ui_->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    FinishFrame({ui_->Memo1, InitialCode, ui_->Button1, ui_->Button2, BoundControls(*ui_),
                 Placement::ScreenTopLeft, ui_->Button4, HelpResource()});
}

VipMenuSettings ReadVipMenuSettings(const TForm4& window)
{
    return window.ReadSettings();
}

// Instantiates the factory for this plugin kind here, where TForm4 is a complete type, so that
// other units can link to it.
template NewGeneratorWindow<TForm4> CreateGeneratorWindow<VipMenuPluginKind>(QWidget* owner);

} // namespace brastel
