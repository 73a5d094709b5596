#include "app/Unit2.h"

#include "ui_Unit2.h"

#include "app/MainWindowArt.h"
#include "app/UpdateCheck.h"
#include "core/FailureReport.h"
#include "core/GeneratorWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace brastel {

void OpenWindow(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui(new Ui::TForm2)
{
    setFont(ProgramFont());
    PaintBackground(this, ButtonShadowColor);
    ui->setupUi(this);
    setFixedSize(size());

    QFont titleFont = ProgramFont();
    titleFont.setBold(true);
    titleFont.setPixelSize(13);
    ui->Label3->setFont(titleFont);
    ui->Label3->adjustSize();
    QPalette titlePalette = ui->Label3->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    ui->Label3->setPalette(titlePalette);

    drawPictures();
    updateCheck_ = new UpdateCheck(
        UpdatePanelWidgets{ui->Label2, ui->Button3, ui->Label1, ui->ProgressBar1},
        [this](const QString& description) { ReportFailure(this, description); }, this);
    connectHandlers();
    centreInWorkArea();
}

TForm2::~TForm2() = default;

void TForm2::drawPictures()
{
    ui->Image1->setPixmap(HorizontalBar(ui->Image1->size()));
    ui->Image2->setPixmap(HorizontalBar(ui->Image2->size()));
    ui->Image3->setPixmap(VerticalBar(ui->Image3->size()));
    // Drawn at its own size, longer than the place it has, and cut off at the bottom.
    ui->Image4->setPixmap(VerticalBar(ui->Image4->size() + QSize(0, 40)));
    ui->Image5->setPixmap(CloseCross(ui->Image5->size(), NormalCrossColor));
    ui->Image6->setPixmap(CloseCross(ui->Image6->size(), HighlightedCrossColor));
}

void TForm2::connectHandlers()
{
    ConnectHandler(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectHandler(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectHandler(ui->Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    ConnectHandler(ui->Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    ConnectHandler(ui->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    for (QWidget* picture : {static_cast<QWidget*>(ui->Image1), static_cast<QWidget*>(ui->Label3),
                             static_cast<QWidget*>(ui->Image5), static_cast<QWidget*>(ui->Image6)})
        picture->installEventFilter(this);
}

void TForm2::centreInWorkArea()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = rect();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TForm2::setGeneratorWindows(QWidget* form3, QWidget* form4, QWidget* form5, QWidget* form6)
{
    form3_ = form3;
    form4_ = form4;
    form5_ = form5;
    form6_ = form6;
}

void TForm2::Button1Click()
{
    OpenWindow(form3_);
}

void TForm2::Button2Click()
{
    OpenWindow(form4_);
}

void TForm2::Button4Click()
{
    OpenWindow(form5_);
}

void TForm2::Button5Click()
{
    OpenWindow(form6_);
}

void TForm2::Button3Click()
{
    updateCheck_->Button3Click();
}

void TForm2::FormShow()
{
    updateCheck_->FormShow();
}

void TForm2::Image1MouseDown(QPoint globalPosition)
{
    startMove(globalPosition);
}

void TForm2::Label3MouseDown(QPoint globalPosition)
{
    startMove(globalPosition);
}

void TForm2::Image5MouseEnter()
{
    ui->Image5->hide();
    ui->Image6->show();
}

void TForm2::Image5MouseLeave()
{
    ui->Image6->hide();
    ui->Image5->show();
}

void TForm2::Image5DblClick()
{
    close();
}

void TForm2::Image6DblClick()
{
    close();
}

// The window system moves the window as if its title bar were dragged; where it cannot,
// the window follows the pointer until the button is released.
void TForm2::startMove(QPoint globalPosition)
{
    QWindow* window = windowHandle();
    if (window && window->startSystemMove())
        return;
    dragOffset_ = globalPosition - frameGeometry().topLeft();
}

bool TForm2::followDrag(QObject* watched, QEvent* event)
{
    if (!dragOffset_ || (watched != ui->Image1 && watched != ui->Label3))
        return false;
    if (event->type() == QEvent::MouseMove) {
        move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *dragOffset_);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        dragOffset_.reset();
        return true;
    }
    return false;
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (followDrag(watched, event))
        return true;

    const bool visibleCross = (watched == ui->Image5 && !ui->Image5->isHidden())
                              || (watched == ui->Image6 && !ui->Image6->isHidden());
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint position = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (watched == ui->Image1)
            RunHandler(this, [this, position] { Image1MouseDown(position); });
        else if (watched == ui->Label3)
            RunHandler(this, [this, position] { Label3MouseDown(position); });
        break;
    }
    case QEvent::Enter:
        if (watched == ui->Image5 && visibleCross)
            RunHandler(this, [this] { Image5MouseEnter(); });
        break;
    // Hiding a cross under the pointer sends it a leave event; only leaving the cross that
    // is on show swaps the pictures back.
    case QEvent::Leave:
        if (visibleCross && watched == ui->Image6)
            RunHandler(this, [this] { Image5MouseLeave(); });
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == ui->Image5 && visibleCross)
            RunHandler(this, [this] { Image5DblClick(); });
        else if (watched == ui->Image6 && visibleCross)
            RunHandler(this, [this] { Image6DblClick(); });
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    RunHandler(this, [this] { FormShow(); });
}

void TForm2::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}

} // namespace brastel
