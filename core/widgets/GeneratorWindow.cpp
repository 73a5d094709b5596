// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/GeneratorWindow.h"

#include "core/widgets/CodeMemo.h"
#include "core/widgets/LabeledEdit.h"
#include "core/files/PluginFile.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSet>

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <limits>

namespace brastel {

QFont ProgramFont()
{
    QFont font(QStringLiteral("Segoe UI"));
    font.setStyleHint(QFont::SansSerif);
    // Pixels, not points, so the height does not follow the screen's logical DPI.
    font.setPixelSize(11);
    return font;
}

void PaintBackground(QWidget* window, const QColor& color)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, color);
    window->setPalette(palette);
    // Qt fills a child widget with its palette's Window colour only when this is on.
    window->setAutoFillBackground(true);
}

GeneratorWindow::GeneratorWindow(QWidget* parent, const QColor& background)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , codePage_(PluginCodePage())
{
    setFont(ProgramFont());
    PaintBackground(this, background);
}

// The order matters: the members are stored first because the later steps read them, and the strip
// must exist before AddFeatures fills it. Call it from the derived window's constructor, after the
// form is set up; from GeneratorWindow's own constructor the virtual AddFeatures would not reach
// an override.
void GeneratorWindow::FinishFrame(const Frame& frame)
{
    memo_ = frame.memo;
    createButton_ = frame.createButton;
    saveButton_ = frame.saveButton;
    controls_ = frame.controls;
    memo_->SetBufferText(frame.initialCode);
    // Fields take texts of any length; a line edit would otherwise cut a paste at 32767 characters.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setMaxLength(std::numeric_limits<int>::max());
    AddFeatureStrip();
    WatchControls();
    AddFeatures();
    if (frame.placement == Placement::ScreenTopLeft)
        PlaceAtScreenTopLeft();
}

void GeneratorWindow::AddFeatureStrip()
{
    // The size is read before the window grows, so the strip starts at the form's lower edge: a
    // form of 400 by 300 gets its strip at y = 300 and becomes 400 by 330.
    const QSize formSize = size();
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("FeatureStrip"));
    strip->setGeometry(0, formSize.height(), formSize.width(), FeatureStripHeight);
    featureStrip_ = new QHBoxLayout(strip);
    featureStrip_->setContentsMargins(8, 3, 8, 3);
    featureStrip_->setSpacing(8);
    setFixedSize(formSize.width(), formSize.height() + FeatureStripHeight);
}

void GeneratorWindow::WatchControls()
{
    const auto changed = [this] { emit ControlsChanged(); };
    QSet<QWidget*> watched;
    for (QWidget* control : std::as_const(controls_)) {
        // A control that appears under several fields is connected once; otherwise one change
        // would emit ControlsChanged several times.
        if (watched.contains(control))
            continue;
        watched.insert(control);
        if (auto* edit = qobject_cast<LabeledEdit*>(control))
            connect(edit->edit(), &QLineEdit::textChanged, this, changed);
        else if (auto* line = qobject_cast<QLineEdit*>(control))
            connect(line, &QLineEdit::textChanged, this, changed);
        else if (auto* box = qobject_cast<QAbstractButton*>(control))
            connect(box, &QAbstractButton::toggled, this, changed);
        else if (auto* list = qobject_cast<QComboBox*>(control)) {
            // The index signal reports a choice from the list, the text signal typing in an
            // editable box. One choice in an editable box can raise both, so ControlsChanged may
            // come twice.
            connect(list, &QComboBox::currentIndexChanged, this, changed);
            connect(list, &QComboBox::editTextChanged, this, changed);
        }
    }
}

void GeneratorWindow::SetCodePage(const QString& codePage)
{
    // Setting the same code page again emits nothing, so a control that both sets and follows it
    // does not go round in circles.
    if (codePage == codePage_)
        return;
    codePage_ = codePage;
    emit CodePageChanged(codePage_);
}

void GeneratorWindow::PlaceAtScreenTopLeft()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // The available geometry leaves out the task bar. Without any screen the window stays where it
    // is.
    if (screen)
        move(screen->availableGeometry().topLeft());
}

void GeneratorWindow::CreatePlugin()
{
    // The text is generated before the memo is touched, so if generating throws, the old text
    // stays.
    memo_->SetBufferText(QString::fromStdString(GeneratePluginText()));
}

void GeneratorWindow::SavePlugin()
{
    // Saves what the memo shows and generates nothing: changes to the controls since the last
    // CreatePlugin are not in the file.
    SaveAsSma(this, SaveDialog1, memo_->BufferText(), codePage_);
}

} // namespace brastel
