// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/CompilePanel.h"

#include "core/compile/CompilerMessageText.h"
#include "qt/compile/CompilerWatch.h"
#include "qt/files/PluginText.h"
#include "qt/widgets/CheckSummary.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/CompilerDialog.h"
#include "qt/widgets/FailureReport.h"
#include "qt/widgets/LabeledEdit.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace brastel {

namespace {

// Runs the plugin code of a generator window through the AMX Mod X compiler and brings the
// messages back to the window. Compile and CompileTo settle the target file, CompileThen goes
// without one, and the three meet in Start, which takes a snapshot of the code and hands it to the
// job. Finished turns the result into entries_, from which MarkFields marks the fields, ShowResult
// fills the result button and the popup list, and GoTo finds the place of a chosen row. Beside
// this, the panel keeps the window's server version, which follows the compiler's until one is
// chosen by hand.
const QString AmxxSuffix = QStringLiteral(".amxx");
const QString AmxxFilter = QStringLiteral("Плагин AMX Mod X (*.amxx)");
constexpr int ListHeight = 260;

// The length is passed along because a string_view need not end in a null character.
QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// QSettings cannot be copied; returning it works because the object is built directly in the
// caller's variable. Each call opens the same per-user INI file.
QSettings ProgramSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brastel"),
                     QStringLiteral("Brastel"));
}

// A button whose text is cut with "…" where it does not fit; the whole text is its tool tip's start.
class ElidedButton : public QPushButton {
public:
    explicit ElidedButton(QWidget* parent) : QPushButton(parent)
    {
        // With the Ignored policy the layout disregards the width hint, so a long result text is
        // cut instead of widening the window.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    void SetFullText(const QString& text)
    {
        full_ = text;
        Fit();
    }
    const QString& FullText() const { return full_; }

    QSize sizeHint() const override
    {
        // Measured from the full text, not the cut one, so the hint does not shrink after a cut.
        // At this width Fit has 4 pixels to spare: a 16 pixel icon and a 200 pixel text give 244,
        // of which Fit leaves 204 for the text.
        return {iconSize().width() + fontMetrics().horizontalAdvance(full_) + 28,
                QPushButton::sizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QPushButton::resizeEvent(event);
        Fit();
    }

private:
    // Cuts full_ anew for the present width. It must start from full_ each time, or a button that
    // grows again could not regain its lost text. The width is held at 0 or more for a button
    // narrower than its icon and margins.
    void Fit()
    {
        setText(
            fontMetrics().elidedText(full_, Qt::ElideRight, std::max(width() - iconSize().width() - 24, 0)));
    }

    QString full_;
};

// The .amxx beside a plugin file: "menu.sma" gives "menu.amxx".
QString BesidePlugin(const QString& pluginFile)
{
    // Only the last suffix is dropped: "my.menu.sma" gives "my.menu.amxx".
    const QFileInfo file(pluginFile);
    return file.dir().filePath(file.completeBaseName() + AmxxSuffix);
}

// Appends the suffix instead of replacing another one: "menu" gives "menu.amxx", "menu.sma" gives
// "menu.sma.amxx", and "menu.AMXX" stays as it is.
QString AmxxFileName(const QString& chosenPath)
{
    return chosenPath.endsWith(AmxxSuffix, Qt::CaseInsensitive) ? chosenPath : chosenPath + AmxxSuffix;
}

QIcon SeverityIcon(const QWidget* widget, bool error)
{
    return widget->style()->standardIcon(error ? QStyle::SP_MessageBoxCritical
                                               : QStyle::SP_MessageBoxWarning);
}

} // namespace

// Each kind of window has its own key, so a version chosen in one kind does not change the others.
QString ServerVersionSettingsKey(std::string_view kindName)
{
    return QStringLiteral("amxmodx/") + FromUtf8(kindName);
}

// ---- the list of messages --------------------------------------------------------------------

CompileMessageList::CompileMessageList(QWidget* owner)
    : QFrame(owner, Qt::Popup), outcome_(new QLabel(this)), list_(new QListWidget(this))
{
    setObjectName(QStringLiteral("CompileMessages"));
    setFrameShape(QFrame::StyledPanel);
    outcome_->setObjectName(QStringLiteral("CompileOutcome"));
    // Plain text, so that a "<" in a path or message is shown and not taken for markup.
    outcome_->setTextFormat(Qt::PlainText);
    outcome_->setWordWrap(true);
    outcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    list_->setObjectName(QStringLiteral("CompileMessageList"));
    list_->setWordWrap(true);
    list_->setUniformItemSizes(false);
    list_->setResizeMode(QListView::Adjust);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setTextElideMode(Qt::ElideNone);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(outcome_);
    layout->addWidget(list_, 1);
    // Activation covers the keyboard. Whether a single click also activates depends on the style,
    // so clicks are connected separately below. The row number is what GoTo uses as the index into
    // the panel's entries.
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit EntryChosen(list_->row(item)); });
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit EntryChosen(list_->row(item)); });
}

// Fills the popup without opening it. The rows must keep the order of the entries, since a chosen
// row is reported by its number alone.
void CompileMessageList::Show(const QString& outcome, const std::vector<CompileListEntry>& entries)
{
    outcome_->setText(outcome);
    list_->clear();
    for (const CompileListEntry& entry : entries) {
        QString text = entry.text;
        if (!entry.explanation.isEmpty())
            text += QLatin1Char('\n') + entry.explanation;
        text += QLatin1Char('\n') + entry.compilerLine;
        // Built with the list as its parent, the item adds itself at the end, and the list's
        // clear() deletes it.
        auto* item = new QListWidgetItem(SeverityIcon(this, IsBlocking(entry.compilerMessage)), text, list_);
        item->setToolTip(text);
    }
    list_->setVisible(!entries.empty());
}

// ---- the panel -------------------------------------------------------------------------------

CompilePanel::CompilePanel(GeneratorWindow& window, QHBoxLayout* row, CompileKindHooks hooks)
    : QObject(&window),
      window_(window),
      hooks_(std::move(hooks)),
      compileButton_(new QToolButton(&window)),
      busy_(new QProgressBar(&window)),
      cancelButton_(new QPushButton(QStringLiteral("Отмена"), &window)),
      resultButton_(new ElidedButton(&window)),
      versionNote_(new QLabel(&window)),
      serverList_(new QComboBox(&window)),
      messages_(new CompileMessageList(&window))
{
    compileButton_->setObjectName(QStringLiteral("CompileButton"));
    compileButton_->setText(QStringLiteral("Компилировать"));
    compileButton_->setToolTip(
        QStringLiteral("Скомпилировать код плагина компилятором AMX Mod X в файл .amxx рядом "
                       "с сохранённым .sma"));
    // The button's face compiles at once; only its arrow opens the menu.
    compileButton_->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(compileButton_);
    QAction* compileTo = menu->addAction(QStringLiteral("Компилировать в…"));
    compileTo->setObjectName(QStringLiteral("CompileToAction"));
    QAction* compiler = menu->addAction(QStringLiteral("Компилятор AMX Mod X…"));
    compiler->setObjectName(QStringLiteral("CompilerAction"));
    compileButton_->setMenu(menu);
    ConnectHandler(compileButton_, &QToolButton::clicked, &window_, [this] { Compile(); });
    ConnectHandler(compileTo, &QAction::triggered, &window_, [this] { CompileTo(); });
    ConnectHandler(compiler, &QAction::triggered, &window_, [this] { OpenCompilerDialog(); });

    busy_->setObjectName(QStringLiteral("CompileBusy"));
    // An empty range makes the bar show endless motion, as the progress of a compile is not known.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedWidth(70);
    busy_->setToolTip(QStringLiteral("Идёт компиляция; окном можно пользоваться"));
    busy_->hide();
    cancelButton_->setObjectName(QStringLiteral("CompileCancel"));
    cancelButton_->hide();
    connect(cancelButton_, &QPushButton::clicked, &job_, &CompileJob::Cancel);
    resultButton_->setObjectName(QStringLiteral("CompileResult"));
    resultButton_->hide();
    ConnectHandler(resultButton_, &QPushButton::clicked, &window_, [this] { ShowMessages(); });

    versionNote_->setObjectName(QStringLiteral("CompilerVersionNote"));
    versionNote_->setPixmap(window.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    versionNote_->hide();
    auto* serverLabel = new QLabel(QStringLiteral("AMX Mod X на сервере"), &window);
    serverLabel->setObjectName(QStringLiteral("ServerVersionLabel"));
    serverList_->setObjectName(QStringLiteral("ServerVersionList"));
    serverList_->setToolTip(
        QStringLiteral("Версия AMX Mod X на сервере: для неё пишется плагин и с ней сверяется "
                       "компилятор"));
    // The items follow the order of AmxModXVersions, and a version's numeric value is used as its
    // index here and in the array. All three must stay in step.
    for (const AmxModXVersion version : AmxModXVersions)
        serverList_->addItem(FromUtf8(AmxModXVersionName(version)));
    serverList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    serverLabel->setBuddy(serverList_);

    row->addWidget(compileButton_);
    row->addWidget(busy_);
    row->addWidget(cancelButton_);
    row->addWidget(resultButton_, 1);
    // While the result button is hidden this spacer takes the free room and keeps the version list
    // at the right end. Once the button is shown, its stretch of 1 wins the room.
    row->addStretch(0);
    row->addWidget(versionNote_);
    row->addWidget(serverLabel);
    row->addWidget(serverList_);

    // The window's version: chosen in it before, else the compiler's, else today's AMX Mod X.
    const std::optional<AmxModXVersion> remembered = AmxModXVersionNamed(
        ProgramSettings().value(ServerVersionSettingsKey(hooks_.kindName)).toString().toStdString());
    versionChosen_ = remembered.has_value();
    std::optional<AmxxCompiler> known;
    if (!versionChosen_)
        known = CompilerWatch::Instance().Current();
    // The version and the list's entry are set before the signals are connected. Otherwise this
    // first value would reach ChooseServerVersion, be stored as the admin's choice and stop the
    // window from following the compiler.
    window_.SetServerVersion(
        remembered.value_or(known && known->version ? *known->version : DefaultAmxModXVersion));
    serverList_->setCurrentIndex(int(window_.ServerVersion()));
    connect(serverList_, &QComboBox::currentIndexChanged, this, &CompilePanel::ChooseServerVersion);
    connect(&window_, &GeneratorWindow::ServerVersionChanged, this, [this](AmxModXVersion version) {
        // The list is only being brought in line here. Unblocked, its signal would turn a version
        // taken from the compiler into a remembered choice.
        const QSignalBlocker quiet(serverList_);
        serverList_->setCurrentIndex(int(version));
        ShowVersionNote();
    });
    connect(&CompilerWatch::Instance(), &CompilerWatch::Changed, this, &CompilePanel::FollowCompiler);
    connect(&job_, &CompileJob::Finished, this, &CompilePanel::Finished);
    connect(messages_, &CompileMessageList::EntryChosen, this, &CompilePanel::GoTo);
    // The marks speak of the code that was compiled: gone once it is replaced or edited.
    connect(window_.Memo(), &QPlainTextEdit::textChanged, this, [this] {
        // The test for existing findings spares the summary a needless update on each keystroke.
        if (CheckSummary* summary = Summary();
            summary && !summary->CompilerFindings().empty() && !IsCompiling())
            summary->SetCompilerFindings({});
    });
    ShowVersionNote();
}

CheckSummary* CompilePanel::Summary() const
{
    // Looked up on each call, so the summary may be added to the window after this panel. It is
    // null in a window without one, which callers have to check.
    return window_.findChild<CheckSummary*>();
}

void CompilePanel::ChooseServerVersion(int index)
{
    // The list reports -1 when nothing is selected.
    if (index < 0 || index >= int(AmxModXVersions.size()))
        return;
    // From here on FollowCompiler leaves the window's version alone, and the stored value makes
    // the next window of this kind start with it.
    versionChosen_ = true;
    QSettings settings = ProgramSettings();
    settings.setValue(ServerVersionSettingsKey(hooks_.kindName),
                      FromUtf8(AmxModXVersionName(AmxModXVersions[std::size_t(index)])));
    settings.sync();
    window_.SetServerVersion(AmxModXVersions[std::size_t(index)]);
    ShowVersionNote();
}

// Until the admin chooses a version in this window, it follows the compiler's.
void CompilePanel::FollowCompiler()
{
    const std::optional<AmxxCompiler> compiler = CompilerWatch::Instance().Current();
    // A missing compiler, or one whose version is not recognised, leaves the window's version as
    // it was.
    if (!versionChosen_ && compiler && compiler->version)
        window_.SetServerVersion(*compiler->version);
    ShowVersionNote();
}

// Told before compiling: a warning sign beside the list when the compiler is of another version.
void CompilePanel::ShowVersionNote()
{
    const std::optional<AmxxCompiler> compiler = CompilerWatch::Instance().Current();
    QString note;
    if (compiler && !compiler->versionText.isEmpty())
        note = FromUtf8(CompilerVersionNote(compiler->versionText.toStdString(), window_.ServerVersion()));
    // An empty note hides the sign. The tool tip also serves as the stored note: ShowResult reads
    // it to repeat the warning in the outcome.
    versionNote_->setToolTip(note);
    versionNote_->setVisible(!note.isEmpty());
}

void CompilePanel::Compile()
{
    if (IsCompiling())
        return;
    // Before the first «Создать» the code area holds only the window's hint: the plugin is made first.
    if (!window_.HasCreatedCode() && !window_.Memo()->HasHandEdits())
        window_.CreateButton()->click();
    // A file chosen through CompileTo comes first, then the one beside the saved plugin. The
    // latter is not kept in target_, so it is worked out again from the saved file at each
    // compile.
    QString target = target_;
    if (target.isEmpty() && !window_.SavedPluginFile().isEmpty())
        target = BesidePlugin(window_.SavedPluginFile());
    if (target.isEmpty()) {
        CompileTo();
        return;
    }
    Start(target);
}

// Asks for the target file and remembers it for later compiles. It also serves Compile when there
// is no file to derive the target from.
void CompilePanel::CompileTo()
{
    if (IsCompiling())
        return;
    if (!window_.HasCreatedCode() && !window_.Memo()->HasHandEdits())
        window_.CreateButton()->click();
    // The dialog's suggestion, from the most to the least specific: the last chosen target, the
    // saved plugin, then the last path of the save dialog.
    QString start = target_;
    if (start.isEmpty() && !window_.SavedPluginFile().isEmpty())
        start = BesidePlugin(window_.SavedPluginFile());
    if (start.isEmpty() && !window_.SaveDialog1.lastPath.isEmpty())
        start = BesidePlugin(window_.SaveDialog1.lastPath);
    const std::optional<QString> chosen = AskForFileName({&window_, start, AmxxFilter, FileDialogMode::Save});
    if (!chosen)
        return;
    // The suffix is added before the question about replacing, so that the question is about the
    // file that will be written.
    const QString target = AmxxFileName(*chosen);
    if (!MayReplaceFile(&window_, target))
        return;
    // Stored only after both questions are passed; a cancelled dialog keeps the former target.
    target_ = target;
    Start(target);
}

// Compiles the code area as it stands, without a target file, and calls done once from Finished.
// When it returns false, done is dropped and never called. When no compiler is found, done runs
// before this method returns.
bool CompilePanel::CompileThen(std::function<void(bool compiled)> done)
{
    if (IsCompiling())
        return false;
    then_ = std::move(done);
    Start(QString());
    return true;
}

// Callers check IsCompiling() first, because this overwrites the state of the current compile:
// fieldLines_ and compiledSource_.
void CompilePanel::Start(const QString& target)
{
    const QString code = window_.Memo()->BufferText();
    const EncodedPluginText encoded = EncodeInCodePage(code, window_.CodePage());
    // Messages name fields only while the code is what the fields generate.
    fieldLines_.reset();
    // A hand edit can shift the lines, and the line map would then name the wrong fields. Without
    // a map, messages about the plugin are shown by line only.
    if (hooks_.fieldLines && QString::fromStdString(window_.GeneratePluginText()) == code)
        fieldLines_ = hooks_.fieldLines();
    if (CheckSummary* summary = Summary())
        summary->SetCompilerFindings({});

    CompileRequest request;
    request.source = encoded.bytes;
    // Kept because the code area can change while the compiler runs; SetLastCompiled must get the
    // source that belongs to the result.
    compiledSource_ = encoded.bytes;
    request.codePage = window_.CodePage();
    // The target "menu.amxx" gives the source name "menu.sma"; without a target the name comes
    // from ServerName().
    request.sourceName = (target.isEmpty() ? QString::fromStdString(window_.ServerName())
                                           : QFileInfo(target).completeBaseName()) +
                         QStringLiteral(".sma");
    request.target = target;
    request.timeLimitMs = timeLimitMs_;
    const std::optional<QString> program = FindCompilerProgram();
    request.program = program.value_or(QString());

    compileButton_->setEnabled(false);
    resultButton_->hide();
    busy_->show();
    cancelButton_->show();
    // Goes through Finished like a real run, so the buttons are restored, the failure is shown and
    // a waiting callback is still called.
    if (!program) {
        CompileResult result;
        result.report.failure = NoCompilerFound();
        Finished(result);
        return;
    }
    job_.Start(request);
}

// Ends every compile, whether it succeeded, failed or never started. The order matters: the
// entries are built first, as both the marks and the list read them, and the waiting callback
// comes last, when the window already shows the result.
void CompilePanel::Finished(const CompileResult& result)
{
    compileButton_->setEnabled(true);
    busy_->hide();
    cancelButton_->hide();
    // Done before ShowResult, which reads the version note that a change of compiler may update.
    if (result.compiler)
        CompilerWatch::Instance().Ran(*result.compiler);
    if (result.report.Compiled())
        window_.SetLastCompiled(compiledSource_, *result.report.plugin);

    // Rebuilt together with the popup's rows in ShowResult, since GoTo uses a row number as an
    // index here.
    entries_.clear();
    for (const CompilerMessage& message : result.report.output.messages) {
        CompileListEntry entry;
        entry.compilerMessage = message;
        entry.explanation = FromUtf8(CompilerMessageExplanation(message));
        entry.compilerLine = ShownCompilerLine(message, result.compiledFile);
        QString place;
        // Only messages about the plugin itself get a line and fields to jump to. One about an
        // include file has no place in this window's code.
        if (IsAboutCompiledFile(message, result.compiledFile)) {
            entry.line = message.lastLine;
            place = FromUtf8(CompilerMessageLines(message));
            if (fieldLines_) {
                QStringList labels;
                for (const std::string& path : fieldLines_->FieldsOf(message)) {
                    entry.fields.append(QString::fromStdString(path));
                    labels.append(hooks_.fieldLabel(path));
                }
                // With the labels A and B the place reads "A, B, " followed by the lines.
                if (!labels.isEmpty())
                    place = labels.join(QStringLiteral(", ")) + QStringLiteral(", ") + place;
            }
        } else {
            // The part before the first " : " is the file and line: "x.inc(12) : error 017: ..."
            // gives "x.inc(12)".
            place = entry.compilerLine.section(QStringLiteral(" : "), 0, 0);
        }
        entry.message = FromUtf8(CompilerMessageHeading(message)) + QStringLiteral(": ") +
                        FromUtf8(CompilerMessageText(message));
        entry.text = place + QStringLiteral(": ") + entry.message;
        entries_.push_back(std::move(entry));
    }
    MarkFields();
    ShowResult(result);
    emit Compiled(result);
    // then_ is emptied before the call, so a callback that starts another CompileThen does not
    // have its new callback wiped, and a later plain compile does not call the old one.
    if (std::function<void(bool)> then = std::exchange(then_, {}))
        RunHandler(&window_, [&] { then(result.report.Compiled()); });
}

// The fields that messages are pinned to, marked as the check marks them.
void CompilePanel::MarkFields()
{
    CheckSummary* summary = Summary();
    if (!summary)
        return;
    // A message pinned to two fields gives two findings, one for each field.
    std::vector<Finding> findings;
    for (const CompileListEntry& entry : entries_) {
        for (const QString& path : entry.fields) {
            // Both arguments go into one arg() call: with two chained calls, a "%2" inside the
            // first text would be replaced as well.
            QString message = QStringLiteral("Компилятор, %1: %2")
                                  .arg(FromUtf8(CompilerMessageLines(entry.compilerMessage)), entry.message);
            if (!entry.explanation.isEmpty())
                message += QLatin1Char('\n') + entry.explanation;
            findings.push_back({IsBlocking(entry.compilerMessage) ? Severity::Error : Severity::Warning,
                                "compiler-" + std::to_string(entry.compilerMessage.number),
                                path.toStdString(), message.toStdString()});
        }
    }
    // Called even with nothing found, which removes the marks of an earlier compile.
    summary->SetCompilerFindings(std::move(findings));
}

// Fills the button and the popup but does not open the popup; pressing the button does. It relies
// on the report holding a plugin when compiled and a failure otherwise, as one of the two is
// dereferenced.
void CompilePanel::ShowResult(const CompileResult& result)
{
    const QString counts = FromUtf8(MessageCounts(result.report.output));
    QString summary;
    QString outcome;
    bool error = false;
    if (result.report.Compiled()) {
        summary = result.writtenFile.isEmpty()
                      ? QStringLiteral("Скомпилировано")
                      : QStringLiteral("Скомпилировано: %1").arg(QFileInfo(result.writtenFile).fileName());
        if (!counts.isEmpty())
            summary += QStringLiteral(" · ") + counts;
        QStringList modules;
        for (const std::string& module : result.report.plugin->modules)
            modules.append(FromUtf8(module));
        outcome =
            QStringLiteral("Записано: %1.\n").arg(QDir::toNativeSeparators(result.writtenFile)) +
            (modules.isEmpty()
                 ? QStringLiteral("Модули плагину не нужны.")
                 : QStringLiteral("Модули для modules.ini: %1").arg(modules.join(QStringLiteral(", "))));
    } else {
        error = true;
        outcome = ErrorMessage(*result.report.failure);
        // Cancelling takes precedence over the counts. Without counts there are no messages to sum
        // up, so the failure itself becomes the summary.
        summary = result.cancelled   ? QStringLiteral("Компиляция отменена")
                  : counts.isEmpty() ? QStringLiteral("Не скомпилировано: ") + outcome
                                     : QStringLiteral("Не скомпилировано: ") + counts;
    }
    if (!versionNote_->toolTip().isEmpty())
        outcome += QLatin1Char('\n') + versionNote_->toolTip();
    // The constructor creates this button as an ElidedButton, which is what makes the cast valid.
    auto* button = static_cast<ElidedButton*>(resultButton_);
    button->SetFullText(summary);
    // The tick needs a compile with no counted messages. A compile with warnings gets the warning
    // sign, a failed one the error sign.
    button->setIcon(result.report.Compiled() && counts.isEmpty()
                        ? window_.style()->standardIcon(QStyle::SP_DialogApplyButton)
                        : SeverityIcon(&window_, error));
    button->setToolTip(summary + QLatin1Char('\n') + outcome +
                       QStringLiteral("\nНажмите, чтобы увидеть сообщения компилятора."));
    button->show();
    messages_->Show(outcome, entries_);
}

void CompilePanel::ShowMessages()
{
    const int width = window_.width() - 16;
    messages_->setFixedWidth(width);
    const int height = std::min(messages_->sizeHint().height() +
                                    (messages_->List()->isVisible() ? ListHeight : 0),
                                ListHeight + 80);
    messages_->resize(width, std::max(height, 60));
    // Above the compile row, over the lower part of the window, inside its screen.
    const QPoint rowTop = compileButton_->mapTo(&window_, QPoint(0, 0));
    // The popup is a top-level window, so its position is given in screen coordinates.
    QPoint topLeft = window_.mapToGlobal(QPoint(8, rowTop.y() - messages_->height() - 4));
    if (const QScreen* screen = window_.screen())
        topLeft.setY(std::max(topLeft.y(), screen->availableGeometry().top()));
    messages_->move(topLeft);
    messages_->show();
    // Lets the arrow keys and Enter work in the list at once.
    messages_->List()->setFocus();
}

// Leads from a chosen row to its place: the first of its fields that can be seen, else its line in
// the code area, else nowhere.
void CompilePanel::GoTo(int index)
{
    if (index < 0 || index >= int(entries_.size()))
        return;
    const CompileListEntry& entry = entries_[std::size_t(index)];
    // Hidden first, because an open popup holds the keyboard and would keep the focus from the
    // field.
    messages_->hide();
    for (const QString& path : entry.fields) {
        QWidget* control = window_.Controls().value(path);
        // A labelled edit is a compound control; the focus and the selection belong to the line
        // edit inside it.
        if (auto* edit = qobject_cast<LabeledEdit*>(control))
            control = edit->edit();
        // Skips fields that are hidden within the window, so that the focus does not vanish into
        // something the user cannot see.
        if (!control || !control->isVisibleTo(&window_))
            continue;
        control->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->selectAll();
        return;
    }
    if (entry.line <= 0)
        return;
    CodeMemo* memo = window_.Memo();
    const QTextBlock block = memo->document()->findBlockByNumber(entry.line - 1);
    // The code may have become shorter since it was compiled, leaving no such line.
    if (!block.isValid())
        return;
    memo->setTextCursor(QTextCursor(block));
    memo->ensureCursorVisible();
    memo->setFocus(Qt::OtherFocusReason);
}

void CompilePanel::OpenCompilerDialog()
{
    // One dialog at a time: a second request brings the open one to the front.
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    auto* dialog = new CompilerDialog(&window_);
    // The dialog is deleted when closed, so dialog_ must turn null with it for the test above to
    // hold.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only an accepted dialog makes the watch look for the compiler again; closing it otherwise
    // changes nothing here.
    connect(dialog, &QDialog::accepted, this, [] { CompilerWatch::Instance().LookAgain(); });
    dialog_ = dialog;
    // open() returns at once and blocks only this window, unlike exec(), which would wait here for
    // the answer.
    dialog->open();
}

} // namespace brastel
