// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CodeBuffer.h"
#include "core/WeaponList.h"
#include "modes/DeathRunPlugin.h"
#include "modes/JailBreakPlugin.h"
#include "modes/Unit5.h"
#include "modes/Unit6.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/LabeledEdit.h"

#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>

using namespace brastel;

namespace {

// Looks for a LabeledEdit of that name first and falls back to a plain QLineEdit, so the tests can
// fill both kinds of field with one call. The text is set directly, without key presses, so this
// is no way to test what a field accepts from the keyboard.
void SetText(QWidget* form, const char* name, const QString& text)
{
    if (auto* labeled = form->findChild<LabeledEdit*>(name))
        labeled->setText(text);
    else
        Child<QLineEdit>(form, name)->setText(text);
}

// Sets the box rather than toggling it, so ticks add up on a form and a repeated tick does no
// harm.
void Tick(QWidget* form, const char* name)
{
    Child<QCheckBox>(form, name)->setChecked(true);
}

// Presses the create button three times, with a hand edit before the last, and checks that
// the text area always holds exactly the emitter's text.
void CheckCreateButton(QWidget* form, const char* button, const std::string& expected)
{
    auto* create = Child<QPushButton>(form, button);
    auto* memo = Child<CodeMemo>(form, "Memo1");
    const QString text = QString::fromStdString(expected);
    create->click();
    // A failing QCOMPARE returns from this helper but not from the test that called it. Both
    // callers therefore make this call their last step.
    QCOMPARE(memo->BufferText(), text);
    // The second press shows that the new text replaces the old one. If it were appended, the memo
    // would hold the plugin twice.
    create->click();
    QCOMPARE(memo->BufferText(), text);
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, "// hand edit");
    // The recorder has to exist before the click, because the question comes up while the click is
    // still being handled. The first two presses have no recorder, as they follow no hand edit.
    MessageBoxRecorder question(QMessageBox::Discard); // the hand edit is not saved
    create->click();
    QCOMPARE(question.boxes.size(), 1);
    QCOMPARE(memo->BufferText(), text);
}

} // namespace

// The DeathRun and JailBreak windows: how they are read and what their create buttons give.
class TestRoundModeWindows : public QObject {
    Q_OBJECT

public slots:
    // Called by QDesktopServices through its name, so it must stay a slot that takes one QUrl. It
    // sits outside the private slots because QtTest looks there for test functions.
    void openPage(const QUrl& url) { openedPages << url; }

private slots:
    void deathRunStartsWithTheDefaults();
    void deathRunReadsEveryControl();
    void deathRunHealthTakesDigitsOnly();
    void deathRunCreateGivesWhatTheEmitterGives();
    // QtTest pairs this with the test of the same name without "_data" and runs that test once for
    // each row.
    void weaponCodesButtonOpensThePage_data();
    void weaponCodesButtonOpensThePage();

    void jailBreakStartsWithTheDefaults();
    void jailBreakReadsEveryControl();
    void jailBreakCreateGivesWhatTheEmitterGives();
    void jailBreakWeaponListsReadTheShownText_data();
    void jailBreakWeaponListsReadTheShownText();

private:
    // Outlives a single row, since one test object serves the whole run. The test that uses it
    // clears it first.
    QList<QUrl> openedPages;
};

// Ties the initial state of the controls to the default member values of the settings. A default
// changed in one place must be changed in the other too.
void TestRoundModeWindows::deathRunStartsWithTheDefaults()
{
    TForm5 form;
    QCOMPARE(ReadDeathRunSettings(form), DeathRunSettings());
}

// Each control is set next to the field it should reach, and the whole struct is compared. A
// control wired to the wrong field thus shows up even if its own field is not looked at.
void TestRoundModeWindows::deathRunReadsEveryControl()
{
    TForm5 form;
    DeathRunSettings expected;
    SetText(&form, "LabeledEdit1", "DR");
    expected.pluginName = "DR";
    SetText(&form, "LabeledEdit2", "Автор");
    expected.author = "Автор";
    SetText(&form, "LabeledEdit3", "0.1");
    expected.version = "0.1";
    SetText(&form, "LabeledEdit4", "say /dr");
    expected.command = "say /dr";
    SetText(&form, "Edit5", "Старт!");
    expected.dhudText = "Старт!";

    Tick(&form, "tr");
    expected.terrorists.stripWeapons = true;
    SetText(&form, "zrT", "250");
    expected.terrorists.health = "250";
    Tick(&form, "grt");
    expected.terrorists.gravity = true;
    Tick(&form, "CheckBox1");
    expected.terrorists.giveItems = true;
    SetText(&form, "Edit1", "weapon_knife");
    expected.terrorists.weaponCode = "weapon_knife";
    SetText(&form, "Edit2", "ammo_none");
    expected.terrorists.ammoCode = "ammo_none";

    Tick(&form, "scct");
    expected.counterTerrorists.speed = true;
    SetText(&form, "zrCT", "");
    expected.counterTerrorists.health = "";
    Tick(&form, "CheckBox2");
    expected.counterTerrorists.giveItems = true;
    SetText(&form, "Edit3", "weapon_awp");
    expected.counterTerrorists.weaponCode = "weapon_awp";
    SetText(&form, "Edit4", "ammo_338magnum");
    expected.counterTerrorists.ammoCode = "ammo_338magnum";

    QCOMPARE(ReadDeathRunSettings(form), expected);

    // These are the counterparts of the boxes ticked above. Strip and gravity were first set for T
    // and speed for CT, so the earlier comparison would show a box read for the wrong team. Mind
    // the names: "sct" is the T speed and "scct" the CT speed.
    Tick(&form, "ctr");
    Tick(&form, "sct");
    Tick(&form, "grct");
    expected.counterTerrorists.stripWeapons = expected.terrorists.speed = expected.counterTerrorists.gravity =
        true;
    QCOMPARE(ReadDeathRunSettings(form), expected);
}

void TestRoundModeWindows::deathRunHealthTakesDigitsOnly()
{
    TForm5 form;
    for (const char* name : {"zrT", "zrCT"}) {
        auto* health = Child<LabeledEdit>(&form, name);
        // Selecting all makes the typed keys replace whatever the field starts with. Real key
        // presses are needed here, as they pass through the field's input check: of "2x5-0" the
        // "x" and "-" are dropped and "250" remains.
        health->edit()->selectAll();
        QTest::keyClicks(health->edit(), "2x5-0");
        QCOMPARE(health->text(), QStringLiteral("250"));
    }
}

void TestRoundModeWindows::deathRunCreateGivesWhatTheEmitterGives()
{
    TForm5 form;
    SetText(&form, "LabeledEdit1", "DR");
    Tick(&form, "tr");
    Tick(&form, "CheckBox2");
    CodeBuffer expected;
    // The expected text comes from the same form, read before the button is pressed. The test
    // therefore checks the wiring between window and emitter, not the plugin code itself.
    GenerateDeathRunPlugin(ReadDeathRunSettings(form), expected);
    // Without this, two empty texts would compare as equal and the test would prove nothing.
    QVERIFY(!expected.Text().empty());
    CheckCreateButton(&form, "Button1", expected.Text());
}

void TestRoundModeWindows::weaponCodesButtonOpensThePage_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QUrl>("page");
    QTest::newRow("default") << QByteArray() << QUrl("https://wiki.alliedmods.net/CS_Weapons_Information");
    QTest::newRow("configured") << QByteArray("https://example.org/weapons")
                                << QUrl("https://example.org/weapons");
}

void TestRoundModeWindows::weaponCodesButtonOpensThePage()
{
    QFETCH(QByteArray, setting);
    QFETCH(QUrl, page);
    // Set before the window is built, so the test holds whether the page is looked up on
    // construction or on the click.
    qputenv("BRASTEL_WEAPON_CODES_PAGE", setting);
    openedPages.clear();
    // Routes https addresses to openPage, so no browser starts. Both rows use https pages; a row
    // with another scheme would need its own handler.
    QDesktopServices::setUrlHandler("https", this, "openPage");
    TForm5 form;
    MessageBoxRecorder boxes;
    Child<QPushButton>(&form, "Button3")->click();
    // The handler and the variable are global to the process. They are undone before the
    // comparisons because a failing one leaves the function at once.
    QDesktopServices::unsetUrlHandler("https");
    qunsetenv("BRASTEL_WEAPON_CODES_PAGE");

    QCOMPARE(openedPages, QList<QUrl>{page});
    QVERIFY(boxes.boxes.isEmpty());
}

void TestRoundModeWindows::jailBreakStartsWithTheDefaults()
{
    TForm6 form;
    QCOMPARE(ReadJailBreakSettings(form), JailBreakSettings());
    for (const char* name : {"orrT", "ComboBox1"}) {
        auto* weapons = Child<QComboBox>(&form, name);
        // The lists are filled but nothing is chosen, and NoInsert keeps typed names from becoming
        // new entries.
        QCOMPARE(weapons->currentIndex(), -1);
        QCOMPARE(weapons->count(), int(WeaponList.size()));
        QCOMPARE(weapons->insertPolicy(), QComboBox::NoInsert);
    }
    // The T group's weapon list belongs to the window, not to the group.
    QCOMPARE(Child<QComboBox>(&form, "orrT")->parentWidget(), &form);
}

void TestRoundModeWindows::jailBreakReadsEveryControl()
{
    TForm6 form;
    JailBreakSettings expected;
    SetText(&form, "LabeledEdit1", "JB");
    expected.pluginName = "JB";
    SetText(&form, "LabeledEdit2", "say /jb");
    expected.command = "say /jb";
    SetText(&form, "LabeledEdit3", "Автор");
    expected.author = "Автор";

    Tick(&form, "CheckBox2");
    expected.terrorists.stripWeapons = true;
    Tick(&form, "CheckBox4");
    expected.terrorists.gravity = true;
    SetText(&form, "LabeledEdit4", "35");
    expected.terrorists.health = "35";
    SetText(&form, "LabeledEdit5", "abc");
    // Armor is plain text to the reader: "abc" comes back unchanged, with no conversion to a
    // number.
    expected.terrorists.armor = "abc";
    Tick(&form, "orT");
    expected.terrorists.giveWeapon = true;
    // Relies on the order of the weapon list: index 15 must be weapon_usp. The other tests here
    // likewise count on 17 for weapon_awp and 24 for weapon_ak47.
    Child<QComboBox>(&form, "orrT")->setCurrentIndex(15);
    expected.terrorists.weaponName = "weapon_usp";

    Tick(&form, "CheckBox7");
    expected.counterTerrorists.speed = true;
    Tick(&form, "CheckBox9");
    expected.counterTerrorists.invisibility = true;
    SetText(&form, "LabeledEdit6", "200");
    expected.counterTerrorists.health = "200";
    SetText(&form, "LabeledEdit7", "50");
    expected.counterTerrorists.armor = "50";
    Tick(&form, "CheckBox10");
    expected.counterTerrorists.giveWeapon = true;
    auto* ctWeapon = Child<QComboBox>(&form, "ComboBox1");
    ctWeapon->lineEdit()->selectAll();
    QTest::keyClicks(ctWeapon->lineEdit(), "weapon_knife");
    expected.counterTerrorists.weaponName = "weapon_knife";

    QCOMPARE(ReadJailBreakSettings(form), expected);

    // Completes the pairs. The first comparison had strip and gravity set for T, speed and
    // invisibility for CT; these four are the same options for the opposite teams.
    Tick(&form, "CheckBox3");
    Tick(&form, "CheckBox5");
    Tick(&form, "CheckBox6");
    Tick(&form, "CheckBox8");
    expected.terrorists.speed = expected.terrorists.invisibility = true;
    expected.counterTerrorists.stripWeapons = expected.counterTerrorists.gravity = true;
    QCOMPARE(ReadJailBreakSettings(form), expected);
}

void TestRoundModeWindows::jailBreakCreateGivesWhatTheEmitterGives()
{
    TForm6 form;
    SetText(&form, "LabeledEdit1", "JB");
    Tick(&form, "CheckBox10");
    Child<QComboBox>(&form, "ComboBox1")->setCurrentIndex(24);
    CodeBuffer expected;
    GenerateJailBreakPlugin(ReadJailBreakSettings(form), expected);
    // Makes sure that the chosen weapon reaches the plugin, so the comparison that follows is
    // about a text that depends on the list.
    QVERIFY(QString::fromStdString(expected.Text()).contains("weapon_ak47"));
    CheckCreateButton(&form, "Button3", expected.Text());
}

void TestRoundModeWindows::jailBreakWeaponListsReadTheShownText_data()
{
    QTest::addColumn<int>("pick");     // chosen with the arrow keys; -1: none
    QTest::addColumn<int>("cursorAt"); // where the user then clicks; -1: selects all
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("picked") << 17 << 0 << ""
                            << "weapon_awp";
    QTest::newRow("picked, then typed over") << 17 << -1 << "weapon_knife"
                                             << "weapon_knife";
    // The prefix "weapon_" is 7 characters long, so an "x" typed at position 7 turns weapon_awp
    // into weapon_xawp.
    QTest::newRow("picked, then edited") << 17 << 7 << "x"
                                         << "weapon_xawp";
    QTest::newRow("picked, then another name typed") << 17 << -1 << "weapon_ak47"
                                                     << "weapon_ak47";
    // The list has this name in small letters. The capitals must survive, so neither completion
    // nor a lookup may swap in the list's spelling.
    QTest::newRow("typed without a pick") << -1 << -1 << "weapon_AWP"
                                          << "weapon_AWP";
}

// The JailBreak window reads its weapon lists as the text they show, whatever was chosen.
void TestRoundModeWindows::jailBreakWeaponListsReadTheShownText()
{
    QFETCH(int, pick);
    QFETCH(int, cursorAt);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    TForm6 form;
    form.show();
    for (const char* name : {"orrT", "ComboBox1"}) {
        auto* weapons = Child<QComboBox>(&form, name);
        // Starts from index -1, so it takes pick + 1 presses to reach an entry: 18 presses for
        // index 17, and none when pick is -1.
        for (int press = 0; press <= pick; ++press)
            QTest::keyClick(weapons, Qt::Key_Down);
        if (cursorAt < 0)
            weapons->lineEdit()->selectAll();
        else
            weapons->lineEdit()->setCursorPosition(cursorAt);
        QTest::keyClicks(weapons->lineEdit(), typed);
        // Checks the widget before the reader, so a failure tells whether the list showed the
        // wrong text or the window read it wrongly.
        QCOMPARE(weapons->currentText(), shown);
    }
    const JailBreakSettings settings = ReadJailBreakSettings(form);
    QCOMPARE(settings.terrorists.weaponName, shown.toStdString());
    QCOMPARE(settings.counterTerrorists.weaponName, shown.toStdString());
}

// Supplies a main function with a QApplication, which widgets need.
QTEST_MAIN(TestRoundModeWindows)
#include "tst_round_mode_windows.moc"
