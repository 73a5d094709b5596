// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Unit2.h"

#include "ui_Unit2.h"

#include "app/QuitGuard.h"
#include "app/UpdatePanel.h"
#include "app/UpdateService.h"
#include "app/WindowChrome.h"
#include "qt/widgets/FailureReport.h"
#include "qt/widgets/GeneratorWindow.h"

#include <QCloseEvent>

namespace brastel {

// The order matters: setupUi creates the widgets that all later steps use, and Launcher measures
// the gap and margin from the laid-out buttons.
TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui_(new Ui::TForm2)
{
    setFont(ProgramFont());
    PaintBackground(this, ButtonShadowColour);
    ui_->setupUi(this);
    // Fixes the window at the size the form gave it; growing for added buttons goes through
    // WindowChrome.
    setFixedSize(size());

    chrome_ = new WindowChrome({this, ui_->Image1, ui_->Image2, ui_->Image3, ui_->Image4, ui_->Label3,
                                ui_->Image5, ui_->Image6},
                               {[this](QPoint at) { Image1MouseDown(at); },
                                [this](QPoint at) { Label3MouseDown(at); }, [this] { Image5MouseEnter(); },
                                [this] { Image5MouseLeave(); }, [this] { Image5DblClick(); },
                                [this] { Image6DblClick(); }});
    updates_ = new UpdateService(this);
    BindUpdatePanels(*updates_, {ui_->Label2, ui_->Label1, ui_->Button3, ui_->ProgressBar1}, this);
    // Button3 is not in the column, since it starts the update download and opens no window.
    launcher_ = std::make_unique<Launcher>(this,
                                           QList<QPushButton*>{ui_->Button1, ui_->Button2, ui_->Button4,
                                                               ui_->Button5},
                                           [this](int height) { chrome_->Grow(height); });
    ConnectHandlers();
    chrome_->CentreInWorkArea();
}

// Defined here, where Ui::TForm2 is a complete type, as its unique_ptr needs for deletion.
TForm2::~TForm2() = default;

// The four launcher buttons are connected here because Launcher connects only those it adds. The
// window is looked up at the click, so connecting before AddGeneratorWindow has run is fine.
void TForm2::ConnectHandlers()
{
    ConnectHandler(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectHandler(ui_->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectHandler(ui_->Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    ConnectHandler(ui_->Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    ConnectHandler(ui_->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void TForm2::AddGeneratorWindow(const QString& buttonName, const QString& caption, GeneratorWindow* window)
{
    launcher_->AddWindow(buttonName, caption, window);
}

void TForm2::Button1Click()
{
    launcher_->Open(ui_->Button1);
}

void TForm2::Button2Click()
{
    launcher_->Open(ui_->Button2);
}

void TForm2::Button4Click()
{
    launcher_->Open(ui_->Button4);
}

void TForm2::Button5Click()
{
    launcher_->Open(ui_->Button5);
}

void TForm2::Button3Click()
{
    updates_->Download();
}

void TForm2::FormShow()
{
    updates_->CheckForUpdate();
}

void TForm2::Image1MouseDown(QPoint globalPosition)
{
    chrome_->StartMove(globalPosition);
}

void TForm2::Label3MouseDown(QPoint globalPosition)
{
    chrome_->StartMove(globalPosition);
}

void TForm2::Image5MouseEnter()
{
    chrome_->HighlightCross(true);
}

void TForm2::Image5MouseLeave()
{
    chrome_->HighlightCross(false);
}

void TForm2::Image5DblClick()
{
    // close() leads to closeEvent, so the question about unsaved plugins is asked on this way out
    // too.
    close();
}

void TForm2::Image6DblClick()
{
    close();
}

void TForm2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again whenever a hidden window is shown; the flag limits the update check
    // to the first. It is set before the handler runs, so a failing check is not repeated either.
    if (shown_)
        return;
    shown_ = true;
    RunHandler(this, [this] { FormShow(); });
}

void TForm2::closeEvent(QCloseEvent* event)
{
    const QList<GeneratorWindow*> windows = launcher_->Windows();
    if (!MayQuit(this, windows)) {
        // An ignored close event keeps the window open, and no generator window has been closed
        // yet.
        event->ignore();
        return;
    }
    event->accept();
    // The generator windows are windows of their own: they go with the main window.
    for (GeneratorWindow* window : windows)
        window->close();
    // Emitted only after the user agreed and the generator windows were told to close.
    emit Closed();
}

} // namespace brastel
