// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes/Unit5.h"

#include "ui_Unit5.h"

#include "qt/widgets/FailureReport.h"

#include <QDesktopServices>

namespace brastel {

namespace {

// Builds the DeathRun window by tying the form's controls to the settings fields. The constructor
// sets up the form, connects the three buttons, then gives FinishFrame the memo, its initial text,
// the create and save buttons and the control map. The map's keys have to match the names in
// VisitFields, with the team as prefix. The third button opens a reference page whose address the
// environment can replace.
const QString InitialCode = QStringLiteral("Код плагина\r\n");
// The kind's row holds the address (DeathRunPluginKind::Captions.link), for the page too.
QString DefaultWeaponCodesPage()
{
    // A string_view need not end in a null character, so the length is passed along with the data.
    const std::string_view address = DeathRunPluginKind::Captions.link.address;
    return QString::fromUtf8(address.data(), qsizetype(address.size()));
}

ControlMap BoundControls(const Ui::TForm5& ui)
{
    ControlMap controls;
    BindControls(controls, QString(),
                 {
                     {"pluginName", ui.LabeledEdit1},
                     {"author", ui.LabeledEdit2},
                     {"version", ui.LabeledEdit3},
                     {"command", ui.LabeledEdit4},
                     {"dhudText", ui.Edit5},
                 });
    // The prefix keeps the teams' equal keys apart: zrT is terrorists.health, while zrCT below is
    // counterTerrorists.health.
    BindControls(controls, QStringLiteral("terrorists."),
                 {
                     {"stripWeapons", ui.tr},
                     {"health", ui.zrT},
                     {"speed", ui.sct},
                     {"gravity", ui.grt},
                     {"giveItems", ui.CheckBox1},
                     {"weaponCode", ui.Edit1},
                     {"ammoCode", ui.Edit2},
                 });
    BindControls(controls, QStringLiteral("counterTerrorists."),
                 {
                     {"stripWeapons", ui.ctr},
                     {"health", ui.zrCT},
                     {"speed", ui.scct},
                     {"gravity", ui.grct},
                     {"giveItems", ui.CheckBox2},
                     {"weaponCode", ui.Edit3},
                     {"ammoCode", ui.Edit4},
                 });
    return controls;
}

} // namespace

QUrl WeaponCodesPage()
{
    // Read again on each call; a variable set to an empty value counts as unset.
    const QString configured = qEnvironmentVariable("BRASTEL_WEAPON_CODES_PAGE");
    return QUrl(configured.isEmpty() ? DefaultWeaponCodesPage() : configured);
}

// The base is constructed before ui_, which lets the initializer call SetUpForm; ui_ is then ready
// for the body.
TForm5::TForm5(QWidget* parent) : GeneratorWindowFor(parent, ButtonShadowColour), ui_(SetUpForm<Ui::TForm5>())
{
    ConnectHandler(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectHandler(ui_->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectHandler(ui_->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // Button1 creates and Button2 saves, and this order of arguments tells the frame so.
    FinishFrame({ui_->Memo1, InitialCode, ui_->Button1, ui_->Button2, BoundControls(*ui_),
                 Placement::ScreenTopLeft, nullptr, QString()}); // no help button
}

// Opening the page is a convenience: when no browser can be started nothing is shown.
void TForm5::Button3Click()
{
    QDesktopServices::openUrl(WeaponCodesPage());
}

DeathRunSettings ReadDeathRunSettings(const TForm5& window)
{
    return window.ReadSettings();
}

// Explicit instantiation puts this factory's code here, where TForm5 is complete, so other units
// can link to it.
template NewGeneratorWindow<TForm5> CreateGeneratorWindow<DeathRunPluginKind>(QWidget* owner);

} // namespace brastel
