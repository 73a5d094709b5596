// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher takes its buttons and windows from the table of kinds alone. Built with the
// tests' table, the main window opens the tests' kind too, which its form has no button for:
// the kind gets a button of its own below the form's, and the window grows to hold it.

#include "app/Startup.h"
#include "app/Unit2.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/LabeledEdit.h"
#include "tests/testkind/GreetingWindow.h"

#include "WindowTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

using namespace brastel;

namespace {

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

const char* const FormButtons[] = {"Button1", "Button2", "Button4", "Button5"};

} // namespace

class TestLauncher : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("BRASTEL_UPDATE_SERVER", ""); }
    void init() { program_ = CreateProgramWindows(); }
    void cleanup() { program_ = {}; }

    void aKindWithoutAFormButtonGetsOneBelowTheOthers();
    void itsButtonOpensItsWindow();
    void quittingAsksAboutItsPlugin();

private:
    QPushButton* greetingButton() const
    {
        return Child<QPushButton>(program_.form2.get(), "Button_greeting");
    }

    ProgramWindows program_;
};

void TestLauncher::aKindWithoutAFormButtonGetsOneBelowTheOthers()
{
    const TForm2 drawn; // the form as drawn, without generator windows
    TForm2* form2 = program_.form2.get();
    QPushButton* added = greetingButton();
    QCOMPARE(added->text(), FromView(GreetingPluginKind::Captions.button));
    QVERIFY(added->isVisible());

    // The form's buttons stay as drawn; the new one is below the lowest, as wide, and covers
    // nothing else of the window.
    for (const char* name : FormButtons)
        QCOMPARE(Child<QPushButton>(form2, name)->geometry(), Child<QPushButton>(&drawn, name)->geometry());
    const QRect lowest = Child<QPushButton>(form2, "Button5")->geometry();
    QCOMPARE(added->x(), lowest.x());
    QCOMPARE(added->width(), lowest.width());
    QVERIFY(added->y() > lowest.bottom());
    for (const QWidget* other : form2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != added && other->isVisible())
            QVERIFY2(!other->geometry().intersects(added->geometry()), qPrintable(other->objectName()));
    }

    // The window grows by the button, with the margin below it that the form has below its
    // buttons, and its frame grows with it; it stays as wide, fixed and centred.
    QCOMPARE(form2->height() - added->geometry().bottom(), drawn.height() - lowest.bottom());
    QCOMPARE(form2->width(), drawn.width());
    QCOMPARE(form2->minimumSize(), form2->maximumSize());
    const QRect bottomBar = Child<QLabel>(form2, "Image2")->geometry();
    QCOMPARE(bottomBar.bottom(), form2->height() - 1);
    for (const char* sideBar : {"Image3", "Image4"})
        QCOMPARE(Child<QLabel>(form2, sideBar)->geometry().bottom() + 1, bottomBar.top());
    const QRect workArea = form2->screen()->availableGeometry();
    QVERIFY((form2->geometry().center() - workArea.center()).manhattanLength() <= 2);

    // With BRASTEL_RENDER_DIR set, the windows as they look, to be looked at.
    const QString folder = qEnvironmentVariable("BRASTEL_RENDER_DIR");
    if (!folder.isEmpty()) {
        QVERIFY(form2->grab().save(QDir(folder).filePath(QStringLiteral("Form2-with-the-tests-kind.png"))));
        GreetingWindow* greeting = program_.Window<GreetingPluginKind>();
        OpenWindow(greeting);
        QVERIFY(greeting->grab().save(QDir(folder).filePath(QStringLiteral("GreetingWindow.png"))));
    }
}

void TestLauncher::itsButtonOpensItsWindow()
{
    GreetingWindow* greeting = program_.Window<GreetingPluginKind>();
    QVERIFY(greeting);
    QVERIFY(!greeting->isVisible());
    QTest::mouseClick(greetingButton(), Qt::LeftButton);
    QVERIFY(greeting->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), greeting);
    for (const std::unique_ptr<GeneratorWindow>& window : program_.generatorWindows) {
        if (window.get() != greeting)
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    // The window is the kind's: its create button writes the greeting plugin of its fields.
    QLineEdit* title = Child<LabeledEdit>(greeting, "Title")->edit();
    title->clear();
    QTest::keyClicks(title, QStringLiteral("Hi all"));
    greeting->CreateButton()->click();
    GreetingSettings expected;
    expected.title = "Hi all";
    QCOMPARE(greeting->Memo()->BufferText(), QString::fromStdString(GreetingPluginKind::Generate(expected)));

    // The form's buttons still open the product's windows.
    Child<QPushButton>(program_.form2.get(), "Button1")->click();
    QTRY_COMPARE(QApplication::activeWindow()->objectName(), QStringLiteral("Form3"));
}

// Closing the program asks about an unsaved plugin in the kind's window, as in any other, and
// closes the window with the main window.
void TestLauncher::quittingAsksAboutItsPlugin()
{
    GreetingWindow* greeting = program_.Window<GreetingPluginKind>();
    greetingButton()->click();
    greeting->CreateButton()->click();
    MessageBoxRecorder boxes{QMessageBox::Discard};
    QSignalSpy closed(program_.form2.get(), &TForm2::Closed);
    program_.form2->close();

    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes[0].text.contains(greeting->windowTitle()), qPrintable(boxes.boxes[0].text));
    QCOMPARE(closed.size(), 1);
    QVERIFY(!greeting->isVisible());
}

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
