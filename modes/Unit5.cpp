#include "modes/Unit5.h"

#include "ui_Unit5.h"

#include "core/CodeBuffer.h"
#include "core/FailureReport.h"
#include "modes/DeathRunPlugin.h"

#include <QDesktopServices>

namespace brastel {

namespace {

const QString InitialCode = QStringLiteral("Код плагина\r\n");
const QString DefaultWeaponCodesPage = QStringLiteral("https://wiki.alliedmods.net/CS_Weapons_Information");

struct TeamControls {
    const QCheckBox* stripWeapons;
    const LabeledEdit* health;
    const QCheckBox* speed;
    const QCheckBox* gravity;
    const QCheckBox* giveItems;
    const QLineEdit* weaponCode;
    const QLineEdit* ammoCode;
};

DeathRunTeamOptions ReadTeam(const TeamControls& controls)
{
    DeathRunTeamOptions options;
    options.stripWeapons = controls.stripWeapons->isChecked();
    options.health = TextOf(controls.health);
    options.speed = controls.speed->isChecked();
    options.gravity = controls.gravity->isChecked();
    options.giveItems = controls.giveItems->isChecked();
    options.weaponCode = TextOf(controls.weaponCode);
    options.ammoCode = TextOf(controls.ammoCode);
    return options;
}

} // namespace

QUrl WeaponCodesPage()
{
    const QString configured = qEnvironmentVariable("BRASTEL_WEAPON_CODES_PAGE");
    return QUrl(configured.isEmpty() ? DefaultWeaponCodesPage : configured);
}

TForm5::TForm5(QWidget* parent) : GeneratorWindow(parent, ButtonShadowColor), ui(new Ui::TForm5)
{
    ui->setupUi(this);
    ui->Memo1->SetBufferText(InitialCode);

    ConnectHandler(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectHandler(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectHandler(ui->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    finishFrame(ui->Memo1);
    placeAtScreenTopLeft();
}

TForm5::~TForm5() = default;

void TForm5::Button1Click()
{
    const DeathRunSettings settings = ReadDeathRunSettings(*this);
    CodeBuffer buffer;
    buffer.Clear();
    GenerateDeathRunPlugin(settings, buffer);
    showCode(buffer);
}

void TForm5::Button2Click()
{
    saveAsSma();
}

// Opening the page is a convenience: when no browser can be started nothing is shown.
void TForm5::Button3Click()
{
    QDesktopServices::openUrl(WeaponCodesPage());
}

DeathRunSettings ReadDeathRunSettings(const TForm5& window)
{
    const Ui::TForm5& ui = *window.ui;
    DeathRunSettings settings;
    settings.pluginName = TextOf(ui.LabeledEdit1);
    settings.author = TextOf(ui.LabeledEdit2);
    settings.version = TextOf(ui.LabeledEdit3);
    settings.command = TextOf(ui.LabeledEdit4);
    settings.terrorists = ReadTeam({ui.tr, ui.zrT, ui.sct, ui.grt, ui.CheckBox1, ui.Edit1, ui.Edit2});
    settings.counterTerrorists =
        ReadTeam({ui.ctr, ui.zrCT, ui.scct, ui.grct, ui.CheckBox2, ui.Edit3, ui.Edit4});
    settings.dhudText = TextOf(ui.Edit5);
    return settings;
}

} // namespace brastel
