// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"
#include "app/Unit2.h"
#include "menu/Unit3.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/GeneratorWindow.h"
#include "qt/widgets/HelpWindow.h"
#include "qt/widgets/LabeledEdit.h"

#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextList>
#include <QWindow>

using namespace brastel;

// Start-up, the window set and the main window.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from a new set of program windows, made in init() and destroyed in
    // cleanup(), where it is also checked that no message box was raised. The tests find widgets
    // by object name and drive them with clicks, keys and events that they send themselves. The
    // order of creation, one instance per window, hiding instead of destroying, and the help and
    // the title bar are checked on these live windows. Activation arrives through the event loop,
    // so it is waited for and not read at once.
    void initTestCase();
    void init();
    void cleanup();

    void mainWindowIsShownBeforeAnyGeneratorWindowExists();
    void generatorWindowsStartHiddenAsWindowsOfTheirOwn_data();
    void generatorWindowsStartHiddenAsWindowsOfTheirOwn();
    void mainWindowComesForwardOverGeneratorWindows();
    void mainWindowIsBorderlessAndCentred();
    void updatePanelStartsWithoutConnection();
    void longNewsWrapsInsideItsPanel();
    void buttonsOpenOneInstanceEach_data();
    void buttonsOpenOneInstanceEach();
    void closingHidesAndKeepsEverything();
    void helpButtonsOpenTheWindowsHelp_data();
    void helpButtonsOpenTheWindowsHelp();
    void crossesSwapOnEnterAndLeave();
    void doubleClickOnTheVisibleCrossCloses_data();
    void doubleClickOnTheVisibleCrossCloses();
    void pressingTheTitleMovesTheWindow_data();
    void pressingTheTitleMovesTheWindow();

private:
    QWidget* window(const QString& name) const;
    ProgramWindows program_;
    // Made before the windows and dropped after them, so a message box raised while they are
    // created or destroyed is recorded too.
    std::unique_ptr<MessageBoxRecorder> boxes_;
};

void TestStartup::initTestCase()
{
    // Set once before init() makes the first windows, so the variable is in place when the main
    // window starts up.
    qputenv("BRASTEL_UPDATE_SERVER", "");
}

void TestStartup::init()
{
    // The recorder must be there first: the main window is already shown while the set is being
    // created.
    boxes_ = std::make_unique<MessageBoxRecorder>();
    program_ = CreateProgramWindows();
}

void TestStartup::cleanup()
{
    // Destroying the windows before counting includes the boxes that their destruction might
    // raise. This makes "no message boxes" a condition of each test in the class.
    program_ = {};
    QCOMPARE(boxes_->boxes.size(), 0);
    boxes_.reset();
}

// A name that matches no generator window gives the main window, so a misspelt name does not yield
// null but the wrong window. The result stays owned by program_ and is valid until cleanup().
QWidget* TestStartup::window(const QString& name) const
{
    for (const std::unique_ptr<GeneratorWindow>& window : program_.generatorWindows) {
        if (window->objectName() == name)
            return window.get();
    }
    return program_.form2.get();
}

namespace {

// Notes which top-level windows exist at the moment the main window is first shown, which is
// when its show handler runs.
class ShowWatcher : public QObject {
public:
    QStringList windowsAtFirstShow;
    bool shown = false;

protected:
    // A filter on the application sees an event before its receiver does, so the list is taken
    // before the main window's own show handler runs. Only the first show counts. Returning false
    // lets the event go on to the window.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == "Form2" && !shown) {
            shown = true;
            for (const QWidget* widget : QApplication::allWidgets()) {
                // allWidgets() also contains buttons, labels and other children; only real windows
                // are noted, hidden ones included.
                if (widget->isWindow())
                    windowsAtFirstShow << widget->objectName();
            }
        }
        return false;
    }
};

// Hidden top-level windows still belong to the application, so they have to be taken out before
// windows are counted.
QWidgetList VisibleWindows()
{
    QWidgetList windows = QApplication::topLevelWidgets();
    windows.removeIf([](const QWidget* window) { return !window->isVisible(); });
    return windows;
}

} // namespace

void TestStartup::mainWindowIsShownBeforeAnyGeneratorWindowExists()
{
    // init() has already made a full set; it must go first, or its hidden generator windows would
    // be found at the first show.
    program_ = {};
    ShowWatcher watcher;
    qApp->installEventFilter(&watcher);
    program_ = CreateProgramWindows();
    // The list is complete once creation returns, and the filter is removed while the watcher
    // still exists.
    qApp->removeEventFilter(&watcher);

    QVERIFY(watcher.shown);
    // Hidden windows would be listed as well, so this proves that the generator windows are made
    // only after the main window has been shown.
    QCOMPARE(watcher.windowsAtFirstShow, QStringList{"Form2"});
    QVERIFY(program_.form2->isVisible());
}

void TestStartup::generatorWindowsStartHiddenAsWindowsOfTheirOwn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size"); // the form's own client area, without the feature strip
    QTest::newRow("menu") << "Form3"
                          << "Создание меню" << QSize(769, 616);
    QTest::newRow("VIP menu") << "Form4"
                              << "Создаем випменю" << QSize(587, 539);
    QTest::newRow("DeathRun") << "Form5"
                              << "Создать игру - DeathRun" << QSize(584, 519);
    QTest::newRow("JailBreak") << "Form6"
                               << "Создать игру JailBreak" << QSize(488, 531);
}

// A generator window is a window of its own: not a dialog, and not kept above the main window
// (transient for it), so that the main window comes to the front when it is activated.
void TestStartup::generatorWindowsStartHiddenAsWindowsOfTheirOwn()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QWidget* form = window(name);
    QVERIFY(form->isWindow());
    QVERIFY(!form->isVisible());
    QCOMPARE(form->parentWidget(), nullptr);
    QCOMPARE(form->windowTitle(), title);
    QCOMPARE(form->windowModality(), Qt::NonModal);
    // Equal minimum and maximum sizes make the window fixed. For Form3 the expected size is 769
    // wide and 616 plus the strip's height tall.
    const QSize withStrip = size + QSize(0, GeneratorWindow::FeatureStripHeight);
    QCOMPARE(form->minimumSize(), withStrip);
    QCOMPARE(form->maximumSize(), withStrip);
    const QWidget* strip = Child<QWidget>(form, "FeatureStrip");
    // The strip lies directly below the form's own area: for Form3 it starts at y = 616 and spans
    // the full width of 769, so it covers none of the form's controls.
    QCOMPARE(strip->geometry(), QRect(0, size.height(), size.width(), GeneratorWindow::FeatureStripHeight));
    const Qt::WindowFlags flags = form->windowFlags();
    // The mask leaves only the window type. A dialog would share the Window bit but differ in this
    // value, so testing the single flag would not be enough.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // QFontInfo reports the font actually used, where QFont would only repeat what was asked for.
    QCOMPARE(QFontInfo(form->font()).pixelSize(), 11);

    // The native window handle exists only once the window has been created on the platform, so
    // the checks of the transient parent and the type have to wait until it is open.
    OpenWindow(form);
    QVERIFY(form->windowHandle());
    QCOMPARE(form->windowHandle()->transientParent(), nullptr);
    QCOMPARE(form->windowHandle()->type(), Qt::Window);
}

// The main window, shown by the task bar and Alt+Tab as «Brastel», is activated over an open
// generator window; its cross says that it closes with a double-click.
void TestStartup::mainWindowComesForwardOverGeneratorWindows()
{
    TForm2* form2 = program_.form2.get();
    QCOMPARE(form2->windowTitle(), QStringLiteral("Brastel"));
    for (const char* cross : {"Image5", "Image6"})
        QCOMPARE(Child<QLabel>(form2, cross)->toolTip(), QStringLiteral("Двойной щелчок — выход"));

    Child<QPushButton>(form2, "Button1")->click();
    // Activation is delivered through events, so the check is repeated until it holds or times
    // out.
    QTRY_COMPARE(QApplication::activeWindow(), window("Form3"));
    form2->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), form2);
    // Coming forward must only change the order of the windows; the generator window is not hidden
    // by it.
    QVERIFY(window("Form3")->isVisible());
}

void TestStartup::mainWindowIsBorderlessAndCentred()
{
    TForm2* form2 = program_.form2.get();
    QVERIFY(form2->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(form2->size(), QSize(745, 331));
    QCOMPARE(form2->minimumSize(), form2->maximumSize());
    const QRect workArea = form2->screen()->availableGeometry();
    // The sum of the horizontal and vertical distance between the two centres may be 2 pixels,
    // since halving odd sizes such as 745 x 331 rounds.
    QVERIFY((form2->geometry().center() - workArea.center()).manhattanLength() <= 2);

    // The VIP menu and DeathRun windows open at the work area's top-left corner.
    for (QWidget* form : {window("Form4"), window("Form5")}) {
        OpenWindow(form);
        QCOMPARE(form->pos(), workArea.topLeft());
    }
}

void TestStartup::updatePanelStartsWithoutConnection()
{
    TForm2* form2 = program_.form2.get();
    QCOMPARE(Child<QLabel>(form2, "Label2")->text(), QStringLiteral("Обновление...Нет соединения"));
    QCOMPARE(Child<QLabel>(form2, "Label1")->text(), QStringLiteral("Новости...Нет соединения"));
    QVERIFY(!Child<QPushButton>(form2, "Button3")->isEnabled());

    // The progress bar sits below the status text, beside the button, inside the panel.
    const auto* progress = Child<QProgressBar>(form2, "ProgressBar1");
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents.
    QVERIFY(progress->isHidden());
    QCOMPARE(progress->parentWidget()->objectName(), QStringLiteral("GroupBox1"));
    // The geometries can be compared directly because they are relative to the parent, as long as
    // the bar and the button share one panel.
    QVERIFY(!progress->geometry().intersects(Child<QPushButton>(form2, "Button3")->geometry()));
    QVERIFY(progress->geometry().top() > Child<QLabel>(form2, "Label2")->geometry().top());
    QVERIFY(progress->parentWidget()->rect().contains(progress->geometry()));
}

// The labels grow with their text (adjustSize) but never beyond their panels.
void TestStartup::longNewsWrapsInsideItsPanel()
{
    auto* news = Child<QLabel>(program_.form2.get(), "Label1");
    // Forty sentences are far wider than the panel on one line, so the label has to wrap them.
    news->setText(QStringLiteral("Новая версия с длинным описанием всех изменений. ").repeated(40) +
                  "\nконец");
    news->adjustSize();
    // A child's geometry is in its parent's coordinates, and so is the parent's rect(), so no
    // mapping is needed.
    QVERIFY(news->parentWidget()->rect().contains(news->geometry()));
    // More than three lines of height shows that the text was really wrapped; a label cut off to a
    // single line would also lie inside the panel.
    QVERIFY(news->height() > news->fontMetrics().height() * 3);

    auto* status = Child<QLabel>(program_.form2.get(), "Label2");
    status->setText(QStringLiteral("Обновления не обнаружены\nВаша версия - последняя"));
    status->adjustSize();
    QVERIFY(status->parentWidget()->rect().contains(status->geometry()));
    // The two-line status makes the label taller, and it must still leave the button beside it
    // free.
    QVERIFY(!status->geometry().intersects(Child<QPushButton>(program_.form2.get(), "Button3")->geometry()));
}

void TestStartup::buttonsOpenOneInstanceEach_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("Button1 opens the menu window") << "Button1"
                                                   << "Form3";
    QTest::newRow("Button2 opens the VIP menu window") << "Button2"
                                                       << "Form4";
    QTest::newRow("Button4 opens the DeathRun window") << "Button4"
                                                       << "Form5";
    QTest::newRow("Button5 opens the JailBreak window") << "Button5"
                                                        << "Form6";
}

void TestStartup::buttonsOpenOneInstanceEach()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    // The row gives the button's object name on the main window and the name of the window it has
    // to open.
    auto* open = Child<QPushButton>(program_.form2.get(), qPrintable(button));
    open->click();
    QWidget* form = window(name);
    QVERIFY(form->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), form);

    // Pressing again while it is open brings the same window forward again.
    OpenWindow(program_.form2.get());
    QTRY_COMPARE(QApplication::activeWindow(), program_.form2.get());
    open->click();
    QTRY_COMPARE(QApplication::activeWindow(), form);
    QWidgetList sameName = QApplication::topLevelWidgets();
    sameName.removeIf([form](const QWidget* widget) { return widget->objectName() != form->objectName(); });
    // Top-level widgets include hidden ones, so a second instance would be counted even if it had
    // never been shown.
    QCOMPARE(sameName.size(), 1);
    for (const QString& other : QStringList{"Form3", "Form4", "Form5", "Form6"}) {
        if (other != name)
            QVERIFY(!window(other)->isVisible());
    }
}

void TestStartup::closingHidesAndKeepsEverything()
{
    // Gives the window some state of each kind (fields, ticks, edited code, the last save path),
    // closes it in two ways and opens it again. All of it must survive, since closing is meant
    // only to hide.
    TForm3* form3 = program_.Window<MenuPluginKind>();
    Child<QPushButton>(program_.form2.get(), "Button1")->click();
    Child<LabeledEdit>(form3, "LabeledEdit1")->setText("say /menu");
    Child<QCheckBox>(form3, "CheckBox1")->setChecked(true);
    Child<QCheckBox>(form3, "ch5")->setChecked(true);
    Child<QPushButton>(form3, "Button1")->click();
    auto* memo = Child<CodeMemo>(form3, "Memo1");
    // The typed comment goes after the generated code, so the text differs from what the window
    // could produce anew; code that was generated again on reopening would be noticed.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, "// edited");
    const QString text = memo->BufferText();
    const MenuSettings settings = ReadMenuSettings(*form3);
    form3->SaveDialog1.lastPath = "/some/where";

    // The pointer becomes null when the window is destroyed, so after close() it tells hiding from
    // deletion without touching a dead object.
    QPointer<TForm3> guard(form3);
    Child<QPushButton>(form3, "Button3")->click(); // "Выход"
    QVERIFY(!form3->isVisible());
    Child<QPushButton>(program_.form2.get(), "Button1")->click();
    QVERIFY(form3->isVisible());
    form3->close(); // the close box
    QVERIFY(guard);
    QVERIFY(!form3->isVisible());
    Child<QPushButton>(program_.form2.get(), "Button1")->click();

    QCOMPARE(memo->BufferText(), text);
    QCOMPARE(ReadMenuSettings(*form3), settings);
    // The fields shown because of the ticks must still be visible, so the layout has to survive as
    // well as the values.
    QVERIFY(Child<LabeledEdit>(form3, "LabeledEdit5")->isVisible());
    QVERIFY(Child<LabeledEdit>(form3, "vl5")->isVisible());
    QCOMPARE(form3->SaveDialog1.lastPath, QStringLiteral("/some/where"));
}

void TestStartup::helpButtonsOpenTheWindowsHelp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("fields");     // captions of the window that its help explains
    QTest::addColumn<QStringList>("otherNames"); // names of other windows' buttons, not named here
    QTest::newRow("menu")
        << "Form3"
        << "Button5" << QStringList{"Команда вызова меню", "Флаг доступа админов", "Вкл/Выкл", "Автобинд",
                                    "Включить Dhud",       "Только админы"}
        << QStringList{"«Создать»", "«Сохранить»"};
    QTest::newRow("VIP menu") << "Form4"
                              << "Button4"
                              << QStringList{"Команда вызова меню", "Флаг доступа", "Возможности", "Оружие",
                                             "Если нет прав, вывести сообщение"}
                              << QStringList{"«Создать Меню»", "«Сохранить»"};
    QTest::newRow("JailBreak") << "Form6"
                               << "Button1" << QStringList{"Команда вызова", "Команды Т",     "Команды КТ",
                                                           "Забрать оружие", "Выдать оружие", "Невидемость"}
                               << QStringList{"«Создать Меню»", "«Сохранить sma»"};
}

// "Помощь" opens a short help beside the window: its fields, the marks, what to do with the
// saved file, the code page. The window and its text stay as they were; the help goes with it.
void TestStartup::helpButtonsOpenTheWindowsHelp()
{
    QFETCH(QString, name);
    QFETCH(QString, button);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, otherNames);
    QWidget* form = window(name);
    // The buttons the help names are the window's own, as it shows them.
    auto* generator = qobject_cast<GeneratorWindow*>(form);
    QVERIFY(generator);
    // The expected names are read from the window itself, without the ampersand that marks the
    // shortcut letter, and put in quotation marks as the help prints them. A renamed button
    // therefore needs no change here, but the help has to follow it.
    const QString create = QStringLiteral("«%1»").arg(
        generator->CreateButton()->text().remove(QLatin1Char('&')));
    const QString save = QStringLiteral("«%1»").arg(generator->SaveButton()->text().remove(QLatin1Char('&')));
    const QStringList buttons{create, save};
    OpenWindow(form);
    auto* memo = Child<CodeMemo>(form, "Memo1");
    const QString text = memo->BufferText();
    const QWidgetList windowsBefore = VisibleWindows();
    auto* help = Child<QPushButton>(form, qPrintable(button));
    QCOMPARE(help->text(), QStringLiteral("Помощь"));
    help->click();
    QVERIFY(form->isVisible());
    QCOMPARE(memo->BufferText(), text);
    // Exactly one more visible window: the help opened, and neither this window closed nor another
    // one appeared.
    QCOMPARE(VisibleWindows().size(), windowsBefore.size() + 1);

    // The help window is looked for among the form's children; being one, it is destroyed together
    // with the form.
    auto* helpWindow = form->findChild<HelpWindow*>();
    QVERIFY(helpWindow && helpWindow->isVisible());
    QVERIFY(helpWindow->windowTitle().contains(form->windowTitle()));
    const QString shown = helpWindow->Text();
    // The words asked for are the window's own captions, its two button names, and a set that the
    // help of each window must contain, such as the code pages and the keys for moving between
    // fields.
    for (const QString& expected :
         fields + buttons +
             QStringList{"Красные и жёлтые поля", "plugins.ini", "plugins/", ".amxx", "Кодировка", "UTF-8",
                         "windows-1251", "Ctrl+Tab", "Ctrl+Shift+Tab"})
        QVERIFY2(shown.contains(expected), qPrintable(expected));
    // A name that belongs to another window's button would mean that this help was filled in from
    // the wrong window.
    for (const QString& other : otherNames)
        QVERIFY2(!shown.contains(other), qPrintable(other));
    QVERIFY2(!shown.contains(QStringLiteral("SPDX")), "the licence line is not for the reader");
    QVERIFY2(!shown.contains(QLatin1Char('{')), "every placeholder filled in");
    QVERIFY(shown.contains(QStringLiteral("Нажмите %1").arg(create)));
    // The steps are a numbered list, and a list inside an item stays inside it (as on the page).
    const QTextDocument* document = Child<QTextBrowser>(helpWindow, "HelpText")->document();
    int steps = 0;
    int nested = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // textList() is null for a block outside a list. The counts are of list items and not of
        // lists, as each item is a block: five numbered steps give 5. An indent above 1 marks an
        // item of a list inside another list.
        if (const QTextList* list = block.textList()) {
            steps += list->format().style() == QTextListFormat::ListDecimal ? 1 : 0;
            nested += list->format().indent() > 1 ? 1 : 0;
        }
    }
    QVERIFY2(steps >= 5, qPrintable(QString::number(steps)));
    // Only this window's help is required to have a list inside a step; for the others the count
    // is not checked.
    if (name == QStringLiteral("Form6"))
        QVERIFY(nested > 0);
    // The frame is included, so the title bar and borders must fit on the screen too.
    QVERIFY(form->screen()->availableGeometry().contains(helpWindow->frameGeometry()));

    help->click(); // one help window per window
    QCOMPARE(form->findChildren<HelpWindow*>().size(), 1);
    QTest::keyClick(helpWindow, Qt::Key_Escape);
    QVERIFY2(!helpWindow->isVisible(), "Escape closes the help");
    // The help is opened again after Escape, so that closing the form has a visible help window to
    // take with it.
    help->click();
    form->close();
    QVERIFY(!helpWindow->isVisible());
}

void TestStartup::crossesSwapOnEnterAndLeave()
{
    TForm2* form2 = program_.form2.get();
    auto* image5 = Child<QLabel>(form2, "Image5");
    auto* image6 = Child<QLabel>(form2, "Image6");
    QVERIFY(!image5->isHidden());
    QVERIFY(image6->isHidden());
    // The crosses share one place, so whichever is visible takes the clicks. The negative y lets
    // the picture start 4 pixels above the window's upper edge.
    QCOMPARE(image5->geometry(), QRect(708, -4, 39, 38));
    QCOMPARE(image6->geometry(), image5->geometry());

    // The event is sent straight to the label, so the test does not depend on where the real
    // pointer is. The position is given relative to the label, then the window, then the screen.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), image5->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(image5, &enter);
    QVERIFY(image5->isHidden());
    QVERIFY(!image6->isHidden());

    // The hidden cross's leave changes nothing; leaving the shown one swaps back.
    QEvent leave(QEvent::Leave);
    // Hiding the first cross under the pointer makes it lose the pointer. If that leave swapped
    // the pictures back, the two would flicker for as long as the pointer stayed there.
    QApplication::sendEvent(image5, &leave);
    QVERIFY(!image6->isHidden());
    QApplication::sendEvent(image6, &leave);
    QVERIFY(!image5->isHidden());
    QVERIFY(image6->isHidden());
    // The two labels must show different pictures, or the swap would not be visible to the user.
    QVERIFY(image5->pixmap().toImage() != image6->pixmap().toImage());
}

void TestStartup::doubleClickOnTheVisibleCrossCloses_data()
{
    QTest::addColumn<bool>("highlighted");
    QTest::newRow("orange cross") << false;
    QTest::newRow("red cross") << true;
}

// A generator window is opened first, so that closing the main window has something to take along.
// In the second row the highlighted cross has to be brought up before it can be clicked.
void TestStartup::doubleClickOnTheVisibleCrossCloses()
{
    QFETCH(bool, highlighted);
    TForm2* form2 = program_.form2.get();
    Child<QPushButton>(form2, "Button1")->click();
    QSignalSpy closed(form2, &TForm2::Closed);
    auto* cross = Child<QLabel>(form2, highlighted ? "Image6" : "Image5");
    // Calls the enter handler directly; it hides the ordinary cross and shows the highlighted one.
    if (highlighted)
        form2->Image5MouseEnter();

    // The point is about the middle of the 39 x 38 label, well inside it.
    QTest::mouseDClick(cross, Qt::LeftButton, {}, QPoint(19, 19));
    QCOMPARE(closed.size(), 1);
    QVERIFY(!form2->isVisible());
    // The generator windows go with it.
    QCOMPARE(VisibleWindows(), QWidgetList());
}

void TestStartup::pressingTheTitleMovesTheWindow_data()
{
    QTest::addColumn<QString>("grip");
    QTest::newRow("bar") << "Image1";
    QTest::newRow("title") << "Label3";
}

// The offscreen platform has no system move, so the window follows the pointer.
void TestStartup::pressingTheTitleMovesTheWindow()
{
    QFETCH(QString, grip);
    TForm2* form2 = program_.form2.get();
    // Both the bar and the title text on it must work as a grip, as a press on the text reaches
    // the label and not the bar behind it.
    auto* handle = Child<QWidget>(form2, qPrintable(grip));
    const QPoint before = form2->pos();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(handle, QPoint(30, 25));
    // The positions are relative to the grip, which has moved with the window. From (10, 10) to
    // (30, 25) is a shift of (20, 15), and the release must add nothing to it.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(30, 25));
    QCOMPARE(form2->pos(), before + QPoint(20, 15));

    // Once released, moving the pointer moves nothing.
    QTest::mouseMove(handle, QPoint(5, 5));
    // Shows that the release ended the drag: a window still following the pointer would move again
    // here.
    QCOMPARE(form2->pos(), before + QPoint(20, 15));
}

// These tests need widgets and window activation, so a full QApplication is created for them.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
