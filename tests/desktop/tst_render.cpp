// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"
#include "app/Unit2.h"
#include "core/Messages.h"
#include "core/SettingsJson.h"
#include "menu/Unit3.h"
#include "modes/Unit5.h"
#include "modes/Unit6.h"
#include "qt/compile/AmxxCompiler.h"
#include "qt/compile/CompilerWatch.h"
#include "qt/files/ProgramSettings.h"
#include "qt/remote/RemoteSession.h"
#include "qt/widgets/CompilePanel.h"
#include "qt/widgets/HelpWindow.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/MenuPreview.h"
#include "qt/widgets/PreviewPlacement.h"
#include "qt/widgets/ServerInstallDialog.h"
#include "qt/widgets/ServerUploadDialog.h"
#include "vip/Unit4.h"

#include "CompilerTestSupport.h"
#include "ServerFolder.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>

using namespace brastel;

// Looks at every window as the user sees it: no caption may be cut off in the font that
// stands in for Segoe UI. With BRASTEL_RENDER_DIR set, each window is also written there
// as a PNG.
class TestRender : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this first and then the tests in the order of declaration. They share one set
    // of windows, so what a test types into a field is still there for the later ones, and a test
    // that depends on a field has to set it itself.
    void initTestCase();
    void captionsFit_data();
    void captionsFit();
    void renderWindows();
    void renderMenuPreview();
    void previewsFitTheScreen_data();
    void previewsFitTheScreen();
    void renderHelp();
    void renderCompileMessages();
    void previewWithTheLongestStatusFits_data();
    void previewWithTheLongestStatusFits();
    void renderServerActions_data();
    void renderServerActions();
    void renderServerUpload();

private:
    // The pointers are borrowed: program_ keeps owning the windows.
    QList<QWidget*> windows() const;
    QWidget* windowNamed(const QString& name) const;
    // Lives as long as the test object, so the windows are created once and not anew for each
    // test.
    ProgramWindows program_;
};

void TestRender::initTestCase()
{
    // The environment and the language are set before the windows are created, so that whatever
    // they take from them while being built is already in place.
    qputenv("BRASTEL_UPDATE_SERVER", "");
    SetMessageLanguage(MessageLanguage::Russian); // the longest status lines are the Russian ones
    program_ = CreateProgramWindows();
}

QList<QWidget*> TestRender::windows() const
{
    QList<QWidget*> all{program_.form2.get()};
    for (const std::unique_ptr<GeneratorWindow>& window : program_.generatorWindows)
        all.append(window.get());
    return all;
}

QWidget* TestRender::windowNamed(const QString& name) const
{
    // The list is kept in a variable because both iterators must come from the same list; two
    // calls of windows() would give two.
    const QList<QWidget*> all = windows();
    // Precondition: a window with this object name exists, since the iterator found is
    // dereferenced directly.
    return *std::find_if(all.cbegin(), all.cend(), [&](const QWidget* w) { return w->objectName() == name; });
}

namespace {

// Where pictures go: BRASTEL_RENDER_DIR, else the working folder.
QDir RenderFolder()
{
    const QString folderName = qEnvironmentVariable("BRASTEL_RENDER_DIR");
    // The path "." doubles as the sign that no pictures are wanted: the tests compare against it
    // and then skip the writing.
    return QDir(folderName.isEmpty() ? QStringLiteral(".") : folderName);
}

} // namespace

void TestRender::captionsFit_data()
{
    QTest::addColumn<QString>("windowName");
    // The rows are made from the windows that exist at run time, so a new generator window gets
    // its row without a change here. Object names must differ, as windowNamed returns the first
    // match.
    for (const QWidget* window : windows())
        QTest::newRow(qPrintable(window->objectName())) << window->objectName();
}

namespace {

// The text is drawn inside the button's frame.
int ButtonTextRoom(const QAbstractButton* button)
{
    // The option carries the button's state and font to the style, which may let the frame width
    // depend on them.
    QStyleOptionButton option;
    option.initFrom(button);
    const int margin = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    // The frame takes its width on both sides: a button 75 pixels wide with a frame of 2 leaves 71
    // for the text.
    return button->width() - 2 * margin;
}

template <typename T>
QList<T*> ControlsOf(const QWidget* window)
{
    QList<T*> controls = window->findChildren<T*>();
    // The search goes down through all descendants, including those of dialogs and previews that
    // are children of the window. Controls that belong to such another top-level window are
    // dropped. The argument must therefore be a top-level window itself, or the list comes out
    // empty.
    controls.removeIf([window](const T* control) { return control->window() != window; });
    return controls;
}

// A labelled edit lays out its caption only once it is shown, so its caption is measured
// against the edit's width.
QStringList CutOffCaptions(const QWidget* window)
{
    QStringList cutOff;
    for (const LabeledEdit* edit : ControlsOf<LabeledEdit>(window)) {
        if (edit->label()->fontMetrics().horizontalAdvance(edit->caption()) > edit->width())
            cutOff << edit->objectName() + ": " + edit->caption();
    }
    for (const QLabel* label : ControlsOf<QLabel>(window)) {
        // Wrapped labels grow in height, so their width says nothing. The label inside a labelled
        // edit was measured in the loop above against the edit's width.
        if (label->text().isEmpty() || label->wordWrap() || qobject_cast<LabeledEdit*>(label->parent()))
            continue;
        // Each line is measured alone, because a caption of two lines needs just the width of the
        // longer one.
        for (const QString& line : label->text().split(u'\n')) {
            // The contents rectangle leaves out the label's frame and margins, where no text is
            // drawn.
            if (label->fontMetrics().horizontalAdvance(line) > label->contentsRect().width())
                cutOff << label->objectName() + ": " + line;
        }
    }
    for (const QPushButton* button : ControlsOf<QPushButton>(window)) {
        if (button->fontMetrics().horizontalAdvance(button->text()) > ButtonTextRoom(button))
            cutOff << button->objectName() + ": " + button->text();
    }
    for (const QCheckBox* box : ControlsOf<QCheckBox>(window)) {
        // The size hint counts the check mark and the gap after it as well as the text, so the
        // whole control is compared.
        if (box->sizeHint().width() > box->width())
            cutOff << box->objectName() + ": " + box->text();
    }
    for (const QGroupBox* box : ControlsOf<QGroupBox>(window)) {
        // The title needs room beside it for the frame: a title of 90 pixels is accepted from a
        // box width of 106.
        if (box->fontMetrics().horizontalAdvance(box->title()) + 16 > box->width())
            cutOff << box->objectName() + ": " + box->title();
    }
    return cutOff;
}

} // namespace

void TestRender::captionsFit()
{
    QFETCH(QString, windowName);
    const QWidget* window = windowNamed(windowName);
    const QStringList cutOff = CutOffCaptions(window);
    // All captions that are cut off are joined into one message, so a single run names them all.
    QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join(u"; ")));
}

namespace {

void Save(const QDir& folder, const QString& name, QWidget* window)
{
    QCoreApplication::processEvents(); // checks that typing asked for run first
    const QPixmap picture = window->grab();
    QVERIFY(!picture.isNull());
    // On a scaled display the picture has more pixels than the widget: at a ratio of 2, a window
    // of 400 x 300 gives 800 x 600. The device-independent size takes the ratio out again.
    QCOMPARE(picture.deviceIndependentSize().toSize(), window->size());
    // Without a picture folder the file is skipped, but the window has still been drawn and
    // checked.
    if (folder.path() != QStringLiteral("."))
        QVERIFY(picture.save(folder.filePath(name + QStringLiteral(".png"))));
}

void FillMenuExample(TForm3* form3)
{
    Child<LabeledEdit>(form3, "LabeledEdit1")->setText("say /menu");
    Child<LabeledEdit>(form3, "LabeledEdit2")->setText("Меню сервера");
    Child<LabeledEdit>(form3, "LabeledEdit3")->setText("Оружие");
    Child<LabeledEdit>(form3, "LabeledEdit4")->setText("say /guns");
    Child<QCheckBox>(form3, "CheckBox1")->setChecked(true);
    Child<LabeledEdit>(form3, "LabeledEdit5")->setText("Свет");
    Child<LabeledEdit>(form3, "LabeledEdit6")->setText("lights_on");
    Child<QCheckBox>(form3, "ch2")->setChecked(true);
    Child<LabeledEdit>(form3, "vl2")->setText("lights_off");
    Child<QCheckBox>(form3, "CheckBox2")->setChecked(true);
    // The click comes last because the code is made from the fields as they are at that moment.
    Child<QPushButton>(form3, "Button1")->click();
}

} // namespace

void TestRender::renderWindows()
{
    const QString folderName = qEnvironmentVariable("BRASTEL_RENDER_DIR");
    QDir folder(QStringLiteral("."));
    if (!folderName.isEmpty()) {
        // The folder is created here; RenderFolder merely names it. A later test that is run alone
        // with pictures on needs the folder to exist already.
        QVERIFY(QDir().mkpath(folderName));
        folder = QDir(folderName);
    }
    // Pictures of the windows are taken before the example below fills the menu window.
    for (QWidget* window : windows()) {
        OpenWindow(window);
        Save(folder, window->objectName(), window);
    }
    TForm3* form3 = program_.Window<MenuPluginKind>();
    FillMenuExample(form3);
    // Saved, so that the strip says what was written.
    QTemporaryDir saveFolder;
    QVERIFY(saveFolder.isValid());
    // The answer has to be in place before SavePlugin, which asks for a file name. It has no
    // extension, while the note checked below names "menu.sma".
    SaveDialogAnswer answer(saveFolder.filePath(QStringLiteral("menu")));
    QVERIFY(form3->SavePlugin());
    QVERIFY(form3->SavedNote().startsWith(QStringLiteral("Сохранено: menu.sma")));
    Save(folder, QStringLiteral("Form3-example"), form3);

    // A VIP weapon list opened: every entry whole, the longest too.
    auto* weapons = Child<QComboBox>(windowNamed(QStringLiteral("Form4")), "or1");
    // The opened list is a window of its own, so the picture is taken of the view's window and not
    // of the form.
    weapons->showPopup();
    Save(folder, QStringLiteral("Form4-weapon-list"), weapons->view()->window());
    weapons->hidePopup();
}

// The preview of the filled-in menu window on its own, and beside the window as the user sees
// them (both with the HUD message on and the switch of row 2 turned on).
void TestRender::renderMenuPreview()
{
    const QDir folder = RenderFolder();
    TForm3* form3 = program_.Window<MenuPluginKind>();
    // The example is filled in again, so this test does not depend on renderWindows having run
    // before it.
    FillMenuExample(form3);
    Child<QCheckBox>(form3, "CheckBox12")->setChecked(true);
    Child<QLineEdit>(form3, "Edit2")->setText(QStringLiteral("Добро пожаловать на сервер!"));
    // In menus of AMX Mod X, \R moves what follows to the right edge and \y makes it yellow, so
    // this text exercises both in the preview.
    Child<LabeledEdit>(form3, "LabeledEdit7")->setText(QStringLiteral("Админ\\R\\yVIP"));
    Child<QComboBox>(form3, "ComboBox4")->setCurrentIndex(1);
    Child<QPushButton>(form3, "Button1")->click(); // the code as the fields now are
    OpenWindow(form3);
    Child<QPushButton>(form3, "PreviewButton")->click();
    // The preview is a child of the form, so it is looked up there after the click that opens it.
    auto* preview = form3->findChild<MenuPreview*>();
    QVERIFY(preview && preview->isVisible());
    QTest::keyClick(preview, Qt::Key_2);
    Save(folder, QStringLiteral("Form3-preview"), preview);

    const QPixmap window = form3->grab();
    const QPixmap beside = preview->grab();
    // An 8-pixel gap separates the two: widths of 600 and 400 give a picture 1008 wide, as high as
    // the taller one.
    QPixmap both(window.width() + 8 + beside.width(), std::max(window.height(), beside.height()));
    // A new pixmap has undefined content, and the gap and the space under the shorter window are
    // not painted by anything else.
    both.fill(QColor(48, 48, 48));
    QPainter painter(&both);
    painter.drawPixmap(0, 0, window);
    painter.drawPixmap(window.width() + 8, 0, beside);
    // Drawing has to be finished before the pixmap is saved.
    painter.end();
    if (folder.path() != QStringLiteral("."))
        QVERIFY(both.save(folder.filePath(QStringLiteral("Form3-with-preview.png"))));

    // A colour list opened: every code with its swatch.
    auto* colours = Child<QComboBox>(form3, "ComboBox2");
    colours->showPopup();
    Save(folder, QStringLiteral("Form3-colour-list"), colours->view()->window());
    colours->hidePopup();
}

void TestRender::previewsFitTheScreen_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::newRow("menu window") << QStringLiteral("Form3");
    QTest::newRow("VIP window") << QStringLiteral("Form4");
}

// Each window with a preview, opened where it opens and its preview beside it, drawn on the
// screen as the user sees them (the screen's size comes from the offscreen platform's
// configuration: 1366 x 768 under ctest). Both are wholly inside the screen's available area,
// side by side: the preview covers nothing of the window.
void TestRender::previewsFitTheScreen()
{
    QFETCH(QString, windowName);
    const QDir folder = RenderFolder();
    // The cast is unchecked, so the names in the table must be those of generator windows.
    auto* window = static_cast<GeneratorWindow*>(windowNamed(windowName));
    OpenWindow(window);
    Child<QPushButton>(window, "PreviewButton")->click();
    auto* preview = window->findChild<MenuPreview*>();
    QVERIFY(preview && preview->isVisible());
    // Pending moves and layout changes are handled before positions and sizes are read.
    QCoreApplication::processEvents();

    const QScreen* screen = window->screen();
    const QRect available = screen->availableGeometry();
    // The frame geometry includes the window's title bar and borders, which must be on the screen
    // too. The message gives position and size for the case that it is not.
    QVERIFY2(available.contains(preview->frameGeometry()),
             qPrintable(QStringLiteral("preview at %1,%2 %3x%4 on %5x%6")
                            .arg(preview->x())
                            .arg(preview->y())
                            .arg(preview->frameGeometry().width())
                            .arg(preview->frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    QVERIFY(available.contains(window->frameGeometry()));
    QVERIFY(!window->frameGeometry().intersects(preview->frameGeometry()));
    // The preview may not win its place by shrinking below the smallest permitted scale.
    QVERIFY(preview->Screen()->Scale() >= MinimumPreviewScale);

    QPixmap desktop(screen->geometry().size());
    desktop.fill(QColor(40, 70, 100));
    QPainter painter(&desktop);
    // A grabbed picture holds no title bar or borders, so it is placed by geometry() and not by
    // frameGeometry().
    painter.drawPixmap(window->geometry().topLeft(), window->grab());
    painter.drawPixmap(preview->geometry().topLeft(), preview->grab());
    painter.end();
    // All three values go into one call, so a "%" in one of them could not be taken for a later
    // place marker. On the screen of 1366 x 768 the menu window gives
    // "Form3-preview-on-1366x768.png".
    const QString name = QStringLiteral("%1-preview-on-%2x%3.png")
                             .arg(windowName, QString::number(desktop.width()),
                                  QString::number(desktop.height()));
    if (folder.path() != QStringLiteral("."))
        QVERIFY(desktop.save(folder.filePath(name)));
    // Hidden again so that it does not stay open over the windows of the next row.
    preview->hide();
}

// The help of each window that has one, as the user reads it.
void TestRender::renderHelp()
{
    const QDir folder = RenderFolder();
    // The help button has a different name in each window, hence the pairs.
    const std::pair<QWidget*, const char*> helps[] = {{windowNamed(QStringLiteral("Form3")), "Button5"},
                                                      {windowNamed(QStringLiteral("Form4")), "Button4"},
                                                      {windowNamed(QStringLiteral("Form6")), "Button1"}};
    for (const auto& [window, button] : helps) {
        OpenWindow(window);
        Child<QPushButton>(window, button)->click();
        auto* help = window->findChild<HelpWindow*>();
        QVERIFY(help && help->isVisible());
        Save(folder, window->objectName() + QStringLiteral("-help"), help);
        help->hide();
    }
}

// The DeathRun window after a compile that failed, its list of the compiler's messages open over
// it as the admin sees them on the screen: the window and the list whole, nothing cut off.
void TestRender::renderCompileMessages()
{
    // The test needs a real compiler and is skipped when none is set up.
    const std::optional<QString> compiler = brastel_test::RealCompiler("BRASTEL_AMXXPC_1_10");
    if (!compiler)
        QSKIP(brastel_test::RealCompilersSkipped);
    // The variable is set first and the watch is then told to look again, so that it sees the new
    // path.
    qputenv("BRASTEL_AMXXPC", compiler->toLocal8Bit());
    CompilerWatch::Instance().LookAgain();
    QFile json(QStringLiteral(BRASTEL_FIXTURES_DIR "/compiler/deathrun-undefined.json"));
    QVERIFY(json.open(QIODevice::ReadOnly));
    TForm5* form5 = program_.Window<DeathRunPluginKind>();
    // The kind given as template argument decides how the settings are read, and must be the kind
    // of the window whose controls receive them.
    WriteControls(ReadKindSettingsJson<DeathRunPluginKind>(json.readAll().toStdString()), form5->Controls());
    // The code is created from the loaded controls before it is saved; the compile below works on
    // the saved plugin.
    form5->CreateButton()->click();
    QTemporaryDir saveFolder;
    QVERIFY(saveFolder.isValid());
    SaveDialogAnswer answer(saveFolder.filePath(QStringLiteral("dr")));
    QVERIFY(form5->SavePlugin());
    OpenWindow(form5);

    auto* panel = form5->findChild<CompilePanel*>();
    // The spy is connected before the compile starts, so that the signal cannot be missed.
    QSignalSpy compiled(panel, &CompilePanel::Compiled);
    panel->Compile();
    // wait() runs the event loop until the signal arrives, for at most 60 seconds; it needs the
    // signal to come after this call.
    QVERIFY(compiled.wait(60000));
    QTest::mouseClick(panel->ResultButton(), Qt::LeftButton);
    CompileMessageList* messages = panel->MessageList();
    QVERIFY(messages->isVisible());
    const QRect screen = form5->screen()->availableGeometry();
    QVERIFY(screen.contains(form5->frameGeometry()));
    QVERIFY(screen.contains(messages->geometry()));
    // With no horizontal scroll bar, the messages fit the width of the list.
    QCOMPARE(messages->List()->horizontalScrollBar()->isVisible(), false);
    const QStringList cutOff = CutOffCaptions(form5);
    QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join(u"; ")));

    QPixmap both(screen.size());
    both.fill(QColor(48, 48, 48));
    QPainter painter(&both);
    // The pixmap covers just the available area, so positions on the screen are shifted by its
    // corner: with the area starting at (0, 30), a window at (100, 130) is drawn at (100, 100).
    painter.drawPixmap(form5->geometry().topLeft() - screen.topLeft(), form5->grab());
    painter.drawPixmap(messages->geometry().topLeft() - screen.topLeft(), messages->grab());
    painter.end();
    const QDir folder = RenderFolder();
    if (folder.path() != QStringLiteral("."))
        QVERIFY(both.save(folder.filePath(QStringLiteral("Form5-compile-messages.png"))));
    messages->hide();
    // The variable is emptied and the watch looks again, so that the compiler chosen here does not
    // stay in use for the tests that follow.
    qputenv("BRASTEL_AMXXPC", QByteArray());
    CompilerWatch::Instance().LookAgain();
}

void TestRender::previewWithTheLongestStatusFits_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::newRow("menu window") << QStringLiteral("Form3");
    QTest::newRow("VIP window") << QStringLiteral("Form4");
}

// Texts with escapes, a HUD message or chat line of two lines, and a page that the 511-byte cut
// shortens: the status line grows to three lines, and the preview still fits the screen.
void TestRender::previewWithTheLongestStatusFits()
{
    QFETCH(QString, windowName);
    const QDir folder = RenderFolder();
    auto* window = static_cast<GeneratorWindow*>(windowNamed(windowName));
    // Sets a control by its settings path. A path that the window does not have gives no control,
    // all casts fail and nothing happens, so one list of texts serves both windows. A check box is
    // just turned on, whatever the text is.
    const auto set = [&](const QString& path, const QString& text) {
        QWidget* control = window->Controls().value(path);
        if (auto* edit = qobject_cast<LabeledEdit*>(control))
            edit->setText(text);
        else if (auto* line = qobject_cast<QLineEdit*>(control))
            line->setText(text);
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            box->setChecked(true);
    };
    set(QStringLiteral("menuTitle"), QStringLiteral("^\"Меню^\" ") + QString(190, QLatin1Char('T')));
    // Seven rows of 80 letters are 560 bytes, which is over 511 even before the title is added, so
    // the cut is certain to fall within the menu.
    for (int row = 0; row < 7; ++row) {
        set(QStringLiteral("rows[%1].enabled").arg(row), {});
        set(QStringLiteral("rows[%1].itemText").arg(row), QString(80, QChar('a' + row)));
    }
    set(QStringLiteral("hudMessage"), {});
    set(QStringLiteral("hudText"), QStringLiteral("Скидка 50% на всё^nкаждый вечер"));
    set(QStringLiteral("deniedMessage"), QStringLiteral("Только для ^\"VIP^\"^nи их друзей, 100%"));
    OpenWindow(window);
    Child<QPushButton>(window, "PreviewButton")->click();
    auto* preview = window->findChild<MenuPreview*>();
    QVERIFY(preview && preview->isVisible());
    QCoreApplication::processEvents();
    // This part of the status is about items that cannot be seen. Without the check the test could
    // pass with a short status line that proves nothing about the fit.
    QVERIFY(Child<QLabel>(preview, "PreviewStatus")->text().contains(QStringLiteral("их пунктов не видно")));
    QVERIFY(window->screen()->availableGeometry().contains(preview->frameGeometry()));
    Save(folder, windowName + QStringLiteral("-preview-long-status"), preview);
    preview->hide();
}

void TestRender::renderServerActions_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::newRow("menu window") << QStringLiteral("Form3");
    QTest::newRow("JailBreak window, the narrowest") << QStringLiteral("Form6");
}

// The «На сервер» menu opened, and the install dialog over its window on the screen: every
// caption whole, the dialog inside the screen; once with a folder that is no server's and once
// with a server's game folder.
void TestRender::renderServerActions()
{
    QFETCH(QString, windowName);
    const QDir folder = RenderFolder();
    auto* window = static_cast<GeneratorWindow*>(windowNamed(windowName));
    OpenWindow(window);
    auto* button = Child<QPushButton>(window, "ServerButton");
    auto* menu = Child<QMenu>(window, "ServerMenu");
    // Opened under the lower left corner of the button. popup() returns at once, where exec()
    // would hold the test until the menu is closed.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    QVERIFY(window->screen()->availableGeometry().contains(menu->geometry()));
    Save(folder, windowName + QStringLiteral("-server-menu"), menu);
    menu->hide();

    QTemporaryDir server;
    const QString game = server.filePath(QStringLiteral("hlds/cstrike"));
    // The folder is made to look like a server's game folder before the dialog is given its path.
    brastel::testing::MakeGameFolder(game);
    Child<QAction>(menu, "InstallAction")->trigger();
    auto* dialog = window->findChild<ServerInstallDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    // The first path lies inside the game folder but is not one itself, so the dialog shows its
    // note for a wrong folder; the second is accepted.
    for (const QString& chosen : {server.filePath(QStringLiteral("hlds/cstrike/addons")), game}) {
        Child<QLineEdit>(dialog, "FolderEdit")->setText(chosen);
        // Lets the note and the layout follow the new text before anything is measured.
        QCoreApplication::processEvents();
        const QStringList cutOff = CutOffCaptions(dialog);
        QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join(u"; ")));
        const QRect available = window->screen()->availableGeometry();
        QVERIFY(available.contains(dialog->frameGeometry()));
        // CutOffCaptions leaves wrapped labels out, so the note is checked here by its height.
        const auto* note = Child<QLabel>(dialog, "FolderNote");
        QVERIFY(note->heightForWidth(note->width()) <= note->height()); // its wrapped lines all shown

        QPixmap desktop(window->screen()->geometry().size());
        desktop.fill(QColor(40, 70, 100));
        QPainter painter(&desktop);
        painter.drawPixmap(window->geometry().topLeft(), window->grab());
        painter.drawPixmap(dialog->geometry().topLeft(), dialog->grab());
        painter.end();
        const QString name = windowName + (chosen == game ? QStringLiteral("-install")
                                                          : QStringLiteral("-install-no-server"));
        if (folder.path() != QStringLiteral("."))
            QVERIFY(desktop.save(folder.filePath(name + QStringLiteral("-on-1366x768.png"))));
    }
    // Closes the dialog without installing anything.
    dialog->reject();
}

// The server dialog over the menu window, filled in as for a rented server, with what an
// upload says afterwards: every caption whole, the dialog inside the screen.
void TestRender::renderServerUpload()
{
    const QDir folder = RenderFolder();
    {
        // The settings object lives in a block of its own: its destructor writes the changes out
        // before the dialog is created.
        QSettings settings = ProgramSettings();
        SaveServerProfiles(settings, {}); // none from an earlier run
        // Stored for the same host name that is typed into the dialog below.
        SetTrustedIdentity(settings, ServerProtocol::Ftps, QStringLiteral("cs.example.ru"), 21,
                           CertificateFingerprint("a certificate"));
    }
    TForm3* form3 = program_.Window<MenuPluginKind>();
    OpenWindow(form3);
    ServerUploadDialog dialog(form3, [] { return std::nullopt; });
    // show() and not exec(), so that the test goes on while the dialog is open.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Child<QComboBox>(&dialog, "ProtocolList")->setCurrentIndex(1);
    // The name already in the field is selected, so that the typing replaces it instead of adding
    // to it.
    Child<QLineEdit>(&dialog, "NameEdit")->selectAll();
    QTest::keyClicks(Child<QLineEdit>(&dialog, "NameEdit"), QStringLiteral("Public CS 1.6"));
    // Typed key by key, which makes the field report an edit by the user; setText() does not send
    // that signal.
    QTest::keyClicks(Child<QLineEdit>(&dialog, "HostEdit"), QStringLiteral("cs.example.ru"));
    QTest::keyClicks(Child<QLineEdit>(&dialog, "UserEdit"), QStringLiteral("gameadmin"));
    QTest::keyClicks(Child<QLineEdit>(&dialog, "PasswordEdit"), QStringLiteral("secret"));
    Child<QComboBox>(&dialog, "GameFolderList")->setEditText(QStringLiteral("server/cstrike"));
    // The report is put in directly and no upload takes place. Its long lines are there to test
    // the layout.
    Child<QPlainTextEdit>(&dialog, "StatusText")
        ->setPlainText(
            QStringLiteral("Загружено на FTPS cs.example.ru:21.\n"
                           "Заменены (прежние сохранены как .bak): addons/amxmodx/plugins/menu.amxx, "
                           "addons/amxmodx/scripting/menu.sma.\n"
                           "Строка плагина уже была в addons/amxmodx/configs/plugins-brastel.ini.\n"
                           "Плагин заработает после смены карты."));
    QCoreApplication::processEvents();
    const QStringList cutOff = CutOffCaptions(&dialog);
    QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join(u"; ")));
    QVERIFY(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
    Save(folder, QStringLiteral("ServerUploadDialog"), &dialog);

    // Plain FTP says what it does not protect.
    Child<QComboBox>(&dialog, "ProtocolList")->setCurrentIndex(2);
    // isVisible() is true just while the dialog itself is shown, so this check has to come before
    // it closes.
    QVERIFY(Child<QLabel>(&dialog, "PlainFtpNote")->isVisible());
    Save(folder, QStringLiteral("ServerUploadDialog-ftp"), &dialog);
}

// Widgets need the full application object with a display platform, which may be the offscreen
// one.
QTEST_MAIN(TestRender)
#include "tst_render.moc"
