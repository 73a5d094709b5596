// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Unit2.h"

#include "ui_Unit2.h"

#include "app/MainWindowArt.h"
#include "app/UpdateService.h"
#include "qt/widgets/FailureReport.h"
#include "qt/widgets/GeneratorWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <climits>

namespace brastel {

namespace {

// A label breaks lines at CR LF, a lone CR or a lone LF and draws U+000F as nothing; a plain
// text QLabel only knows LF, so the text is brought into that form for display.
QString LabelDisplayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    text.remove(QChar(0x000F));
    return text;
}

void ShowPlainText(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(LabelDisplayText(text));
    label->adjustSize();
}

void ShowProgress(QProgressBar* bar, qint64 received, qint64 total)
{
    bar->show();
    if (total <= 0) {
        bar->setRange(0, 0);
        if (received == 0)
            bar->setValue(0);
        return;
    }
    // QProgressBar counts in int: larger archives are shown in coarser units.
    int shift = 0;
    while ((total >> shift) > INT_MAX)
        ++shift;
    bar->setRange(0, int(total >> shift));
    bar->setValue(int(std::min(received, total) >> shift));
}

} // namespace

void OpenWindow(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui_(new Ui::TForm2)
{
    setFont(ProgramFont());
    PaintBackground(this, ButtonShadowColour);
    ui_->setupUi(this);
    setFixedSize(size());

    QFont titleFont = ProgramFont();
    titleFont.setBold(true);
    titleFont.setPixelSize(13);
    ui_->Label3->setFont(titleFont);
    ui_->Label3->adjustSize();
    QPalette titlePalette = ui_->Label3->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    ui_->Label3->setPalette(titlePalette);

    DrawPictures();
    BindUpdatePanels();
    ConnectHandlers();
    CentreInWorkArea();
}

TForm2::~TForm2() = default;

void TForm2::DrawPictures()
{
    ui_->Image1->setPixmap(HorizontalBar(ui_->Image1->size()));
    ui_->Image2->setPixmap(HorizontalBar(ui_->Image2->size()));
    ui_->Image3->setPixmap(VerticalBar(ui_->Image3->size()));
    // Drawn at its own size, longer than the place it has, and cut off at the bottom.
    ui_->Image4->setPixmap(VerticalBar(ui_->Image4->size() + QSize(0, 40)));
    ui_->Image5->setPixmap(CloseCross(ui_->Image5->size(), NormalCrossColour));
    ui_->Image6->setPixmap(CloseCross(ui_->Image6->size(), HighlightedCrossColour));
}

void TForm2::ConnectHandlers()
{
    ConnectHandler(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectHandler(ui_->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectHandler(ui_->Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    ConnectHandler(ui_->Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    ConnectHandler(ui_->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    for (QWidget* picture : {static_cast<QWidget*>(ui_->Image1), static_cast<QWidget*>(ui_->Label3),
                             static_cast<QWidget*>(ui_->Image5), static_cast<QWidget*>(ui_->Image6)})
        picture->installEventFilter(this);
}

// The panels show what the update service decides; its failures get the one error box.
void TForm2::BindUpdatePanels()
{
    ui_->Label2->setTextFormat(Qt::PlainText);
    ui_->Label1->setTextFormat(Qt::PlainText);
    updates_ = new UpdateService(this);
    connect(updates_, &UpdateService::StatusChanged, this,
            [this](const QString& text) { ShowPlainText(ui_->Label2, text); });
    connect(updates_, &UpdateService::NewsChanged, this,
            [this](const QString& text) { ShowPlainText(ui_->Label1, text); });
    connect(updates_, &UpdateService::DownloadAvailableChanged, ui_->Button3, &QPushButton::setEnabled);
    connect(updates_, &UpdateService::DownloadProgress, this,
            [this](qint64 received, qint64 total) { ShowProgress(ui_->ProgressBar1, received, total); });
    connect(updates_, &UpdateService::DownloadStopped, ui_->ProgressBar1, &QWidget::hide);
    connect(updates_, &UpdateService::Failed, this,
            [this](const Error& error) { ReportFailure(this, ErrorMessage(error)); });
}

void TForm2::CentreInWorkArea()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = rect();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TForm2::SetGeneratorWindows(QWidget* form3, QWidget* form4, QWidget* form5, QWidget* form6)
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
    updates_->Download();
}

void TForm2::FormShow()
{
    updates_->CheckForUpdate();
}

void TForm2::Image1MouseDown(QPoint globalPosition)
{
    StartMove(globalPosition);
}

void TForm2::Label3MouseDown(QPoint globalPosition)
{
    StartMove(globalPosition);
}

void TForm2::Image5MouseEnter()
{
    ui_->Image5->hide();
    ui_->Image6->show();
}

void TForm2::Image5MouseLeave()
{
    ui_->Image6->hide();
    ui_->Image5->show();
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
void TForm2::StartMove(QPoint globalPosition)
{
    QWindow* window = windowHandle();
    if (window && window->startSystemMove())
        return;
    dragOffset_ = globalPosition - frameGeometry().topLeft();
}

bool TForm2::FollowDrag(QObject* watched, QEvent* event)
{
    if (!dragOffset_ || (watched != ui_->Image1 && watched != ui_->Label3))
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
    if (FollowDrag(watched, event))
        return true;

    const bool visibleCross = (watched == ui_->Image5 && !ui_->Image5->isHidden()) ||
                              (watched == ui_->Image6 && !ui_->Image6->isHidden());
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint position = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (watched == ui_->Image1)
            RunHandler(this, [this, position] { Image1MouseDown(position); });
        else if (watched == ui_->Label3)
            RunHandler(this, [this, position] { Label3MouseDown(position); });
        break;
    }
    case QEvent::Enter:
        if (watched == ui_->Image5 && visibleCross)
            RunHandler(this, [this] { Image5MouseEnter(); });
        break;
    // Hiding a cross under the pointer sends it a leave event; only leaving the cross that
    // is on show swaps the pictures back.
    case QEvent::Leave:
        if (visibleCross && watched == ui_->Image6)
            RunHandler(this, [this] { Image5MouseLeave(); });
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == ui_->Image5 && visibleCross)
            RunHandler(this, [this] { Image5DblClick(); });
        else if (watched == ui_->Image6 && visibleCross)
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

namespace {

QString UnsavedPluginsQuestion(const QList<GeneratorWindow*>& windows)
{
    if (windows.size() == 1) {
        return QStringLiteral(
                   "Плагин в окне «%1» создан или изменён и не сохранён. Сохранить его перед выходом?")
            .arg(windows.constFirst()->windowTitle());
    }
    QStringList titles;
    for (const GeneratorWindow* window : windows)
        titles.append(QStringLiteral("«%1»").arg(window->windowTitle()));
    return QStringLiteral(
               "Плагины в окнах %1 созданы или изменены и не сохранены. Сохранить их перед выходом?")
        .arg(titles.join(QStringLiteral(", ")));
}

} // namespace

bool TForm2::MayQuit()
{
    QList<GeneratorWindow*> unsaved;
    for (QWidget* form : {form3_, form4_, form5_, form6_}) {
        auto* window = qobject_cast<GeneratorWindow*>(form);
        if (window && window->HasUnsavedPlugin())
            unsaved.append(window);
    }
    if (unsaved.isEmpty())
        return true;
    switch (AskAboutUnsavedWork(this, UnsavedPluginsQuestion(unsaved))) {
    case UnsavedWorkAnswer::Discard:
        return true;
    case UnsavedWorkAnswer::Cancel:
        return false;
    case UnsavedWorkAnswer::Save:
        break;
    }
    // Each window comes forward with its save dialog; a cancelled or failed save keeps the
    // program running.
    for (GeneratorWindow* window : std::as_const(unsaved)) {
        OpenWindow(window);
        bool saved = false;
        RunHandler(window, [&saved, window] { saved = window->SavePlugin(); });
        if (!saved)
            return false;
    }
    return true;
}

void TForm2::closeEvent(QCloseEvent* event)
{
    if (!MayQuit()) {
        event->ignore();
        return;
    }
    event->accept();
    // The generator windows are windows of their own: they go with the main window.
    for (QWidget* form : {form3_, form4_, form5_, form6_}) {
        if (form)
            form->close();
    }
    emit Closed();
}

} // namespace brastel
