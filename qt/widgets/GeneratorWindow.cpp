// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/GeneratorWindow.h"

#include "core/check/CheckTexts.h"
#include "qt/files/PluginFile.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/FailureReport.h"
#include "qt/widgets/HelpWindow.h"
#include "qt/widgets/LabeledEdit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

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

// The strip's note on the last save: as much of it as fits beside the check summary, the file's
// name shortened in the middle first, so that the code page and the size stay; the whole note
// and the file's full path are in its tool tip.
class SaveNote : public QLabel {
public:
    explicit SaveNote(QWidget* parent) : QLabel(parent)
    {
        setObjectName(QStringLiteral("SaveNote"));
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    void SetFile(const SavedFile& file)
    {
        file_ = file;
        note_ = SavedFileNote(file);
        setToolTip(note_ + QLatin1Char('\n') +
                   QDir::toNativeSeparators(QFileInfo(file.fileName).absoluteFilePath()));
        ShowFitting();
    }

    const QString& Note() const { return note_; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        ShowFitting();
    }

private:
    void ShowFitting()
    {
        const QFontMetrics metrics = fontMetrics();
        const int room = contentsRect().width();
        if (note_.isEmpty() || metrics.horizontalAdvance(note_) <= room) {
            setText(note_);
            return;
        }
        SavedFile shortened = file_;
        shortened.fileName = QString(QChar(0x2026));
        const int nameRoom = room - metrics.horizontalAdvance(SavedFileNote(shortened)) +
                             metrics.horizontalAdvance(shortened.fileName);
        const QString name = metrics.elidedText(QFileInfo(file_.fileName).fileName(), Qt::ElideMiddle,
                                                nameRoom);
        if (!name.isEmpty())
            shortened.fileName = name;
        const QString shown = SavedFileNote(shortened);
        setText(metrics.horizontalAdvance(shown) <= room ? shown
                                                         : metrics.elidedText(note_, Qt::ElideRight, room));
    }

    SavedFile file_;
    QString note_;
};

GeneratorWindow::GeneratorWindow(QWidget* parent, const QColor& background)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      codePage_(PluginCodePage())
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
    savedCode_ = frame.initialCode;
    // Fields take texts of any length; a line edit would otherwise cut a paste at 32767 characters.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setMaxLength(std::numeric_limits<int>::max());
    AddFeatureStrip();
    WatchControls();
    AddFeatures();
    saveNote_ = new SaveNote(this);
    summaryRow_->addWidget(saveNote_, 1);
    // Laid out at once, so that every control of the strip has its size before the window shows.
    findChild<QWidget*>(QStringLiteral("FeatureStrip"))->layout()->activate();
    if (frame.placement == Placement::ScreenTopLeft)
        PlaceAtScreenTopLeft();
    if (frame.helpButton) {
        const QString help = frame.help;
        ConnectHandler(frame.helpButton, &QPushButton::clicked, this,
                       [this, help] { ShowHelp(this, help, {createButton_->text(), saveButton_->text()}); });
    }
}

void GeneratorWindow::AddFeatureStrip()
{
    const QSize formSize = size();
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("FeatureStrip"));
    strip->setGeometry(0, formSize.height(), formSize.width(), FeatureStripHeight);
    auto* rows = new QVBoxLayout(strip);
    rows->setContentsMargins(8, 3, 8, 3);
    rows->setSpacing(2);
    summaryRow_ = new QHBoxLayout;
    featureStrip_ = new QHBoxLayout;
    featureStrip_->setSpacing(8);
    compileRow_ = new QHBoxLayout;
    compileRow_->setSpacing(8);
    rows->addLayout(summaryRow_);
    rows->addLayout(featureStrip_);
    rows->addLayout(compileRow_);
    setFixedSize(formSize.width(), formSize.height() + FeatureStripHeight);
}

void GeneratorWindow::WatchControls()
{
    const auto changed = [this] { emit ControlsChanged(); };
    QSet<QWidget*> watched;
    for (QWidget* control : std::as_const(controls_)) {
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
            connect(list, &QComboBox::currentIndexChanged, this, changed);
            connect(list, &QComboBox::editTextChanged, this, changed);
        }
    }
}

void GeneratorWindow::SetCodePage(const QString& codePage)
{
    if (codePage == codePage_)
        return;
    codePage_ = codePage;
    emit CodePageChanged(codePage_);
}

void GeneratorWindow::SetServerVersion(AmxModXVersion version)
{
    if (version == serverVersion_)
        return;
    serverVersion_ = version;
    emit ServerVersionChanged(version);
    emit ControlsChanged();
}

void GeneratorWindow::SetLastCompiled(QByteArray source, CompiledPlugin compiled)
{
    lastCompiled_.emplace(std::move(source), std::move(compiled));
}

const CompiledPlugin* GeneratorWindow::CompiledFrom(const QByteArray& source) const
{
    return lastCompiled_ && lastCompiled_->first == source ? &lastCompiled_->second : nullptr;
}

void GeneratorWindow::PlaceAtScreenTopLeft()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().topLeft());
}

bool GeneratorWindow::HasUnsavedPlugin() const
{
    return memo_->BufferText() != savedCode_;
}

bool GeneratorWindow::CodeIsStale() const
{
    return createdCode_ && GeneratePluginText() != *createdCode_;
}

bool GeneratorWindow::MayReplaceHandEdits()
{
    if (!memo_->HasHandEdits() || !HasUnsavedPlugin())
        return true;
    const QString question = QStringLiteral("Код в окне «%1» изменён вручную и не сохранён. Сохранить его в "
                                            "файл, прежде чем он будет заменён новым кодом плагина?")
                                 .arg(windowTitle());
    switch (AskAboutUnsavedWork(this, question)) {
    case UnsavedWorkAnswer::Save:
        return SavePlugin();
    case UnsavedWorkAnswer::Discard:
        return true;
    case UnsavedWorkAnswer::Cancel:
        return false;
    }
    return false;
}

void GeneratorWindow::CreatePlugin()
{
    if (!MayReplaceHandEdits())
        return;
    createdCode_ = GeneratePluginText();
    staleSaveConfirmed_ = false;
    memo_->ReplaceBufferText(QString::fromStdString(*createdCode_));
    emit CodeCreated();
}

// Code made before the fields last changed is saved only once the user has said so.
bool GeneratorWindow::MaySaveStaleCode()
{
    if (staleSaveConfirmed_ || !CodeIsStale())
        return true;
    const MessageBoxRequest question{QMessageBox::Question, ProgramTitle,
                                     QString::fromStdString(StaleSaveQuestion()),
                                     QMessageBox::Yes | QMessageBox::No};
    if (ShowMessageBox(this, question, QMessageBox::No) != QMessageBox::Yes)
        return false;
    staleSaveConfirmed_ = true;
    return true;
}

bool GeneratorWindow::SavePlugin()
{
    if (!MaySaveStaleCode())
        return false;
    const QString text = memo_->BufferText();
    const std::optional<SavedFile> saved = SaveAsSma(this, SaveDialog1, text, codePage_);
    if (!saved)
        return false;
    savedCode_ = text;
    savedPluginFile_ = saved->fileName;
    ShowSavedFile(*saved);
    return true;
}

std::optional<QString> GeneratorWindow::CodeToDeliver()
{
    if (!createdCode_ && !memo_->HasHandEdits())
        CreatePlugin();
    if (!MaySaveStaleCode())
        return std::nullopt;
    return memo_->BufferText();
}

void GeneratorWindow::ShowSavedFile(const SavedFile& file)
{
    saveNote_->SetFile(file);
}

QString GeneratorWindow::SavedNote() const
{
    return saveNote_->Note();
}

} // namespace brastel
