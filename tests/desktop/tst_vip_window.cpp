// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodeBuffer.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/LabeledEdit.h"
#include "vip/Unit4.h"
#include "vip/VipMenuPlugin.h"
#include "vip/VipTables.h"

#include "WindowTestSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace brastel;

namespace {

// Types text key by key, Cyrillic letters included, which QTest::keyClicks cannot send.
void TypeText(QWidget* widget, const QString& text)
{
    // The line edit inserts the text carried by the event, so an unknown key code does for every
    // letter. Each QChar is sent by itself, so a character outside the Basic Multilingual Plane
    // would arrive as two halves.
    for (QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

} // namespace

// The VIP menu designer: its lists, how it is read and what "Создать" gives.
class TestVipWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void listsStartWithNothingChosen();
    void readsEachRowFromItsOwnControls();
    void typedTextIsNoChoice();
    void editingAChoiceLeavesNothingChosen_data();
    void editingAChoiceLeavesNothingChosen();
    void onlyAnEntrysExactTextChoosesIt_data();
    void onlyAnEntrysExactTextChoosesIt();
    void createGivesWhatTheEmitterGives();
    void dropDownsShowEveryEntryWhole_data();
    void dropDownsShowEveryEntryWhole();

private:
    QComboBox* list(const QString& name) const { return Child<QComboBox>(form_.get(), qPrintable(name)); }
    std::unique_ptr<TForm4> form_;
};

void TestVipWindow::init()
{
    // Qt Test calls this before each test function and each data row, so no choice or text carries
    // over. The new form is built before the assignment destroys the previous one.
    form_ = std::make_unique<TForm4>();
    form_->show();
}

void TestVipWindow::listsStartWithNothingChosen()
{
    for (int row = 1; row <= VipMenuRowCount; ++row) {
        for (const QString& name : {QStringLiteral("ComboBox%1").arg(row), QStringLiteral("or%1").arg(row)}) {
            QComboBox* combo = list(name);
            // The prompt is text in the edit field and not an entry, which is why it goes with
            // index -1 and the list has to be editable.
            QCOMPARE(combo->currentIndex(), -1);
            QCOMPARE(combo->currentText(), QStringLiteral("Выберите"));
            QVERIFY(combo->isEditable());
            // NoInsert keeps Enter from adding typed text as a new entry, which would upset the
            // fixed counts checked below.
            QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);
        }
        QCOMPARE(list(QStringLiteral("ComboBox%1").arg(row))->count(), 10);
        QCOMPARE(list(QStringLiteral("ComboBox%1").arg(row))->itemText(2), QStringLiteral("Скорость"));
        QCOMPARE(list(QStringLiteral("or%1").arg(row))->count(), 25);
        QCOMPARE(list(QStringLiteral("or%1").arg(row))->itemText(24), QStringLiteral("weapon_ak47"));
    }
    // An untouched form must read the same as default settings; later tests rely on this when they
    // set only the fields they change.
    QCOMPARE(ReadVipMenuSettings(*form_), VipMenuSettings());
}

void TestVipWindow::readsEachRowFromItsOwnControls()
{
    // The texts all differ and neighbouring rows get different values, so a control read into the
    // wrong field or row shows up.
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
        // Control names count from 1 and the rows array from 0, so Edit1 belongs to rows[0].
        const int row = index + 1;
        VipMenuRow& expectedRow = expected.rows[index];
        Child<QLineEdit>(form_.get(), qPrintable(QStringLiteral("Edit%1").arg(row)))
            ->setText(QStringLiteral("item %1").arg(row));
        expectedRow.itemText = "item " + std::to_string(row);
        Child<QCheckBox>(form_.get(), qPrintable(QStringLiteral("CheckBox%1").arg(row)))
            ->setChecked(row % 2 == 1);
        expectedRow.enabled = row % 2 == 1;
        list(QStringLiteral("ComboBox%1").arg(row))->setCurrentIndex(row % 10);
        expectedRow.ability = row % 10;
        // Row 4 leaves its weapon list alone, so one row still checks the default among chosen
        // ones. Elsewhere the index is doubled, so row 5 picks entry 10; with 25 entries this fits
        // only up to row 12.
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
    ability->lineEdit()->selectAll();
    // "Noclip!" is the entry "Noclip" plus one character, so a match on the beginning must not
    // count as a choice.
    QTest::keyClicks(ability->lineEdit(), "Noclip!");
    QComboBox* weapon = list("or3");
    weapon->lineEdit()->selectAll();
    QTest::keyClicks(weapon->lineEdit(), "weapon_knife");

    const VipMenuRow row = ReadVipMenuSettings(*form_).rows[2];
    QCOMPARE(row.ability, -1);
    QCOMPARE(row.weaponIndex, -1);
    QCOMPARE(row.weaponText, std::string("weapon_knife"));
}

void TestVipWindow::editingAChoiceLeavesNothingChosen_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<int>("pick");     // the entry chosen with the arrow keys
    QTest::addColumn<int>("cursorAt"); // where the user then clicks; -1: selects all
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("typed"); // typed, or pasted when it starts with "paste:"
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursorAfter");

    QTest::newRow("ability typed over") << "ComboBox2" << 0 << -1 << 0 << "xyz"
                                        << "xyz" << 3;
    QTest::newRow("ability with a letter added") << "ComboBox2" << 1 << 6 << 0 << "!"
                                                 << "Noclip!" << 7;
    QTest::newRow("ability shortened") << "ComboBox2" << 1 << 6 << 1 << ""
                                       << "Nocli" << 5;
    QTest::newRow("ability emptied") << "ComboBox2" << 0 << -1 << 1 << ""
                                     << "" << 0;
    QTest::newRow("weapon typed over") << "or2" << 17 << -1 << 0 << "xyz"
                                       << "xyz" << 3;
    // Entry 17 is "weapon_awp" and position 7 lies just after the underscore, so "x" gives
    // "weapon_xawp" with the cursor at 8.
    QTest::newRow("weapon edited in the middle") << "or2" << 17 << 7 << 0 << "x"
                                                 << "weapon_xawp" << 8;
    QTest::newRow("weapon pasted over") << "or2" << 3 << -1 << 0 << "paste:weapon_knife"
                                        << "weapon_knife" << 12;
}

// Once the text a list shows is no longer its chosen entry's text, nothing is chosen, and the
// text stays as the user left it: the ability gives no statement and the weapon no give line.
void TestVipWindow::editingAChoiceLeavesNothingChosen()
{
    QFETCH(QString, listName);
    QFETCH(int, pick);
    QFETCH(int, cursorAt);
    QFETCH(int, backspaces);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, cursorAfter);

    Child<QCheckBox>(form_.get(), "CheckBox2")->setChecked(true);
    QComboBox* combo = list(listName);
    // The index starts at -1, so the first Down picks entry 0 and reaching entry 17 takes 18
    // presses.
    for (int press = 0; press <= pick; ++press)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), pick);

    QLineEdit* edit = combo->lineEdit();
    if (cursorAt < 0)
        edit->selectAll();
    else
        edit->setCursorPosition(cursorAt);
    for (int press = 0; press < backspaces; ++press)
        QTest::keyClick(edit, Qt::Key_Backspace);
    if (typed.startsWith("paste:")) {
        // Six is the length of "paste:". The paste reaches the field as one change instead of key
        // by key, and it overwrites what the clipboard held.
        QGuiApplication::clipboard()->setText(typed.mid(6));
        edit->paste();
    } else {
        QTest::keyClicks(edit, typed);
    }

    // Setting an editable combo box to index -1 also empties its text, so the text, cursor and
    // selection are checked along with the index to show that the user's edit survived.
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->currentText(), shown);
    QCOMPARE(edit->cursorPosition(), cursorAfter);
    QVERIFY(!edit->hasSelectedText());

    VipMenuSettings expected;
    // CheckBox2 and the lists ending in 2 belong to rows[1]. The ability cases change nothing
    // else, while a weapon case also leaves its edited text in weaponText.
    expected.rows[1].enabled = true;
    if (listName.startsWith("or"))
        expected.rows[1].weaponText = shown.toStdString();
    QCOMPARE(ReadVipMenuSettings(*form_), expected);

    // The plugin has row 2's item without the statement or weapon that was picked before.
    Child<QPushButton>(form_.get(), "Button1")->click();
    CodeBuffer plugin;
    // The expected plugin comes from the hand-built settings, not from reading the form, so a
    // choice that lingered in the form would make the memo differ.
    GenerateVipMenuPlugin(expected, plugin);
    QCOMPARE(Child<CodeMemo>(form_.get(), "Memo1")->BufferText(), QString::fromStdString(plugin.Text()));
}

void TestVipWindow::onlyAnEntrysExactTextChoosesIt_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chosen");

    QTest::newRow("ability caption") << "ComboBox4"
                                     << "Noclip" << 1;
    QTest::newRow("Cyrillic ability caption") << "ComboBox4"
                                              << "Зеленое свечение" << 9;
    // Qt's combo box completion ignores case by default, so this row checks that such a match
    // neither chooses the entry nor rewrites the text.
    QTest::newRow("ability caption in other case") << "ComboBox4"
                                                   << "noclip" << -1;
    QTest::newRow("start of an ability caption") << "ComboBox4"
                                                 << "Ско" << -1;
    QTest::newRow("weapon name") << "or4"
                                 << "weapon_awp" << 17;
    QTest::newRow("weapon name with a blank") << "or4"
                                              << "weapon_awp " << -1;
    QTest::newRow("weapon name in capitals") << "or4"
                                             << "WEAPON_AWP" << -1;
}

// Typed text chooses nothing unless it is exactly an entry's text, before and after Enter,
// and it stays exactly as typed.
void TestVipWindow::onlyAnEntrysExactTextChoosesIt()
{
    QFETCH(QString, listName);
    QFETCH(QString, typed);
    QFETCH(int, chosen);

    QComboBox* combo = list(listName);
    // Down chooses entry 0 first, so an expected -1 shows that typing undid a choice, and an
    // expected 17 that it moved the choice.
    QTest::keyClick(combo, Qt::Key_Down);
    combo->lineEdit()->selectAll();
    TypeText(combo->lineEdit(), typed);
    QCOMPARE(combo->currentIndex(), chosen);
    QCOMPARE(combo->currentText(), typed);

    // Enter is where an editable combo box may look up or complete the typed text, so the same
    // checks run again after it.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QCOMPARE(combo->currentIndex(), chosen);
    QCOMPARE(combo->currentText(), typed);

    const VipMenuRow row = ReadVipMenuSettings(*form_).rows[3];
    if (listName.startsWith("or")) {
        QCOMPARE(row.weaponIndex, chosen);
        QCOMPARE(row.weaponText, typed.toStdString());
    } else {
        QCOMPARE(row.ability, chosen);
    }
}

void TestVipWindow::createGivesWhatTheEmitterGives()
{
    Child<LabeledEdit>(form_.get(), "LabeledEdit1")->setText("say /vip");
    Child<QCheckBox>(form_.get(), "CheckBox3")->setChecked(true);
    list("ComboBox3")->setCurrentIndex(2);
    list("ComboBox1")->setCurrentIndex(0);
    Child<QCheckBox>(form_.get(), "CheckBox5")->setChecked(true);
    list("or5")->setCurrentIndex(24);
    CodeBuffer expected;
    GenerateVipMenuPlugin(ReadVipMenuSettings(*form_), expected);
    // Comparing two generated texts alone would pass if the form's choices were lost on both
    // sides, so this looks for the statement of row 3's ability, entry 2.
    QVERIFY(QString::fromStdString(expected.Text()).contains("set_user_maxspeed(id,1000.0)"));

    auto* create = Child<QPushButton>(form_.get(), "Button1");
    auto* memo = Child<CodeMemo>(form_.get(), "Memo1");
    create->click();
    QCOMPARE(memo->BufferText(), QString::fromStdString(expected.Text()));
    // A second click must replace the text, not append to it. The memo is still as generated, and
    // no recorder exists yet to catch a question.
    create->click();
    QCOMPARE(memo->BufferText(), QString::fromStdString(expected.Text()));
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, "// hand edit");
    // The recorder has to exist before the click that raises the question. After it the hand edit
    // must be gone from the memo.
    MessageBoxRecorder question(QMessageBox::Discard); // the hand edit is not saved
    create->click();
    QCOMPARE(question.boxes.size(), 1);
    QCOMPARE(memo->BufferText(), QString::fromStdString(expected.Text()));
}

void TestVipWindow::dropDownsShowEveryEntryWhole_data()
{
    QTest::addColumn<QString>("name");
    for (int row = 1; row <= VipMenuRowCount; ++row) {
        // One data row for each list makes a failure name that list, and init() gives each popup a
        // fresh form.
        QTest::newRow(qPrintable(QStringLiteral("or%1").arg(row))) << QStringLiteral("or%1").arg(row);
        QTest::newRow(qPrintable(QStringLiteral("ComboBox%1").arg(row)))
            << QStringLiteral("ComboBox%1").arg(row);
    }
}

// The drop-down of a list is wide enough for its longest entry ("weapon_smokegrenade"), however
// narrow the list's own field: no entry is cut or shortened.
void TestVipWindow::dropDownsShowEveryEntryWhole()
{
    QFETCH(QString, name);
    QComboBox* combo = list(name);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QVERIFY(view->isVisible());
    // An empty list would leave this at 0 and pass; listsStartWithNothingChosen checks the entry
    // counts.
    int widest = 0;
    for (int index = 0; index < combo->count(); ++index) {
        const QModelIndex entry = combo->model()->index(index, 0);
        widest = std::max(widest, view->sizeHintForIndex(entry).width());
    }
    // The viewport is measured, not the view, because a frame and scroll bar take up width that
    // entries cannot use.
    QVERIFY2(view->viewport()->width() >= widest,
             qPrintable(QStringLiteral("%1 of %2").arg(view->viewport()->width()).arg(widest)));
    combo->hidePopup();
}

QTEST_MAIN(TestVipWindow)
#include "tst_vip_window.moc"
