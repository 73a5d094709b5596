#include "modes/Unit5.h"

#include "ui_Unit5.h"

#include "core/FailureReport.h"

#include <QDesktopServices>

namespace brastel {

namespace {

const QString InitialCode = QStringLiteral("Код плагина\r\n");
const QString DefaultWeaponCodesPage = QStringLiteral("https://wiki.alliedmods.net/CS_Weapons_Information");

} // namespace

QUrl WeaponCodesPage()
{
    const QString configured = qEnvironmentVariable("BRASTEL_WEAPON_CODES_PAGE");
    return QUrl(configured.isEmpty() ? DefaultWeaponCodesPage : configured);
}

TForm5::TForm5(QWidget* parent) : GeneratorWindowFor(parent, ButtonShadowColor), ui_(new Ui::TForm5)
{
    ui_->setupUi(this);
    ConnectHandler(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectHandler(ui_->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectHandler(ui_->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    FinishFrame({ui_->Memo1, InitialCode, ui_->Button1, ui_->Button2, BoundControls(), Placement::ScreenTopLeft});
}

TForm5::~TForm5() = default;

// Opening the page is a convenience: when no browser can be started nothing is shown.
void TForm5::Button3Click()
{
    QDesktopServices::openUrl(WeaponCodesPage());
}

ControlMap TForm5::BoundControls() const
{
    ControlMap controls;
    BindControls(controls, QString(), {
        {"pluginName", ui_->LabeledEdit1}, {"author", ui_->LabeledEdit2}, {"version", ui_->LabeledEdit3},
        {"command", ui_->LabeledEdit4}, {"dhudText", ui_->Edit5},
    });
    BindControls(controls, QStringLiteral("terrorists."), {
        {"stripWeapons", ui_->tr}, {"health", ui_->zrT}, {"speed", ui_->sct}, {"gravity", ui_->grt},
        {"giveItems", ui_->CheckBox1}, {"weaponCode", ui_->Edit1}, {"ammoCode", ui_->Edit2},
    });
    BindControls(controls, QStringLiteral("counterTerrorists."), {
        {"stripWeapons", ui_->ctr}, {"health", ui_->zrCT}, {"speed", ui_->scct}, {"gravity", ui_->grct},
        {"giveItems", ui_->CheckBox2}, {"weaponCode", ui_->Edit3}, {"ammoCode", ui_->Edit4},
    });
    return controls;
}

DeathRunSettings ReadDeathRunSettings(const TForm5& window)
{
    return window.ReadSettings();
}

} // namespace brastel
