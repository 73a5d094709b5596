#include "core/GeneratorWindow.h"

#include "core/CodeMemo.h"
#include "core/LabeledEdit.h"

#include <QComboBox>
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

std::string TextOf(const LabeledEdit* edit)
{
    return edit->text().toStdString();
}

std::string TextOf(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

std::string TextOf(const QComboBox* list)
{
    return list->currentText().toStdString();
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

void GeneratorWindow::finishFrame(CodeMemo* memo)
{
    memo_ = memo;
    setFixedSize(size());
    // Fields take texts of any length; a line edit would otherwise cut a paste at 32767 characters.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setMaxLength(std::numeric_limits<int>::max());
}

void GeneratorWindow::placeAtScreenTopLeft()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().topLeft());
}

void GeneratorWindow::showCode(const CodeBuffer& buffer)
{
    memo_->ShowBuffer(buffer);
}

void GeneratorWindow::saveAsSma()
{
    SaveAsSma(this, SaveDialog1, memo_->BufferText());
}

} // namespace brastel
