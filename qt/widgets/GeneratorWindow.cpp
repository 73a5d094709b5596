// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/GeneratorWindow.h"

#include "core/check/CheckTexts.h"
#include "core/GeneratorTexts.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

#include <limits>

namespace brastel {

// Runs a generator window around its code memo: it generates code from the fields, asks before
// hand edits are lost or outdated code is saved, saves the plugin and notes the last save.
// FinishFrame must run before code is created or saved, because it sets the memo, the buttons and
// the save note. Saving and delivering both go through PrepareCodeForSaving, which may call
// ReplaceCode, the step that also serves CreatePlugin. code_ keeps track of what was created,
// edited and saved, and changes of the text, code page or fields clear a note that no longer
// holds.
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
    // A child widget does not paint its Window colour unless auto fill is on.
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
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    }

    // What a note is about: a plugin file holds while its code and code page are the saved
    // ones, a settings file until the fields change.
    enum class About { Plugin, Settings };

    void SetFile(const SavedFile& file, About about)
    {
        about_ = about;
        file_ = file;
        note_ = SavedFileNote(file);
        setToolTip(note_ + QLatin1Char('\n') +
                   QDir::toNativeSeparators(QFileInfo(file.fileName).absoluteFilePath()));
        // Comes last, because the least width is worked out from file_ and note_.
        Relayout();
    }

    const QString& Note() const { return note_; }
    About Subject() const { return about_; }

    void Clear()
    {
        file_ = {};
        note_.clear();
        setToolTip(QString());
        Relayout();
    }

    // At least the note with its name shortened to "…" keeps its room beside the summary, so
    // that a growing summary never cuts it to a word.
    QSize minimumSizeHint() const override
    {
        if (note_.isEmpty())
            return QLabel::minimumSizeHint();
        SavedFile shortened = file_;
        shortened.fileName = QString(QChar(0x2026));
        return {fontMetrics().horizontalAdvance(SavedFileNote(shortened)) + 4,
                QLabel::minimumSizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        ShowFitting();
    }

private:
    // The note's least width changed: the strip's row makes room for it now.
    void Relayout()
    {
        // updateGeometry only marks the layout as outdated; activate applies it now, so that
        // ShowFitting measures the new width and not the old one.
        updateGeometry();
        if (QWidget* strip = parentWidget(); strip && strip->layout())
            strip->layout()->activate();
        ShowFitting();
    }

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
        // The shortened note already holds one "…", whose width is given back to the name. With a
        // room of 200, a shortened note of 150 and a "…" of 10, the name may take 200 - 150 + 10 =
        // 60 pixels.
        const int nameRoom = room - metrics.horizontalAdvance(SavedFileNote(shortened)) +
                             metrics.horizontalAdvance(shortened.fileName);
        const QString name = metrics.elidedText(QFileInfo(file_.fileName).fileName(), Qt::ElideMiddle,
                                                nameRoom);
        // With no room left the elided name can be empty; "…" then stays in its place.
        if (!name.isEmpty())
            shortened.fileName = name;
        const QString shown = SavedFileNote(shortened);
        // If even that is too wide, the whole note is cut at its right end.
        setText(metrics.horizontalAdvance(shown) <= room ? shown
                                                         : metrics.elidedText(note_, Qt::ElideRight, room));
    }

    // Kept whole, since the note is built anew with a shorter name when the width demands it.
    SavedFile file_;
    QString note_;
    About about_ = About::Plugin;
};

// The hints leave a title bar with a close button but without minimise and maximise buttons.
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
    // Fields take texts of any length; a line edit would otherwise cut a paste at 32767 characters.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setMaxLength(std::numeric_limits<int>::max());
    // The strip comes first: it makes summaryRow_, where the note is placed below.
    AddFeatureStrip();
    WatchControls();
    AddFeatures();
    saveNote_ = new SaveNote(this);
    // Adding the note to the row makes the strip its parent, which Relayout relies on; stretch 1
    // gives it the spare width.
    summaryRow_->addWidget(saveNote_, 1);
    // Connected once the note exists, because ForgetOutdatedNote reads it; the initial code set
    // above therefore does not reach it.
    connect(memo_, &QPlainTextEdit::textChanged, this, &GeneratorWindow::ForgetOutdatedNote);
    connect(this, &GeneratorWindow::CodePageChanged, this, &GeneratorWindow::ForgetOutdatedNote);
    connect(this, &GeneratorWindow::ControlsChanged, this, [this] {
        if (saveNote_->Subject() == SaveNote::About::Settings)
            saveNote_->Clear();
    });
    // Laid out at once, so that every control of the strip has its size before the window shows.
    findChild<QWidget*>(QStringLiteral("FeatureStrip"))->layout()->activate();
    if (frame.placement == Placement::ScreenTopLeft)
        PlaceAtScreenTopLeft();
    if (frame.helpButton) {
        // Copied, because frame may be gone when the button is clicked; the button captions are
        // read at the click.
        const QString help = frame.help;
        ConnectHandler(frame.helpButton, &QPushButton::clicked, this,
                       [this, help] { ShowHelp(this, help, {createButton_->text(), saveButton_->text()}); });
    }
}

void GeneratorWindow::AddFeatureStrip()
{
    // Taken before the window grows: the strip starts at the old bottom edge. A form 300 high puts
    // it at y = 300, and the window becomes 300 + FeatureStripHeight high.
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
        // A control listed twice would otherwise emit ControlsChanged twice for one change.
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
            // The index covers a choice from the list, the edit text covers typing; a choice in an
            // editable list can emit ControlsChanged more than once.
            connect(list, &QComboBox::currentIndexChanged, this, changed);
            connect(list, &QComboBox::editTextChanged, this, changed);
        }
    }
}

void GeneratorWindow::SetCodePage(const QString& codePage)
{
    // The same page gives no signal, so a listener that sets it again does not start a loop.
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
    // The version counts as a field here, so a change of it also clears a note on a saved settings
    // file.
    emit ControlsChanged();
}

void GeneratorWindow::SetLastCompiled(QByteArray source, CompiledPlugin compiled)
{
    lastCompiled_.emplace(std::move(source), std::move(compiled));
}

const CompiledPlugin* GeneratorWindow::CompiledFrom(const QByteArray& source) const
{
    // Compares the bytes exactly. The pointer leads into lastCompiled_ and must not be used after
    // the next SetLastCompiled.
    return lastCompiled_ && lastCompiled_->first == source ? &lastCompiled_->second : nullptr;
}

void GeneratorWindow::PlaceAtScreenTopLeft()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().topLeft());
}

std::string GeneratorWindow::CreateCaption() const
{
    QString caption = createButton_->text();
    // A "&&" stands for a literal ampersand and is put aside first, so that removing the shortcut
    // marks spares it: "&Save && close" ends as "Save & close".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption.toStdString();
}

const CodeState& GeneratorWindow::Code() const
{
    // code_ learns of hand edits here, when it is asked for, so a decision that depends on them
    // must go through Code() and not read code_ directly.
    if (memo_->HasHandEdits())
        code_.Edited(memo_->BufferText().toStdString());
    return code_;
}

bool GeneratorWindow::HasUnsavedPlugin() const
{
    return Code().HasUnsavedCode(memo_->BufferText().toStdString());
}

bool GeneratorWindow::CodeIsStale() const
{
    // Generates the whole text from the present fields for the comparison; the memo is not read.
    return code_.IsStale(GeneratePluginText());
}

// True means the code may be replaced: there was nothing to ask about, the user gave the edits up,
// or they were saved.
bool GeneratorWindow::MayReplaceHandEdits()
{
    if (!Code().AsksBeforeReplacing(memo_->BufferText().toStdString()))
        return true;
    const QString question = QString::fromStdString(ReplaceEditsQuestion(windowTitle().toStdString()));
    switch (AskAboutUnsavedWork(this, question)) {
    case UnsavedWorkAnswer::Save:
        // A cancelled file dialog gives false, so the edits stay. SavePlugin may in turn ask about
        // outdated code.
        return SavePlugin();
    case UnsavedWorkAnswer::Discard:
        return true;
    case UnsavedWorkAnswer::Cancel:
        return false;
    }
    return false;
}

void GeneratorWindow::ReplaceCode()
{
    // Generated before anything changes: if this throws, code_ and the memo stay as they were.
    std::string generated = GeneratePluginText();
    // code_ is told first, because a change of the memo's text runs ForgetOutdatedNote, which asks
    // code_ whether the note still holds.
    code_.Created(generated);
    memo_->ReplaceBufferText(QString::fromStdString(generated));
    emit CodeCreated();
}

void GeneratorWindow::CreatePlugin()
{
    if (!MayReplaceHandEdits())
        return;
    ReplaceCode();
}

// Settles which code goes out; false means the user backed out and the caller must stop. The memo
// may hold new code afterwards, so callers read its text only after this call.
bool GeneratorWindow::PrepareCodeForSaving()
{
    switch (Code().BeforeSave(memo_->BufferText().toStdString(), CodeIsStale())) {
    case SaveStep::CreateFirst:
        ReplaceCode();
        break;
    case SaveStep::AskStale: {
        const MessageBoxRequest question{QMessageBox::Question,
                                         ProgramTitle,
                                         QString::fromStdString(StaleSaveQuestion(CreateCaption())),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                         {{QMessageBox::Yes, QString::fromStdString(CreateAndSaveAnswer())},
                                          {QMessageBox::No, QString::fromStdString(SaveOldCodeAnswer())},
                                          {QMessageBox::Cancel, QString::fromStdString(CancelAnswer())}}};
        switch (ShowMessageBox(this, question, QMessageBox::Yes)) {
        case QMessageBox::Yes:
            // Agreeing to new code is not yet agreeing to lose hand edits, so those are asked
            // about separately.
            if (!MayReplaceHandEdits())
                return false;
            ReplaceCode();
            break;
        case QMessageBox::No:
            // The memo is left alone, so the old code is what the caller then reads.
            code_.AllowStaleSave();
            break;
        default:
            return false;
        }
        break;
    }
    case SaveStep::Save:
        break;
    }
    return true;
}

bool GeneratorWindow::SavePlugin()
{
    if (!PrepareCodeForSaving())
        return false;
    // One copy serves both the file and code_.Saved, so the text recorded as saved is the one
    // handed over for writing.
    const QString text = memo_->BufferText();
    std::optional<SavedFile> saved;
    try {
        saved = SaveAsSma(this, SaveDialog1, text, codePage_, PluginFileName());
    } catch (...) {
        saveNote_->Clear(); // the failure box says what failed; no earlier note says it worked
        throw;
    }
    // Nothing was saved: code_, savedPluginFile_ and an earlier note stay unchanged.
    if (!saved)
        return false;
    code_.Saved(text.toStdString(), codePage_.toStdString());
    savedPluginFile_ = saved->fileName;
    ShowSavedFile(*saved);
    return true;
}

std::optional<QString> GeneratorWindow::CodeToDeliver()
{
    // Asks the same questions as saving, but code_.Saved is not called, so delivering does not by
    // itself mark the code as saved.
    if (!PrepareCodeForSaving())
        return std::nullopt;
    return memo_->BufferText();
}

void GeneratorWindow::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QAbstractButton*>(focusWidget());
    // Outside a dialog a QPushButton is not auto-default, so Enter would not click it. The cast to
    // QPushButton leaves out check boxes and radio buttons, whose Enter goes on to QWidget.
    if (enter && event->modifiers() == Qt::NoModifier && button && button->isEnabled() &&
        qobject_cast<QPushButton*>(button)) {
        button->animateClick();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GeneratorWindow::ForgetOutdatedNote()
{
    // This runs on each change of the text, so the buffer is copied only while there is a note. A
    // cleared note does not come back when the old text is restored.
    if (saveNote_->Note().isEmpty())
        return;
    if (saveNote_->Subject() == SaveNote::About::Plugin &&
        !code_.SaveNoteHolds(memo_->BufferText().toStdString(), codePage_.toStdString()))
        saveNote_->Clear();
}

void GeneratorWindow::ShowSavedFile(const SavedFile& file)
{
    saveNote_->SetFile(file, SaveNote::About::Plugin);
}

void GeneratorWindow::ShowSavedSettingsFile(const SavedFile& file)
{
    // Replaces a plugin note, since one label serves both; savedPluginFile_ is not touched.
    saveNote_->SetFile(file, SaveNote::About::Settings);
}

QString GeneratorWindow::SavedNote() const
{
    return saveNote_->Note();
}

} // namespace brastel
