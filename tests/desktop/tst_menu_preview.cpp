// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Messages.h"
#include "kinds/PluginKinds.h"
#include "menu/Unit3.h"
#include "modes/Unit5.h"
#include "modes/Unit6.h"
#include "qt/widgets/ColourSwatches.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/MenuColours.h"
#include "qt/widgets/MenuPreview.h"
#include "qt/widgets/PreviewPlacement.h"
#include "vip/Unit4.h"

#include "WindowTestSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace brastel;

namespace {

QString PageOf(const MenuPreview* preview)
{
    return QString::fromStdString(preview->PageText());
}

// Opens the window and its preview as the user does: the window, then "Предпросмотр".
MenuPreview* OpenPreview(GeneratorWindow* window)
{
    window->show();
    QPushButton* button = Child<QPushButton>(window, "PreviewButton");
    QTest::mouseClick(button, Qt::LeftButton);
    return window->findChild<MenuPreview*>();
}

// Types ASCII text over the edit's whole text, key by key.
void Type(QWidget* window, const char* editName, const QString& text)
{
    QLineEdit* edit = Child<LabeledEdit>(window, editName)->edit();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A point of the screen on the line that shows the key, or (-1, -1).
QPoint LineOfKey(const MenuScreen* screen, int key)
{
    for (int y = 0; y < MenuScreen::ScreenHeight; ++y) {
        if (screen->KeyAt(QPoint(30, y)) == key)
            return QPoint(30, y);
    }
    return QPoint(-1, -1);
}

// Pixels of the screen's picture in a rectangle that have exactly the colour.
int PixelsOf(const QImage& picture, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += picture.pixelColor(x, y) == colour;
    }
    return count;
}

} // namespace

// The in-game preview in the menu and VIP windows, driven as the user drives it.
class TestMenuPreview : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void onlyWindowsWithAMenuHaveTheButton();
    void buttonOpensAToolWindowBesideTheWindow_data();
    void buttonOpensAToolWindowBesideTheWindow();
    void placementStaysInsideTheScreen_data();
    void placementStaysInsideTheScreen();
    void previewAndWindowSideBySide_data();
    void previewAndWindowSideBySide();
    void scaledScreenKeepsItsLinesAndText();
    void previewClosesWithItsWindow();
    void typingUpdatesThePage();
    void keysTurnPagesToggleSwitchesAndClose();
    void clickingALineActsAsItsKey();
    void codePageChangesTheByteCuts();
    void hudMessageAndChatLineShow();
    void pageAndStatusAreWhatTheGameMakesOfTheTexts();
    void colourListsCarrySwatchesAndKeepTheirTexts_data();
    void colourListsCarrySwatchesAndKeepTheirTexts();

private:
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
};

void TestMenuPreview::init()
{
    SetMessageLanguage(MessageLanguage::Russian); // as the desktop program speaks
    form3_ = std::make_unique<TForm3>();
    form4_ = std::make_unique<TForm4>();
}

void TestMenuPreview::cleanup()
{
    form3_.reset();
    form4_.reset();
}

void TestMenuPreview::onlyWindowsWithAMenuHaveTheButton()
{
    ForEachPluginKind([]<typename Kind>() {
        typename Kind::Window window;
        const bool hasMenu = HasMenu<Kind>;
        QPushButton* button = window.template findChild<QPushButton*>(QStringLiteral("PreviewButton"));
        QCOMPARE(button != nullptr, hasMenu);
        QCOMPARE(window.template findChild<MenuPreview*>() != nullptr, hasMenu);
        if (button) {
            QCOMPARE(button->text(), QStringLiteral("Предпросмотр"));
            QCOMPARE(button->parentWidget()->objectName(), QStringLiteral("FeatureStrip"));
        }
    });
}

void TestMenuPreview::buttonOpensAToolWindowBesideTheWindow_data()
{
    QTest::addColumn<bool>("vip");
    QTest::newRow("menu window") << false;
    QTest::newRow("VIP window") << true;
}

void TestMenuPreview::buttonOpensAToolWindowBesideTheWindow()
{
    QFETCH(bool, vip);
    GeneratorWindow* window = vip ? static_cast<GeneratorWindow*>(form4_.get()) : form3_.get();
    window->move(20, 20);
    MenuPreview* preview = OpenPreview(window);
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QVERIFY(preview->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(preview->parentWidget(), window);
    // Beside the window, not over it.
    QVERIFY(!preview->frameGeometry().intersects(window->frameGeometry()));
    QCOMPARE(preview->y(), window->frameGeometry().top());
    QCOMPARE(preview->Screen()->size(), QSize(640, 480));
    QVERIFY(preview->IsMenuOpen());
    QCOMPARE(preview->Page(), 0);
}

void TestMenuPreview::placementStaysInsideTheScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QPoint>("expected");

    // The menu window's frame is about 790 x 710, the preview's about 650 x 540.
    const QRect laptop(0, 0, 1366, 728); // 1366 x 768 with a task bar at the bottom
    const QRect fullHd(0, 0, 1920, 1040);
    QTest::newRow("room on the right") << fullHd << QRect(0, 0, 790, 710) << QPoint(796, 0);
    QTest::newRow("no room on the right: left") << fullHd << QRect(1000, 100, 790, 710) << QPoint(344, 100);
    QTest::newRow("short on both sides of a full HD screen: over the window, left edge")
        << fullHd << QRect(640, 50, 790, 710) << QPoint(0, 50);
    QTest::newRow("no room on either side: against the freer edge")
        << laptop << QRect(0, 0, 790, 710) << QPoint(1366 - 650, 0);
    QTest::newRow("freer side on the left") << laptop << QRect(570, 0, 790, 710) << QPoint(0, 0);
    QTest::newRow("low window: moved up to fit")
        << laptop << QRect(0, 400, 500, 300) << QPoint(506, 728 - 540);
    QTest::newRow("task bar on the left")
        << QRect(60, 0, 1306, 768) << QRect(60, 0, 790, 710) << QPoint(1366 - 650, 0);
    QTest::newRow("owner partly off the screen on the right")
        << laptop << QRect(1000, 0, 790, 710) << QPoint(344, 0);
    QTest::newRow("screen smaller than the preview")
        << QRect(0, 0, 600, 400) << QRect(0, 0, 300, 200) << QPoint(0, 0);
}

void TestMenuPreview::placementStaysInsideTheScreen()
{
    QFETCH(QRect, available);
    QFETCH(QRect, owner);
    QFETCH(QPoint, expected);

    const QSize size(650, 540);
    const QPoint place = PlaceBeside(owner, size, available, 6);
    QCOMPARE(place, expected);
    if (available.width() >= size.width() && available.height() >= size.height())
        QVERIFY(available.contains(QRect(place, size)));
}

void TestMenuPreview::previewAndWindowSideBySide_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("window"); // the generator window's frame where it stands
    QTest::addColumn<QPoint>("windowAt");
    QTest::addColumn<QPoint>("previewAt");
    QTest::addColumn<qreal>("scale");

    // Frames with a title bar of 30 and borders of 5: the menu window 779 x 702, the VIP window
    // 597 x 625, the preview 650 x 550 at full size, whose game screen is 640 x 480. The task
    // bar takes 30 at the bottom of the screen.
    const QRect laptop(0, 0, 1366, 738);  // 1366 x 768
    const QRect hdPlus(0, 0, 1600, 870);  // 1600 x 900
    const QRect fullHd(0, 0, 1920, 1050); // 1920 x 1080
    const QSize menu(779, 702);
    const QSize vip(597, 625);
    const auto centred = [](const QRect& area, const QSize& size) {
        return QRect(area.topLeft() +
                         QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                     size);
    };

    // The menu window centred: too wide for a full-size preview beside it on a laptop; the
    // window goes to the left edge and the game screen is drawn 571 pixels wide.
    QTest::newRow("1366x768, menu window centred")
        << laptop << centred(laptop, menu) << QPoint(0, 18) << QPoint(785, 18) << 571.0 / 640;
    QTest::newRow("1366x768, menu window at the right edge")
        << laptop << QRect(QPoint(587, 0), menu) << QPoint(587, 0) << QPoint(0, 0) << 571.0 / 640;
    QTest::newRow("1366x768, VIP window at the top left: nothing moves")
        << laptop << QRect(QPoint(0, 0), vip) << QPoint(0, 0) << QPoint(603, 0) << 1.0;
    // Room for the full size once the window moves 245 pixels to the left.
    QTest::newRow("1600x900, menu window centred")
        << hdPlus << centred(hdPlus, menu) << QPoint(165, 84) << QPoint(950, 84) << 1.0;
    QTest::newRow("1600x900, menu window at the left edge: nothing moves")
        << hdPlus << QRect(QPoint(0, 84), menu) << QPoint(0, 84) << QPoint(785, 84) << 1.0;
    // The centred window moves 85 pixels to the left.
    QTest::newRow("1920x1080, menu window centred")
        << fullHd << centred(fullHd, menu) << QPoint(485, 174) << QPoint(1270, 174) << 1.0;
    QTest::newRow("1920x1080, room on the left only: nothing moves")
        << fullHd << QRect(QPoint(1000, 174), menu) << QPoint(1000, 174) << QPoint(344, 174) << 1.0;
    QTest::newRow("1920x1080, nearer the right edge: the window moves right")
        << fullHd << QRect(QPoint(600, 174), menu) << QPoint(656, 174) << QPoint(0, 174) << 1.0;
    QTest::newRow("1920x1080, VIP window at the top left: nothing moves")
        << fullHd << QRect(QPoint(0, 0), vip) << QPoint(0, 0) << QPoint(603, 0) << 1.0;
    QTest::newRow("1920x1080, window partly below the screen: brought up")
        << fullHd << QRect(QPoint(0, 600), vip) << QPoint(0, 425) << QPoint(603, 425) << 1.0;
    // Partly off the screen: brought inside first.
    QTest::newRow("1920x1080, window partly off the left edge")
        << fullHd << QRect(QPoint(-200, -10), menu) << QPoint(0, 0) << QPoint(785, 0) << 1.0;
    // Narrower than a laptop: the preview at its smallest over the window, on its freer side.
    QTest::newRow("1024x768: over the window at the smallest scale")
        << QRect(0, 0, 1024, 738) << centred(QRect(0, 0, 1024, 738), menu) << QPoint(122, 18)
        << QPoint(534, 18) << MinimumPreviewScale;
}

// When the preview opens, the generator window and the preview stand side by side inside the
// available area from 1366 x 768 up; the window moves aside only when it must, and the game
// screen is drawn smaller only when the screen is too narrow for both.
void TestMenuPreview::previewAndWindowSideBySide()
{
    QFETCH(QRect, available);
    QFETCH(QRect, window);
    QFETCH(QPoint, windowAt);
    QFETCH(QPoint, previewAt);
    QFETCH(qreal, scale);

    const QSize screen(640, 480);
    const QSize preview(650, 550);
    const PreviewPlacement place = PlacePreview(available, window, preview, screen, 6);
    QCOMPARE(place.window, windowAt);
    QCOMPARE(place.preview, previewAt);
    QCOMPARE(place.scale, scale);

    const QRect windowFrame(place.window, window.size());
    const QRect previewFrame(place.preview,
                             preview - screen + QSize(qRound(640 * scale), qRound(480 * scale)));
    QVERIFY(available.contains(windowFrame));
    QVERIFY(available.contains(previewFrame));
    if (available.width() >= 1366)
        QVERIFY(!windowFrame.intersects(previewFrame));
}

// Drawn smaller, the game screen shows the same page: each line answers a click where it is
// drawn, and the HUD text is still drawn in white.
void TestMenuPreview::scaledScreenKeepsItsLinesAndText()
{
    Child<QCheckBox>(form3_.get(), "CheckBox12")->click();
    MenuPreview* preview = OpenPreview(form3_.get());
    MenuScreen* screen = preview->Screen();
    QCOMPARE(screen->Scale(), 1.0);
    const QPoint fullSizeLine = LineOfKey(screen, 1);
    QVERIFY(fullSizeLine.y() > 0);

    screen->SetScale(MinimumPreviewScale);
    QCOMPARE(screen->size(), QSize(480, 360));
    preview->adjustSize();
    QCOMPARE(preview->width(), 480);
    const QPoint scaledLine = LineOfKey(screen, 1);
    QVERIFY(std::abs(scaledLine.y() - fullSizeLine.y() * 3 / 4) <= 2);
    QCOMPARE(LineOfKey(screen, 0).y() > scaledLine.y(), true);
    QTest::mouseClick(screen, Qt::LeftButton, {}, LineOfKey(screen, 0));
    QVERIFY(!preview->IsMenuOpen());

    const QImage picture = screen->grab().toImage();
    QCOMPARE(picture.size(), QSize(480, 360));
    QVERIFY(PixelsOf(picture, QRect(48, 0, 150, 18), MenuWhite) > 10); // "Текст Dhud"
    // The scene behind shrinks with it: the near crate, 90 pixels wide at full size.
    QVERIFY(PixelsOf(picture, QRect(356, 172, 60, 60), QColor(74, 58, 36)) > 2000);
}

// Closing the window closes its preview; opening the window again does not bring it back.
void TestMenuPreview::previewClosesWithItsWindow()
{
    MenuPreview* preview = OpenPreview(form4_.get());
    QVERIFY(preview->isVisible());
    form4_->close();
    QVERIFY(!preview->isVisible());
    form4_->show();
    QVERIFY(!preview->isVisible());
}

void TestMenuPreview::typingUpdatesThePage()
{
    MenuPreview* preview = OpenPreview(form3_.get());
    QCOMPARE(PageOf(preview), QStringLiteral("\\y\\w\n\\w\n\\r1.\\w \\w\n\n\n\n\n\n\n\n\\r0. \\wExit\n"));
    Type(form3_.get(), "LabeledEdit2", QStringLiteral("Menu"));
    Type(form3_.get(), "LabeledEdit3", QStringLiteral("Guns"));
    QVERIFY2(PageOf(preview).startsWith(QStringLiteral("\\y\\wMenu\n\\w\n\\r1.\\w \\wGuns\n")),
             qPrintable(PageOf(preview)));

    Child<QComboBox>(form3_.get(), "ComboBox1")->setCurrentIndex(2);
    QVERIFY(PageOf(preview).startsWith(QStringLiteral("\\y\\yMenu\n")));

    // A second page appears as the eighth row is shown.
    for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6"})
        QTest::mouseClick(Child<QCheckBox>(form3_.get(), box), Qt::LeftButton);
    QCOMPARE(preview->PageCount(), 1);
    QTest::mouseClick(Child<QCheckBox>(form3_.get(), "CheckBox7"), Qt::LeftButton);
    QCOMPARE(preview->PageCount(), 2);
    QVERIFY(PageOf(preview).startsWith(QStringLiteral("\\y\\yMenu 1/2\n")));

    // The VIP window: its title in red, its denied message beside it.
    MenuPreview* vip = OpenPreview(form4_.get());
    QCOMPARE(vip->PageCount(), 0);
    QCOMPARE(PageOf(vip), QString());
    QTest::mouseClick(Child<QCheckBox>(form4_.get(), "CheckBox1"), Qt::LeftButton);
    Type(form4_.get(), "LabeledEdit3", QStringLiteral("VIP"));
    QCOMPARE(vip->PageCount(), 1);
    QVERIFY2(PageOf(vip).contains(QStringLiteral("\\rVIP\n")), qPrintable(PageOf(vip)));
}

void TestMenuPreview::keysTurnPagesToggleSwitchesAndClose()
{
    for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6",
                            "CheckBox7", "CheckBox8"})
        Child<QCheckBox>(form3_.get(), box)->click();
    Child<LabeledEdit>(form3_.get(), "LabeledEdit18")->setText(QStringLiteral("Девятый"));
    Child<QCheckBox>(form3_.get(), "ch9")->click();
    Child<QCheckBox>(form3_.get(), "ch1")->click();
    MenuPreview* preview = OpenPreview(form3_.get());
    QCOMPARE(preview->PageCount(), 2);

    QTest::keyClick(preview, Qt::Key_8); // grey on page 1
    QCOMPARE(preview->Page(), 0);
    QTest::keyClick(preview, Qt::Key_9);
    QCOMPARE(preview->Page(), 1);
    QVERIFY(PageOf(preview).contains(QStringLiteral("\\r2.\\w \\wДевятый\\r[Выкл]\n")));

    // The plugin flips the switch and shows its menu again, from page 1.
    QTest::keyClick(preview, Qt::Key_2);
    QVERIFY(preview->State().switchOn[8]);
    QCOMPARE(preview->Page(), 0);
    QTest::keyClick(preview, Qt::Key_9);
    QVERIFY(PageOf(preview).contains(QStringLiteral("\\r2.\\w \\wДевятый\\r[Вкл]\n")));
    QTest::keyClick(preview, Qt::Key_8);
    QCOMPARE(preview->Page(), 0);

    QTest::keyClick(preview, Qt::Key_1);
    QVERIFY(preview->State().switchOn[0]);
    QVERIFY(PageOf(preview).contains(QStringLiteral("\\r1.\\w \\w\\r[Вкл]\n")));
    QTest::keyClick(preview, Qt::Key_1);
    QVERIFY(!preview->State().switchOn[0]);

    QTest::keyClick(preview, Qt::Key_0);
    QVERIFY(!preview->IsMenuOpen());
    QCOMPARE(PageOf(preview), QString());
    // Typing in the window while the menu is closed keeps it closed.
    Type(form3_.get(), "LabeledEdit2", QStringLiteral("x"));
    QVERIFY(!preview->IsMenuOpen());
    QTest::keyClick(preview, Qt::Key_Space);
    QVERIFY(preview->IsMenuOpen());
    QCOMPARE(preview->Page(), 0);

    // A plain item runs its command and the menu is gone.
    QTest::keyClick(preview, Qt::Key_2);
    QVERIFY(!preview->IsMenuOpen());
}

void TestMenuPreview::clickingALineActsAsItsKey()
{
    for (const char* box :
         {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7"})
        Child<QCheckBox>(form3_.get(), box)->click();
    MenuPreview* preview = OpenPreview(form3_.get());
    MenuScreen* screen = preview->Screen();
    const QPoint more = LineOfKey(screen, 9);
    QVERIFY(more.y() > 0);
    QTest::mouseClick(screen, Qt::LeftButton, {}, more);
    QCOMPARE(preview->Page(), 1);
    QTest::mouseClick(screen, Qt::LeftButton, {}, LineOfKey(screen, 0));
    QVERIFY(!preview->IsMenuOpen());
    QCOMPARE(LineOfKey(screen, 0), QPoint(-1, -1));
    QTest::mouseClick(screen, Qt::LeftButton, {}, QPoint(320, 240));
    QVERIFY(preview->IsMenuOpen());
}

void TestMenuPreview::codePageChangesTheByteCuts()
{
    MenuPreview* preview = OpenPreview(form3_.get());
    Child<LabeledEdit>(form3_.get(), "LabeledEdit2")->setText(QString(200, QChar(0x0416)));
    form3_->SetCodePage(QStringLiteral("windows-1251"));
    QVERIFY(PageOf(preview).startsWith(QStringLiteral("\\y\\w") + QString(200, QChar(0x0416)) +
                                       QStringLiteral("\n")));
    form3_->SetCodePage(QStringLiteral("UTF-8"));
    QVERIFY(PageOf(preview).startsWith(QStringLiteral("\\y\\w") + QString(125, QChar(0x0416)) +
                                       QStringLiteral("\\r1.")));
}

void TestMenuPreview::hudMessageAndChatLineShow()
{
    MenuPreview* preview = OpenPreview(form3_.get());
    const QRect hudArea(MenuScreen::ScreenWidth / 10, 0, 200, 24);
    const auto whiteInHudArea = [&] {
        return PixelsOf(preview->Screen()->grab().toImage(), hudArea, MenuWhite);
    };
    QCOMPARE(whiteInHudArea(), 0);
    QTest::mouseClick(Child<QCheckBox>(form3_.get(), "CheckBox12"), Qt::LeftButton);
    QVERIFY(whiteInHudArea() > 20); // "Текст Dhud"
    QTest::mouseClick(Child<QCheckBox>(form3_.get(), "CheckBox12"), Qt::LeftButton);
    QCOMPARE(whiteInHudArea(), 0);

    MenuPreview* vip = OpenPreview(form4_.get());
    const QRect chatArea(0, MenuScreen::ScreenHeight - 120, 300, 40);
    const QColor chat(255, 180, 30);
    QCOMPARE(PixelsOf(vip->Screen()->grab().toImage(), chatArea, chat), 0);
    Type(form4_.get(), "LabeledEdit4", QStringLiteral("VIP only"));
    QVERIFY(PixelsOf(vip->Screen()->grab().toImage(), chatArea, chat) > 20);
}

// The page holds what the compiler stores (escapes read); the status line is the core's, and
// names the keys whose items the page cut hides.
void TestMenuPreview::pageAndStatusAreWhatTheGameMakesOfTheTexts()
{
    MenuPreview* preview = OpenPreview(form3_.get());
    auto* status = Child<QLabel>(preview, "PreviewStatus");
    Child<LabeledEdit>(form3_.get(), "LabeledEdit2")->setText(QStringLiteral("^\"Меню^\"^n100^%"));
    QVERIFY2(PageOf(preview).startsWith(QStringLiteral("\\y\\w\"Меню\"\n100%\n\\w\n")),
             qPrintable(PageOf(preview)));
    QVERIFY(status->text().startsWith(QStringLiteral("Страница 1 из 1 · ")));
    QVERIFY(!status->text().contains(QStringLiteral("обрезан")));

    Child<LabeledEdit>(form3_.get(), "LabeledEdit2")->setText(QString(200, QLatin1Char('T')));
    const char* items[] = {"LabeledEdit3",  "LabeledEdit5",  "LabeledEdit7", "LabeledEdit9",
                           "LabeledEdit11", "LabeledEdit13", "LabeledEdit15"};
    for (int row = 0; row < 7; ++row) {
        if (row > 0)
            Child<QCheckBox>(form3_.get(), qPrintable(QStringLiteral("CheckBox%1").arg(row)))->click();
        Child<LabeledEdit>(form3_.get(), items[row])->setText(QString(80, QChar('a' + row)));
    }
    QCOMPARE(status->text(),
             QStringLiteral("Страница 1 из 1 · 511 из 511 байт (%1) · клавиши 1–9 и 0 или щелчок по "
                            "строке\nКонец страницы обрезан: клавиши 5–7 работают, но их пунктов "
                            "не видно.")
                 .arg(form3_->CodePage()));
    QTest::keyClick(preview, Qt::Key_6); // the game answers the hidden key
    QVERIFY(!preview->IsMenuOpen());
    QCOMPARE(status->text(),
             QStringLiteral("Выбран пункт «%1», меню закрыто. Любая клавиша или щелчок откроет его "
                            "снова.")
                 .arg(QString(80, QLatin1Char('f'))));
}

void TestMenuPreview::colourListsCarrySwatchesAndKeepTheirTexts_data()
{
    QTest::addColumn<QString>("listName");
    for (int number = 1; number <= 10; ++number)
        QTest::newRow(qPrintable(QStringLiteral("ComboBox%1").arg(number)))
            << QStringLiteral("ComboBox%1").arg(number);
}

void TestMenuPreview::colourListsCarrySwatchesAndKeepTheirTexts()
{
    QFETCH(QString, listName);
    QComboBox* list = Child<QComboBox>(form3_.get(), qPrintable(listName));
    const QStringList codes{QStringLiteral("\\w"), QStringLiteral("\\r"), QStringLiteral("\\y"),
                            QStringLiteral("\\d")};
    const QList<QColor> colours{MenuWhite, MenuRed, MenuYellow, MenuGrey};
    QCOMPARE(list->count(), codes.size());
    for (int index = 0; index < list->count(); ++index) {
        QCOMPARE(list->itemText(index), codes.at(index));
        QCOMPARE(list->itemData(index, Qt::DecorationRole), QVariant(colours.at(index)));
        // The edit field shows no icon of the chosen entry: the code keeps the field's room.
        QVERIFY(list->itemIcon(index).isNull());
    }
    // The drop-down draws each swatch in its colour.
    list->showPopup();
    const QImage popup = list->view()->grab().toImage();
    for (int index = 0; index < list->count(); ++index) {
        const QRect entry = list->view()->visualRect(list->model()->index(index, 0));
        QVERIFY2(PixelsOf(popup, entry, colours.at(index)) >= (ColourSwatchSize - 2) * (ColourSwatchSize - 2),
                 qPrintable(codes.at(index)));
    }
    list->hidePopup();

    list->setCurrentIndex(2);
    const MenuSettings settings = ReadMenuSettings(*form3_);
    const std::string read = listName == QStringLiteral("ComboBox1")
                                 ? settings.titleColor
                                 : settings.rows[listName.mid(8).toUInt() - 2].color;
    QCOMPARE(QString::fromStdString(read), QStringLiteral("\\y"));
}

QTEST_MAIN(TestMenuPreview)
#include "tst_menu_preview.moc"
