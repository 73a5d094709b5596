// SPDX-License-Identifier: GPL-3.0-or-later
// The plugin check in the generator windows: marks on the fields, the summary in the feature
// strip, its list of findings, and what a hand edit of Memo1 does to it.

#include "core/Messages.h"
#include "kinds/GeneratorWindows.h"
#include "kinds/PluginKinds.h"
#include "qt/widgets/CheckSummary.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/LabeledEdit.h"

#include "WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using namespace brastel;

namespace {

// Lets the check that an edit asked for run.
void Settle()
{
    QCoreApplication::processEvents();
}

CheckSummary* SummaryOf(const QWidget* window)
{
    return Child<CheckSummary>(window, "CheckSummary");
}

QColor BaseColour(const QWidget* control)
{
    return control->palette().color(QPalette::Base);
}

QAction* FindingAction(const QWidget* window, const QString& path)
{
    for (QAction* action : SummaryOf(window)->menu()->actions()) {
        if (action->data().toString() == path)
            return action;
    }
    return nullptr;
}

// The menu window with its files in UTF-8, its command and item 1's command typed, so that only
// a case's own findings show.
std::unique_ptr<TForm3> MenuWindow()
{
    auto window = std::make_unique<TForm3>();
    window->SetCodePage(QStringLiteral("UTF-8"));
    Child<LabeledEdit>(window.get(), "LabeledEdit1")->setText(QStringLiteral("say /menu"));
    Child<LabeledEdit>(window.get(), "LabeledEdit4")->setText(QStringLiteral("say /rules"));
    Settle();
    return window;
}

} // namespace

class TestCheckSummary : public QObject {
    Q_OBJECT

private slots:
    // The program speaks Russian, the check's messages too (core/Messages.h).
    void initTestCase() { SetMessageLanguage(MessageLanguage::Russian); }
    void everyKindMarksAFieldWithAnError();
    void marksFollowTheFields();
    void warningsAreAmber();
    void switchCommandsKeepTheirOwnToolTips();
    void summaryCounts_data();
    void summaryCounts();
    void codePageChangeChecksAgain();
    void choosingAFindingFocusesItsField();
    void hiddenFieldIsNeverRevealed();
    void handEditIsNotChecked();
    void codeOlderThanTheFieldsIsNamedAndAskedAboutOnce();
    void summaryLeavesRoomInTheNarrowestStrip();
    void summaryReadsWholeInEveryWindow();
    void renderAFinding();
};

// The command field of every kind, typed with a stray quote: marked red, with the message.
void TestCheckSummary::everyKindMarksAFieldWithAnError()
{
    ForEachPluginKind([]<typename Kind>() {
        typename Kind::Window window;
        window.SetCodePage(QStringLiteral("UTF-8"));
        auto* command = qobject_cast<LabeledEdit*>(window.Controls().value(QStringLiteral("command")));
        QVERIFY(command);
        QTest::keyClicks(command->edit(), QStringLiteral("say \"x"));
        Settle();
        QCOMPARE(BaseColour(command->edit()), ErrorMarkColour);
        QVERIFY2(command->edit()->toolTip().startsWith(QStringLiteral("Ошибка: «Команда вызова")),
                 qPrintable(command->edit()->toolTip()));
        // Beside it, whatever the untouched window has of warnings (an empty item command, no item).
        QVERIFY2(SummaryOf(&window)->SummaryText().startsWith(QStringLiteral("Ошибок: 1, предупреждений: ")),
                 qPrintable(SummaryOf(&window)->SummaryText()));
        QVERIFY(window.isAncestorOf(SummaryOf(&window)));
        QCOMPARE(SummaryOf(&window)->parentWidget()->objectName(), QStringLiteral("FeatureStrip"));
    });
}

// A mark comes with the finding and goes with it, leaving the control as it was.
void TestCheckSummary::marksFollowTheFields()
{
    const auto window = MenuWindow();
    QLineEdit* item = Child<LabeledEdit>(window.get(), "LabeledEdit3")->edit();
    const QColor plain = BaseColour(item);
    QVERIFY(plain != ErrorMarkColour);

    QTest::keyClicks(item, QStringLiteral("Say \"hi\""));
    Settle();
    QCOMPARE(BaseColour(item), ErrorMarkColour);
    QVERIFY(item->toolTip().startsWith(QStringLiteral("Ошибка: «Пункт 1»: кавычка")));

    // A second finding on the same field joins the tool tip.
    QTest::keyClicks(item, QStringLiteral("^q"));
    Settle();
    QCOMPARE(item->toolTip().count(QStringLiteral("Ошибка: «Пункт 1»")), 2);

    item->clear();
    QTest::keyClicks(item, QStringLiteral("Say ^\"hi^\""));
    Settle();
    QCOMPARE(BaseColour(item), plain);
    QVERIFY(!item->testAttribute(Qt::WA_SetPalette));
    QCOMPARE(item->toolTip(), QString());
    QCOMPARE(SummaryOf(window.get())->SummaryText(), QStringLiteral("Ошибок и предупреждений нет"));
}

void TestCheckSummary::warningsAreAmber()
{
    const auto window = MenuWindow();
    auto* color = Child<QComboBox>(window.get(), "ComboBox2");
    color->setEditText(QStringLiteral("\\q"));
    Settle();
    QCOMPARE(BaseColour(color), WarningMarkColour);
    QVERIFY(color->toolTip().startsWith(QStringLiteral("Предупреждение: «Цвет» пункта 1")));

    // An error on a field outranks a warning on it.
    color->setEditText(QStringLiteral("\\q\""));
    Settle();
    QCOMPARE(BaseColour(color), ErrorMarkColour);
}

// A switch's two command fields say which label runs them; a mark's messages stand in for that
// while it lasts.
void TestCheckSummary::switchCommandsKeepTheirOwnToolTips()
{
    const auto window = MenuWindow();
    Child<QCheckBox>(window.get(), "ch1")->click();
    QLineEdit* on = Child<LabeledEdit>(window.get(), "LabeledEdit4")->edit();
    QLineEdit* off = Child<LabeledEdit>(window.get(), "vl1")->edit();
    const QString onTip = on->toolTip();
    const QString offTip = off->toolTip();
    QVERIFY(onTip.contains(QStringLiteral("[Вкл]")) && onTip.contains(QStringLiteral("cl_showfps 0")));
    QVERIFY(offTip.contains(QStringLiteral("[Выкл]")) && offTip.contains(QStringLiteral("cl_showfps 1")));

    Settle(); // the switch's off command is empty
    QCOMPARE(BaseColour(off), WarningMarkColour);
    QVERIFY(off->toolTip().startsWith(
        QStringLiteral("Предупреждение: «Функция 1 пункта(для ВЫК)»: поле пустое")));
    QTest::keyClicks(off, QStringLiteral("cl_showfps 1"));
    Settle();
    QCOMPARE(off->toolTip(), offTip);
    QCOMPARE(on->toolTip(), onTip);
}

void TestCheckSummary::summaryCounts_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("itemText");
    QTest::addColumn<QString>("summary");
    QTest::newRow("all is well") << "say /menu"
                                 << "Правила"
                                 << "Ошибок и предупреждений нет";
    QTest::newRow("one warning") << ""
                                 << "Правила"
                                 << "Ошибок: 0, предупреждений: 1";
    QTest::newRow("errors and a warning") << ""
                                          << "\"^q"
                                          << "Ошибок: 2, предупреждений: 1";
}

void TestCheckSummary::summaryCounts()
{
    QFETCH(QString, command);
    QFETCH(QString, itemText);
    QFETCH(QString, summary);
    const auto window = MenuWindow();
    Child<LabeledEdit>(window.get(), "LabeledEdit1")->setText(command);
    Child<LabeledEdit>(window.get(), "LabeledEdit3")->setText(itemText);
    Settle();
    QCOMPARE(SummaryOf(window.get())->SummaryText(), summary);
    QCOMPARE(SummaryOf(window.get())->toolTip().section(QLatin1Char('\n'), 0, 0), summary);
}

// The byte counts follow the window's code page.
void TestCheckSummary::codePageChangeChecksAgain()
{
    const auto window = MenuWindow();
    QLineEdit* item = Child<LabeledEdit>(window.get(), "LabeledEdit3")->edit();
    item->insert(QStringLiteral("Правила")); // as typed: keyClicks knows ASCII only
    Settle();
    QCOMPARE(SummaryOf(window.get())->SummaryText(), QStringLiteral("Ошибок и предупреждений нет"));

    window->SetCodePage(QStringLiteral("windows-1251"));
    Settle();
    QCOMPARE(BaseColour(item), WarningMarkColour);
    QVERIFY(item->toolTip().contains(QStringLiteral("UTF-8")));

    window->SetCodePage(QStringLiteral("windows-1252"));
    Settle();
    QVERIFY(item->toolTip().contains(QStringLiteral("7 знаков нет в кодировке windows-1252")));
}

void TestCheckSummary::choosingAFindingFocusesItsField()
{
    const auto window = MenuWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    Child<QCheckBox>(window.get(), "CheckBox1")->click(); // reveals row 2
    Child<LabeledEdit>(window.get(), "LabeledEdit6")->setText(QStringLiteral("say \"x"));
    Child<LabeledEdit>(window.get(), "LabeledEdit1")->setFocus();
    Settle();

    QAction* action = FindingAction(window.get(), QStringLiteral("rows[1].itemCommand"));
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    QVERIFY(action->text().startsWith(QStringLiteral("Ошибка: «Функция 2 пункта»")));
    action->trigger();
    QLineEdit* command = Child<LabeledEdit>(window.get(), "LabeledEdit6")->edit();
    QCOMPARE(QApplication::focusWidget(), command);
    QCOMPARE(command->selectedText(), QStringLiteral("say \"x"));
}

// A finding on a control that cannot be seen is listed but does not reveal it.
void TestCheckSummary::hiddenFieldIsNeverRevealed()
{
    const auto window = MenuWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto* item = Child<LabeledEdit>(window.get(), "LabeledEdit3");
    item->hide();
    item->setText(QStringLiteral("\""));
    QLineEdit* pluginName = Child<LabeledEdit>(window.get(), "LabeledEdit21")->edit();
    pluginName->setFocus();
    Settle();

    QAction* action = FindingAction(window.get(), QStringLiteral("rows[0].itemText"));
    QVERIFY(action);
    QVERIFY(!action->isEnabled());
    action->trigger();
    QVERIFY(item->isHidden());
    QCOMPARE(QApplication::focusWidget(), pluginName);
}

// The check speaks of the fields: a hand edit of the code is named as not checked until the
// code is created again.
void TestCheckSummary::handEditIsNotChecked()
{
    const auto window = MenuWindow();
    const QString before = SummaryOf(window.get())->SummaryText();
    QTest::keyClicks(window->Memo(), QStringLiteral("x"));
    Settle();
    const QString note = QStringLiteral("Правка кода не проверена");
    QCOMPARE(SummaryOf(window.get())->SummaryText(), note + QStringLiteral(" · ") + before);
    QVERIFY(SummaryOf(window.get())
                ->menu()
                ->actions()
                .first()
                ->text()
                .contains(QStringLiteral("правлен вручную")));

    MessageBoxRecorder question(QMessageBox::Discard); // the hand edit is not saved
    Child<QPushButton>(window.get(), "Button1")->click();
    Settle();
    QCOMPARE(SummaryOf(window.get())->SummaryText(), before);
}

// After "Создать", a field edit leaves Memo1 with older code than the fields: the strip says so,
// and saving asks once whether to save that code.
void TestCheckSummary::codeOlderThanTheFieldsIsNamedAndAskedAboutOnce()
{
    const auto window = MenuWindow();
    const QString note = QStringLiteral("Код не совпадает с полями — нажмите «Создать Меню»");
    CheckSummary* summary = SummaryOf(window.get());
    QLineEdit* command = Child<LabeledEdit>(window.get(), "LabeledEdit1")->edit();
    QTest::keyClicks(command, QStringLiteral("x"));
    Settle();
    QVERIFY2(!summary->SummaryText().contains(note), "nothing created yet");

    Child<QPushButton>(window.get(), "Button1")->click();
    Settle();
    QVERIFY(!summary->SummaryText().contains(note));
    QTest::keyClicks(command, QStringLiteral("y"));
    Settle();
    QVERIFY2(summary->SummaryText().startsWith(note), qPrintable(summary->SummaryText()));
    QCOMPARE(summary->menu()->actions().first()->text(), note);
    QTest::keyClick(command, Qt::Key_Backspace);
    Settle();
    QVERIFY2(!summary->SummaryText().contains(note), "the fields match the code again");
    QTest::keyClicks(command, QStringLiteral("z"));
    Settle();

    // «Отмена» saves nothing; «Сохранить старый код» saves the code as it is, and is not asked
    // again until the next create; «Создать и сохранить» makes the code anew first.
    QTemporaryDir folder;
    MessageBoxRecorder boxes(QMessageBox::Cancel);
    SaveDialogAnswer dialog(folder.filePath(QStringLiteral("first.sma")));
    QPushButton* save = Child<QPushButton>(window.get(), "Button4");
    const QString older = Child<CodeMemo>(window.get(), "Memo1")->BufferText();
    save->click();
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY(boxes.boxes.first().text.contains(QStringLiteral("после «Создать Меню» поля менялись")));
    QCOMPARE(boxes.boxes.first().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(boxes.boxes.first().captions, (QList<std::pair<QMessageBox::StandardButton, QString>>{
                                               {QMessageBox::Yes, QStringLiteral("Создать и сохранить")},
                                               {QMessageBox::No, QStringLiteral("Сохранить старый код")},
                                               {QMessageBox::Cancel, QStringLiteral("Отмена")}}));
    QVERIFY(dialog.requests.isEmpty());

    boxes.AnswerWith(QMessageBox::No);
    save->click();
    QCOMPARE(boxes.boxes.size(), 2);
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("first.sma"))));
    QCOMPARE(Child<CodeMemo>(window.get(), "Memo1")->BufferText(), older);
    dialog.AnswerWith(folder.filePath(QStringLiteral("second.sma")));
    save->click();
    QCOMPARE(boxes.boxes.size(), 2);
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("second.sma"))));

    Child<QPushButton>(window.get(), "Button1")->click();
    Settle();
    QVERIFY(!summary->SummaryText().contains(note));
    QTest::keyClicks(command, QStringLiteral("w"));
    Settle();
    boxes.AnswerWith(QMessageBox::Yes);
    dialog.AnswerWith(folder.filePath(QStringLiteral("third.sma")));
    save->click();
    QCOMPARE(boxes.boxes.size(), 3);
    QCOMPARE(Child<CodeMemo>(window.get(), "Memo1")->BufferText(),
             QString::fromStdString(window->GeneratePluginText()));
    QVERIFY(!window->HasUnsavedPlugin());
    Settle();
    QVERIFY(!summary->SummaryText().contains(note));
}

// The JailBreak window is the narrowest; the summary shrinks for the strip's other controls
// and shows the start of its text when it does.
void TestCheckSummary::summaryLeavesRoomInTheNarrowestStrip()
{
    TForm6 window;
    window.SetCodePage(QStringLiteral("UTF-8"));
    window.show();
    Settle();
    CheckSummary* summary = SummaryOf(&window);
    QVERIFY(summary->minimumSizeHint().width() <= 130);
    summary->resize(130, summary->height());
    QVERIFY(summary->text().endsWith(QStringLiteral("…")));
    QVERIFY(summary->SummaryText().startsWith(summary->text().chopped(1)));
    QVERIFY(summary->geometry().right() < window.width());
}

// The longest summary of today (a hand edit, errors and warnings) shows whole in every window,
// the narrowest included: the summary has a row of its own.
void TestCheckSummary::summaryReadsWholeInEveryWindow()
{
    ForEachPluginKind([]<typename Kind>() {
        typename Kind::Window window;
        window.SetCodePage(QStringLiteral("windows-1251"));
        window.show();
        auto* command = qobject_cast<LabeledEdit*>(window.Controls().value(QStringLiteral("command")));
        QVERIFY(command);
        command->setText(QStringLiteral("say \"команда"));
        QTest::keyClicks(window.Memo(), QStringLiteral("x"));
        Settle();
        const CheckSummary* summary = SummaryOf(&window);
        QVERIFY2(summary->SummaryText().startsWith(QStringLiteral("Правка кода не проверена · Ошибок: ")),
                 qPrintable(summary->SummaryText()));
        QCOMPARE(summary->text(), summary->SummaryText());
        QVERIFY(summary->geometry().right() < window.width());
    });
}

// With BRASTEL_RENDER_DIR set, writes the menu window with a finding marked (the README's picture).
void TestCheckSummary::renderAFinding()
{
    const auto window = MenuWindow();
    Child<LabeledEdit>(window.get(), "LabeledEdit2")->setText(QStringLiteral("Меню сервера"));
    Child<LabeledEdit>(window.get(), "LabeledEdit3")->setText(QStringLiteral("Скажи \"привет\""));
    Child<LabeledEdit>(window.get(), "LabeledEdit4")->setText(QStringLiteral("say привет"));
    Child<QCheckBox>(window.get(), "CheckBox1")->click();
    Child<LabeledEdit>(window.get(), "LabeledEdit5")->setText(QStringLiteral("Оружие"));
    Child<LabeledEdit>(window.get(), "LabeledEdit6")->setText(QStringLiteral("say /guns"));
    Child<QComboBox>(window.get(), "ComboBox3")->setEditText(QStringLiteral("\\g"));
    Child<QPushButton>(window.get(), "Button1")->click();
    window->show();
    Settle();
    QCOMPARE(SummaryOf(window.get())->SummaryText(), QStringLiteral("Ошибок: 1, предупреждений: 1"));
    const QPixmap picture = window->grab();
    QCOMPARE(picture.deviceIndependentSize().toSize(), window->size());
    const QString folder = qEnvironmentVariable("BRASTEL_RENDER_DIR");
    if (!folder.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(picture.save(QDir(folder).filePath(QStringLiteral("Form3-check.png"))));
    }
}

QTEST_MAIN(TestCheckSummary)
#include "tst_check_summary.moc"
