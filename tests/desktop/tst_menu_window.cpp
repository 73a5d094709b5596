// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodeBuffer.h"
#include "menu/MenuPlugin.h"
#include "menu/Unit3.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/LabeledEdit.h"

#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace brastel;

namespace {

// Control names of row N (1 to 9): item, command, colour, admin-only, on/off, off-command
// and the show box (none for row 1).
struct RowNames {
    const char* item;
    const char* command;
    const char* color;
    const char* adminOnly;
    const char* toggle;
    const char* offCommand;
    const char* showBox;
};

// Rows[N - 1] describes row N, and its show box is the one that reveals row N itself: Rows[2] is
// row 3, revealed by CheckBox2. The names are lookup keys, so their spelling must match the
// window's exactly. They cannot be worked out from the row number: Checkboxa3 and Checboxa4 break
// the pattern, and rows 8 and 9 interleave their edits (17 with 19, 18 with 20).
const RowNames Rows[MenuRowCount] = {
    {"LabeledEdit3", "LabeledEdit4", "ComboBox2", "CheckBox9", "ch1", "vl1", nullptr},
    {"LabeledEdit5", "LabeledEdit6", "ComboBox3", "CheckBox10", "ch2", "vl2", "CheckBox1"},
    {"LabeledEdit7", "LabeledEdit8", "ComboBox4", "Checkboxa3", "ch3", "vl3", "CheckBox2"},
    {"LabeledEdit9", "LabeledEdit10", "ComboBox5", "Checboxa4", "ch4", "vl4", "CheckBox3"},
    {"LabeledEdit11", "LabeledEdit12", "ComboBox6", "CheckBox13", "ch5", "vl5", "CheckBox4"},
    {"LabeledEdit13", "LabeledEdit14", "ComboBox7", "CheckBox14", "ch6", "vl6", "CheckBox5"},
    {"LabeledEdit15", "LabeledEdit16", "ComboBox8", "CheckBox15", "ch7", "vl7", "CheckBox6"},
    {"LabeledEdit17", "LabeledEdit19", "ComboBox9", "CheckBox16", "ch8", "vl8", "CheckBox7"},
    {"LabeledEdit18", "LabeledEdit20", "ComboBox10", "CheckBox17", "ch9", "vl9", "CheckBox8"},
};

// Runs the emitter straight into a fresh buffer, with no window involved, so that the memo's text
// can be compared with a result got by another route.
QString Generated(const MenuSettings& settings)
{
    CodeBuffer buffer;
    GenerateMenuPlugin(settings, buffer);
    return QString::fromStdString(buffer.Text());
}

} // namespace

// The menu designer: which rows show, how the window is read, and what "Создать Меню" gives.
class TestMenuWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again for each data row, so ticks and
    // texts set by one case never reach the next.
    void init();
    void cleanup();

    void initialVisibility();
    void showBoxRevealsAndHidesItsRow_data();
    void showBoxRevealsAndHidesItsRow();
    void hidingARowLeavesTheNextRowAsItIs();
    void onOffBoxRevealsTheOffCommandForGood();
    void readsEveryControlIntoTheRecord();
    void colourTextIsReadAsTyped();
    void createGivesWhatTheEmitterGives();

private:
    QCheckBox* box(const char* name) const { return Child<QCheckBox>(form_.get(), name); }
    QWidget* control(const char* name) const { return Child<QWidget>(form_.get(), name); }
    // Owns the window; widgets found through Child belong to it and must not be used after
    // cleanup().
    std::unique_ptr<TForm3> form_;
};

void TestMenuWindow::init()
{
    form_ = std::make_unique<TForm3>();
    // isVisible() is true only when the ancestors are shown as well, so without this every
    // visibility check would see a hidden control.
    form_->show();
}

void TestMenuWindow::cleanup()
{
    form_.reset();
}

void TestMenuWindow::initialVisibility()
{
    for (int index = 0; index < MenuRowCount; ++index) {
        const RowNames& row = Rows[index];
        const bool shown = index == 0;
        for (const char* name : {row.item, row.command, row.color, row.adminOnly})
            QVERIFY2(control(name)->isVisible() == shown, name);
        // The on/off box is outside the show and hide logic: it is visible for all nine rows, even
        // those whose other controls are hidden.
        QVERIFY2(control(row.toggle)->isVisible(), row.toggle);
        QVERIFY2(!control(row.offCommand)->isVisible(), row.offCommand);
        // A show box appears only once the row before it is shown. At the start that is row 1
        // alone, so just the box of row 2 (index 1) is visible.
        if (row.showBox)
            QVERIFY2(control(row.showBox)->isVisible() == (index == 1), row.showBox);
    }
    for (const char* name : {"LabeledEdit21", "LabeledEdit22", "LabeledEdit23", "adminlvl", "LabeledEdit1",
                             "LabeledEdit2", "ComboBox1", "CheckBox11", "Edit1", "CheckBox12", "Edit2"})
        QVERIFY2(control(name)->isVisible(), name);
    // The untouched window must read as a default-constructed record, so a changed default in
    // either place has to be matched in the other.
    QCOMPARE(ReadMenuSettings(*form_), MenuSettings());
}

void TestMenuWindow::showBoxRevealsAndHidesItsRow_data()
{
    QTest::addColumn<int>("row");
    // Starts at 2 because row 1 has no show box; its nullptr entry must not reach box().
    for (int row = 2; row <= MenuRowCount; ++row)
        QTest::addRow("row %d", row) << row;
}

void TestMenuWindow::showBoxRevealsAndHidesItsRow()
{
    QFETCH(int, row);
    // Reveal every row up to this one, as the user has to.
    for (int earlier = 2; earlier <= row; ++earlier)
        box(Rows[earlier - 1].showBox)->setChecked(true);
    const RowNames& names = Rows[row - 1];
    for (const char* name : {names.item, names.command, names.color, names.adminOnly})
        QVERIFY2(control(name)->isVisible(), name);
    // row counts from 1, so Rows[row] is already the next row: for row 3 it is Rows[3], row 4. Row
    // 9 has no successor, and the check keeps the index inside the table.
    if (row < MenuRowCount)
        QVERIFY(control(Rows[row].showBox)->isVisible());

    // Ticked first so that hiding the row has something to clear; otherwise the unticked checks
    // below would pass whatever hiding does.
    box(names.adminOnly)->setChecked(true);
    box(names.showBox)->setChecked(false);
    for (const char* name : {names.item, names.command, names.color, names.adminOnly})
        QVERIFY2(!control(name)->isVisible(), name);
    if (row < MenuRowCount)
        QVERIFY(!control(Rows[row].showBox)->isVisible());
    QVERIFY(!box(names.adminOnly)->isChecked());
    QVERIFY(control(names.toggle)->isVisible());

    // Shown again, the admin-only box is off.
    box(names.showBox)->setChecked(true);
    QVERIFY(control(names.item)->isVisible());
    QVERIFY(!box(names.adminOnly)->isChecked());
}

// Hiding a row hides its own controls and the next row's show box, but does not untick that box,
// so the rows after it stay open. Here row 2 is closed while row 3 stays shown and enabled.
void TestMenuWindow::hidingARowLeavesTheNextRowAsItIs()
{
    box("CheckBox1")->setChecked(true);
    box("CheckBox2")->setChecked(true);
    box("CheckBox1")->setChecked(false);

    QVERIFY(!control("LabeledEdit5")->isVisible());
    QVERIFY(!control("CheckBox2")->isVisible());
    QVERIFY(box("CheckBox2")->isChecked());
    for (const char* name : {"LabeledEdit7", "LabeledEdit8", "ComboBox4", "Checkboxa3", "CheckBox3"})
        QVERIFY2(control(name)->isVisible(), name);

    // Text goes into the hidden row 2 as well: the record keeps a hidden row's text and marks the
    // row as not enabled instead of emptying it.
    Child<LabeledEdit>(form_.get(), "LabeledEdit5")->setText("item 2");
    Child<LabeledEdit>(form_.get(), "LabeledEdit7")->setText("item 3");
    const MenuSettings settings = ReadMenuSettings(*form_);
    QVERIFY(settings.rows[0].enabled);
    QVERIFY(!settings.rows[1].enabled);
    QVERIFY(settings.rows[2].enabled);
    QCOMPARE(settings.rows[1].itemText, std::string("item 2"));

    // Revealing row 2 again brings back its ticked but hidden show box for row 3.
    box("CheckBox1")->setChecked(true);
    QVERIFY(control("CheckBox2")->isVisible());
    QVERIFY(box("CheckBox2")->isChecked());
}

void TestMenuWindow::onOffBoxRevealsTheOffCommandForGood()
{
    // Row 5 is still hidden here. The box brings up only its off-command edit, and the record
    // takes toggle and enabled independently of each other.
    box("ch5")->setChecked(true);
    QVERIFY(control("vl5")->isVisible());
    QVERIFY(!control("LabeledEdit11")->isVisible());
    MenuSettings settings = ReadMenuSettings(*form_);
    QVERIFY(settings.rows[4].toggle);
    QVERIFY(!settings.rows[4].enabled);

    // Unticking does not hide the edit again; only the toggle value in the record follows the box
    // back.
    box("ch1")->setChecked(true);
    box("ch1")->setChecked(false);
    QVERIFY(control("vl1")->isVisible());
    settings = ReadMenuSettings(*form_);
    QVERIFY(!settings.rows[0].toggle);

    // Hiding and showing the row leaves the off-command edit shown.
    box("CheckBox1")->setChecked(true);
    box("ch2")->setChecked(true);
    box("CheckBox1")->setChecked(false);
    QVERIFY(control("vl2")->isVisible());
    QVERIFY(box("ch2")->isChecked());
}

void TestMenuWindow::readsEveryControlIntoTheRecord()
{
    MenuSettings expected;
    // Callers assign the expected field inside the argument, so one value goes to both the control
    // and the record and the two cannot drift apart.
    auto text = [this](const char* name, const std::string& value) {
        Child<LabeledEdit>(form_.get(), name)->setText(QString::fromStdString(value));
    };
    text("LabeledEdit21", expected.pluginName = "Плагин");
    text("LabeledEdit22", expected.version = "2.5");
    text("LabeledEdit23", expected.author = "Автор");
    text("adminlvl", expected.accessFlag = "ADMIN_BAN");
    text("LabeledEdit1", expected.command = "say /menu");
    text("LabeledEdit2", expected.menuTitle = "Меню \"сервера\"");
    Child<QComboBox>(form_.get(), "ComboBox1")->setCurrentIndex(1);
    expected.titleColor = "\\r";
    box("CheckBox11")->setChecked(expected.autoBind = true);
    Child<QLineEdit>(form_.get(), "Edit1")->setText("F5");
    expected.bindKey = "F5";
    box("CheckBox12")->setChecked(expected.hudMessage = true);
    // The spaces at both ends are deliberate: they show that the text is read without trimming.
    Child<QLineEdit>(form_.get(), "Edit2")->setText(" hud ");
    expected.hudText = " hud ";

    // In the order of the items in the row colour boxes, since the same index selects the item and
    // the expected code.
    const char* colors[] = {"\\w", "\\r", "\\y", "\\d"};
    for (int index = 0; index < MenuRowCount; ++index) {
        const RowNames& names = Rows[index];
        MenuRow& row = expected.rows[index];
        const std::string number = std::to_string(index + 1);
        // Odd indexes are enabled, which gives rows 2, 4, 6 and 8.
        if (names.showBox)
            box(names.showBox)->setChecked(row.enabled = index % 2 == 1);
        text(names.item, row.itemText = "item " + number);
        text(names.command, row.itemCommand = "cmd " + number);
        text(names.offCommand, row.offCommand = "off " + number);
        Child<QComboBox>(form_.get(), names.color)->setCurrentIndex(index % 4);
        row.color = colors[index % 4];
        // Uses row.enabled, so the show box must be handled first. Hiding a row clears this box,
        // hence it is ticked only for enabled rows: of indexes 0, 3 and 6, index 6 is hidden and
        // stays off. The on/off box has no such tie, and index 4 has it ticked on a hidden row.
        box(names.adminOnly)->setChecked(row.adminOnly = index % 3 == 0 && row.enabled);
        box(names.toggle)->setChecked(row.toggle = index % 3 == 1);
    }
    expected.rows[0].enabled = true;
    box("CheckBox9")->setChecked(expected.rows[0].adminOnly = true);

    QCOMPARE(ReadMenuSettings(*form_), expected);
}

void TestMenuWindow::colourTextIsReadAsTyped()
{
    auto* color = Child<QComboBox>(form_.get(), "ComboBox2");
    QCOMPARE(color->insertPolicy(), QComboBox::NoInsert);
    // With everything selected, the typed text replaces the current colour instead of being added
    // to it.
    color->lineEdit()->selectAll();
    QTest::keyClicks(color->lineEdit(), "\\y ");
    QTest::keyClick(color->lineEdit(), Qt::Key_Return);
    QCOMPARE(ReadMenuSettings(*form_).rows[0].color, std::string("\\y "));
    // Return in an editable combo box would normally add the typed text as a new item; NoInsert
    // keeps the list at its four colours, while the trailing space still reaches the record.
    QCOMPARE(color->count(), 4);
}

void TestMenuWindow::createGivesWhatTheEmitterGives()
{
    Child<LabeledEdit>(form_.get(), "LabeledEdit1")->setText("say /menu");
    Child<LabeledEdit>(form_.get(), "LabeledEdit3")->setText("Оружие");
    box("CheckBox1")->setChecked(true);
    box("ch2")->setChecked(true);
    const MenuSettings settings = ReadMenuSettings(*form_);

    auto* create = Child<QPushButton>(form_.get(), "Button1");
    auto* memo = Child<CodeMemo>(form_.get(), "Memo1");
    create->click();
    const QString first = memo->BufferText();
    QCOMPARE(first, Generated(settings));

    // With nothing edited in between, a second click must replace the text, not append to it.
    create->click();
    QCOMPARE(memo->BufferText(), first);

    memo->moveCursor(QTextCursor::Start);
    QTest::keyClicks(memo, "// hand edit");
    QVERIFY(memo->BufferText() != first);
    // Has to exist before the click, because the question comes up while click() is still running.
    // One recorded box shows that the user was asked exactly once, and Discard lets the generated
    // text replace the edit.
    MessageBoxRecorder question(QMessageBox::Discard); // the hand edit is not saved
    create->click();
    QCOMPARE(question.boxes.size(), 1);
    QCOMPARE(memo->BufferText(), first);
}

// Creates the QApplication that must exist before any widget does.
QTEST_MAIN(TestMenuWindow)
#include "tst_menu_window.moc"
