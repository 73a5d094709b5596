#include "menu/Unit3.h"

#include "ui_Unit3.h"

#include "core/CodeBuffer.h"
#include "core/FailureReport.h"
#include "menu/MenuPlugin.h"

namespace brastel {

namespace {

const QString InitialCode = QStringLiteral(
    "//Тут будет код Вашего плагина, если используйте русский язык не забудте перевести его в "
    "кодировку UTF-8\r\n");

} // namespace

TForm3::TForm3(QWidget* parent) : GeneratorWindow(parent, MediumGrayColor), ui(new Ui::TForm3)
{
    ui->setupUi(this);
    ui->Memo1->SetBufferText(InitialCode);
    collectRows();
    connectHandlers();
    finishFrame(ui->Memo1);
}

TForm3::~TForm3() = default;

void TForm3::collectRows()
{
    rows_ = {{
        {ui->LabeledEdit3, ui->LabeledEdit4, ui->ComboBox2, ui->CheckBox9, ui->ch1, ui->vl1, nullptr},
        {ui->LabeledEdit5, ui->LabeledEdit6, ui->ComboBox3, ui->CheckBox10, ui->ch2, ui->vl2, ui->CheckBox1},
        {ui->LabeledEdit7, ui->LabeledEdit8, ui->ComboBox4, ui->Checkboxa3, ui->ch3, ui->vl3, ui->CheckBox2},
        {ui->LabeledEdit9, ui->LabeledEdit10, ui->ComboBox5, ui->Checboxa4, ui->ch4, ui->vl4, ui->CheckBox3},
        {ui->LabeledEdit11, ui->LabeledEdit12, ui->ComboBox6, ui->CheckBox13, ui->ch5, ui->vl5, ui->CheckBox4},
        {ui->LabeledEdit13, ui->LabeledEdit14, ui->ComboBox7, ui->CheckBox14, ui->ch6, ui->vl6, ui->CheckBox5},
        {ui->LabeledEdit15, ui->LabeledEdit16, ui->ComboBox8, ui->CheckBox15, ui->ch7, ui->vl7, ui->CheckBox6},
        {ui->LabeledEdit17, ui->LabeledEdit19, ui->ComboBox9, ui->CheckBox16, ui->ch8, ui->vl8, ui->CheckBox7},
        {ui->LabeledEdit18, ui->LabeledEdit20, ui->ComboBox10, ui->CheckBox17, ui->ch9, ui->vl9, ui->CheckBox8},
    }};
}

void TForm3::connectHandlers()
{
    ConnectHandler(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectHandler(ui->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    ConnectHandler(ui->Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

    using Handler = void (TForm3::*)();
    static constexpr std::array<Handler, MenuRowCount> showBoxHandlers = {
        nullptr, &TForm3::CheckBox1Click, &TForm3::CheckBox2Click, &TForm3::CheckBox3Click,
        &TForm3::CheckBox4Click, &TForm3::CheckBox5Click, &TForm3::CheckBox6Click,
        &TForm3::CheckBox7Click, &TForm3::CheckBox8Click,
    };
    static constexpr std::array<Handler, MenuRowCount> toggleHandlers = {
        &TForm3::ch1Click, &TForm3::ch2Click, &TForm3::ch3Click, &TForm3::ch4Click, &TForm3::ch5Click,
        &TForm3::ch6Click, &TForm3::ch7Click, &TForm3::ch8Click, &TForm3::ch9Click,
    };
    for (int index = 0; index < MenuRowCount; ++index) {
        const RowControls& row = rows_[index];
        if (row.showBox) {
            const Handler handler = showBoxHandlers[index];
            ConnectHandler(row.showBox, &QCheckBox::toggled, this, [this, handler] { (this->*handler)(); });
        }
        const Handler handler = toggleHandlers[index];
        ConnectHandler(row.toggle, &QCheckBox::toggled, this, [this, handler] { (this->*handler)(); });
    }
}

void TForm3::Button1Click()
{
    const MenuSettings settings = ReadMenuSettings(*this);
    CodeBuffer buffer;
    buffer.Clear();
    GenerateMenuPlugin(settings, buffer);
    showCode(buffer);
}

void TForm3::Button3Click()
{
    close();
}

void TForm3::Button4Click()
{
    saveAsSma();
}

// The test is on the row's own visibility, not on the show box's state; hiding a row hides
// the next row's show box but leaves the next row itself as it is.
void TForm3::showOrHideRow(int rowNumber)
{
    const RowControls& row = rows_[rowNumber - 1];
    QCheckBox* nextShowBox = rowNumber < MenuRowCount ? rows_[rowNumber].showBox : nullptr;
    const bool hide = !row.item->isHidden() && !row.command->isHidden();

    for (QWidget* control : {static_cast<QWidget*>(row.item), static_cast<QWidget*>(row.command),
                             static_cast<QWidget*>(nextShowBox), static_cast<QWidget*>(row.color),
                             static_cast<QWidget*>(row.adminOnly)}) {
        if (control)
            control->setHidden(hide);
    }
    if (hide)
        row.adminOnly->setChecked(false);
}

void TForm3::revealOffCommand(int rowNumber)
{
    rows_[rowNumber - 1].offCommand->show();
}

MenuSettings ReadMenuSettings(const TForm3& window)
{
    const Ui::TForm3& ui = *window.ui;
    MenuSettings settings;
    settings.pluginName = TextOf(ui.LabeledEdit21);
    settings.version = TextOf(ui.LabeledEdit22);
    settings.author = TextOf(ui.LabeledEdit23);
    settings.accessFlag = TextOf(ui.adminlvl);
    settings.command = TextOf(ui.LabeledEdit1);
    settings.menuTitle = TextOf(ui.LabeledEdit2);
    settings.titleColor = TextOf(ui.ComboBox1);
    settings.autoBind = ui.CheckBox11->isChecked();
    settings.bindKey = TextOf(ui.Edit1);
    settings.hudMessage = ui.CheckBox12->isChecked();
    settings.hudText = TextOf(ui.Edit2);

    for (int index = 0; index < MenuRowCount; ++index) {
        const auto& controls = window.rows_[index];
        MenuRow& row = settings.rows[index];
        row.enabled = controls.showBox ? controls.showBox->isChecked() : true;
        row.itemText = TextOf(controls.item);
        row.color = TextOf(controls.color);
        row.itemCommand = TextOf(controls.command);
        row.adminOnly = controls.adminOnly->isChecked();
        row.toggle = controls.toggle->isChecked();
        row.offCommand = TextOf(controls.offCommand);
    }
    return settings;
}

} // namespace brastel
