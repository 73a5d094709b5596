/*
 * Drives the real VIP menu designer through its child controls and compares what it reads and
 * generates with expected values. Each test gets a new form from init(), looks up widgets by
 * object name and sets them or types into them. ReadVipMenuSettings() turns their state into
 * settings, which are either compared field by field or passed to GenerateVipMenuPlugin() for the
 * text the memo must show. That last comparison proves that window and emitter agree; the emitted
 * text itself is tested with the plugin tests.
 */
#include "core/CodeBuffer.h"
#include "core/CodeMemo.h"
#include "core/LabeledEdit.h"
#include "vip/Unit4.h"
#include "vip/VipMenuPlugin.h"
#include "vip/VipTables.h"

#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace brastel;

// The VIP menu designer: its lists, how it is read and what "Создать" gives.
class TestVipWindow : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() before each test function, so no test sees controls changed by another.
    void init();
    void listsStartWithNothingChosen();
    void readsEachRowFromItsOwnControls();
    void typedTextIsNoChoice();
    void createGivesWhatTheEmitterGives();

private:
    QComboBox* list(const QString& name) const { return Child<QComboBox>(form_.get(), qPrintable(name)); }
    std::unique_ptr<TForm4> form_;
};

void TestVipWindow::init()
{
    form_ = std::make_unique<TForm4>();
    form_->show();
}

void TestVipWindow::listsStartWithNothingChosen()
{
    for (int row = 1; row <= VipMenuRowCount; ++row) {
        for (const QString& name : {QStringLiteral("ComboBox%1").arg(row), QStringLiteral("or%1").arg(row)}) {
            QComboBox* combo = list(name);
            // Index -1 and the prompt text go together: the prompt is shown in the edit line but
            // is no entry of the list.
            QCOMPARE(combo->currentIndex(), -1);
            QCOMPARE(combo->currentText(), QStringLiteral("Выберите"));
            QVERIFY(combo->isEditable());
            // With NoInsert, text typed by the user and confirmed with Enter does not become a new
            // entry, so the indexes keep their meaning.
            QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);
        }
        QCOMPARE(list(QStringLiteral("ComboBox%1").arg(row))->count(), 10);
        QCOMPARE(list(QStringLiteral("ComboBox%1").arg(row))->itemText(2), QStringLiteral("Скорость"));
        QCOMPARE(list(QStringLiteral("or%1").arg(row))->count(), 25);
        QCOMPARE(list(QStringLiteral("or%1").arg(row))->itemText(24), QStringLiteral("weapon_ak47"));
    }
    // An untouched form must read as default settings. The defaults of VipMenuSettings, the texts
    // in the form and the prompt therefore have to change together.
    QCOMPARE(ReadVipMenuSettings(*form_), VipMenuSettings());
}

// Gives the rows differing values, so that a control bound to the wrong row or field shows up in
// the comparison.
void TestVipWindow::readsEachRowFromItsOwnControls()
{
    VipMenuSettings expected;
    Child<LabeledEdit>(form_.get(), "LabeledEdit1")->setText("say /vip");
    expected.command = "say /vip";
    Child<LabeledEdit>(form_.get(), "LabeledEdit2")->setText("ADMIN_LEVEL_B");
    expected.accessFlag = "ADMIN_LEVEL_B";
    Child<LabeledEdit>(form_.get(), "LabeledEdit3")->setText("VIP меню");
    expected.menuTitle = "VIP меню";
    Child<LabeledEdit>(form_.get(), "LabeledEdit4")->setText("Нет прав");
    expected.deniedMessage = "Нет прав";

    for (int index = 0; index < VipMenuRowCount; ++index) {
        const int row = index + 1;
        VipMenuRow& expectedRow = expected.rows[index];
        Child<QLineEdit>(form_.get(), qPrintable(QStringLiteral("Edit%1").arg(row)))->setText(QStringLiteral("item %1").arg(row));
        expectedRow.itemText = "item " + std::to_string(row);
        Child<QCheckBox>(form_.get(), qPrintable(QStringLiteral("CheckBox%1").arg(row)))->setChecked(row % 2 == 1);
        expectedRow.enabled = row % 2 == 1;
        // Rows 1 to 9 choose abilities 1 to 9 and weapons 2 to 18. The two indexes differ within
        // each row, so swapped lists would be noticed.
        list(QStringLiteral("ComboBox%1").arg(row))->setCurrentIndex(row % 10);
        expectedRow.ability = row % 10;
        // Row 4 keeps its weapon list untouched and must still read as -1 with the prompt, between
        // rows that have a weapon.
        if (row != 4) {
            list(QStringLiteral("or%1").arg(row))->setCurrentIndex(row * 2);
            expectedRow.weaponIndex = row * 2;
            expectedRow.weaponText = std::string(VipWeaponList[row * 2]);
        }
    }
    QCOMPARE(ReadVipMenuSettings(*form_), expected);
}

void TestVipWindow::typedTextIsNoChoice()
{
    QComboBox* ability = list("ComboBox3");
    // Selecting everything first makes the typed keys replace the prompt instead of being added to
    // it.
    ability->lineEdit()->selectAll();
    QTest::keyClicks(ability->lineEdit(), "Noclip!");
    QComboBox* weapon = list("or3");
    weapon->lineEdit()->selectAll();
    QTest::keyClicks(weapon->lineEdit(), "weapon_knife");

    const VipMenuRow row = ReadVipMenuSettings(*form_).rows[2];
    // Typing leaves both indexes at -1. The weapon text is still read as shown, while a typed
    // ability leaves no trace because the row stores only its index.
    QCOMPARE(row.ability, -1);
    QCOMPARE(row.weaponIndex, -1);
    QCOMPARE(row.weaponText, std::string("weapon_knife"));
}

void TestVipWindow::createGivesWhatTheEmitterGives()
{
    Child<LabeledEdit>(form_.get(), "LabeledEdit1")->setText("say /vip");
    Child<QCheckBox>(form_.get(), "CheckBox3")->setChecked(true);
    list("ComboBox3")->setCurrentIndex(2);
    // Row 1 stays unticked, so this choice must not reach the plugin.
    list("ComboBox1")->setCurrentIndex(0);
    Child<QCheckBox>(form_.get(), "CheckBox5")->setChecked(true);
    list("or5")->setCurrentIndex(24);
    CodeBuffer expected;
    GenerateVipMenuPlugin(ReadVipMenuSettings(*form_), expected);
    // Makes sure that the expected text really holds the choice of row 3; two equally empty texts
    // would otherwise pass the comparisons below.
    QVERIFY(QString::fromStdString(expected.Text()).contains("set_user_maxspeed(id,1000.0)"));

    auto* create = Child<QPushButton>(form_.get(), "Button1");
    auto* memo = Child<CodeMemo>(form_.get(), "Memo1");
    create->click();
    QCOMPARE(memo->BufferText(), QString::fromStdString(expected.Text()));
    // A second click must replace the text, not append to it.
    create->click();
    QCOMPARE(memo->BufferText(), QString::fromStdString(expected.Text()));
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, "// hand edit");
    // Creating again discards what was typed into the memo.
    create->click();
    QCOMPARE(memo->BufferText(), QString::fromStdString(expected.Text()));
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestVipWindow)
#include "tst_vip_window.moc"
