/*
 * Sets up the common frame of a generator window and ties its code area to generating and saving.
 * The constructor sets only the look; FinishFrame then takes over the controls, and must run
 * before CreatePlugin or SavePlugin, since both go through memo_. The code lives in that memo:
 * CreatePlugin replaces it with what GeneratePluginText returns, and SavePlugin hands its current
 * text to SaveAsSma.
 */
#include "core/GeneratorWindow.h"

#include "core/CodeMemo.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <limits>

namespace brastel {

QFont ProgramFont()
{
    QFont font(QStringLiteral("Segoe UI"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

void PaintBackground(QWidget* window, const QColor& color)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, color);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

GeneratorWindow::GeneratorWindow(QWidget* parent, const QColor& background)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setFont(ProgramFont());
    PaintBackground(this, background);
}

void GeneratorWindow::FinishFrame(const Frame& frame)
{
    memo_ = frame.memo;
    createButton_ = frame.createButton;
    saveButton_ = frame.saveButton;
    controls_ = frame.controls;
    memo_->SetBufferText(frame.initialCode);
    // Freezes the size the window has at this moment, so the form must be laid out before this
    // call.
    setFixedSize(size());
    // Fields take texts of any length; a line edit would otherwise cut a paste at 32767 characters.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setMaxLength(std::numeric_limits<int>::max());
    if (frame.placement == Placement::ScreenTopLeft)
        PlaceAtScreenTopLeft();
}

void GeneratorWindow::PlaceAtScreenTopLeft()
{
    // Falls back to the primary screen; with no screen at all the window stays where it is.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().topLeft());
}

void GeneratorWindow::CreatePlugin()
{
    memo_->SetBufferText(QString::fromStdString(GeneratePluginText()));
}

void GeneratorWindow::SavePlugin()
{
    SaveAsSma(this, SaveDialog1, memo_->BufferText());
}

} // namespace brastel
