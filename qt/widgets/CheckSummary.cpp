// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/CheckSummary.h"

#include "core/check/CheckTexts.h"
#include "qt/files/CodePage.h"
#include "qt/files/CodePageEncoding.h"
#include "qt/widgets/CodeMemo.h"
#include "qt/widgets/GeneratorWindow.h"
#include "qt/widgets/LabeledEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

namespace brastel {

namespace {

// Shows the state of a plugin check as a button whose menu lists the findings, and colours the
// fields they concern. Window signals start a zero-interval timer that leads to Refresh, which
// runs the check and then updates the field marks, the summary and the menu from the same stored
// findings. Hand edits of the code change only the summary and the menu, while compiler findings
// arrive separately and change only the marks. Choosing a finding moves the focus to its field.
constexpr int MinimumWidth = 120;
// The width in pixels at which menu texts are cut; the tooltip of a finding keeps its full text.
constexpr int MenuTextWidth = 520;
QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString SeverityWord(Severity severity)
{
    // Whatever is not an Error is worded as a warning.
    return severity == Severity::Error ? QStringLiteral("Ошибка") : QStringLiteral("Предупреждение");
}

} // namespace

CheckSummary::CheckSummary(GeneratorWindow& window, PluginCheckRun check)
    : QPushButton(&window), window_(window), check_(std::move(check)), menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("CheckSummary"));
    setSizePolicy(QSizePolicy::Maximum,
                  QSizePolicy::Fixed); // as wide as its text, narrower when the strip is full
    menu_->setObjectName(QStringLiteral("CheckFindings"));
    menu_->setToolTipsVisible(true);
    setMenu(menu_);
    // Filled again at each opening because fields may have been shown or hidden since the last
    // check, and that decides which entries can be chosen.
    connect(menu_, &QMenu::aboutToShow, this, &CheckSummary::FillMenu);

    // Every edit of a bound control, and a new code page, asks for one check once the events
    // already queued are handled: a paste that changes several fields is checked once.
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &CheckSummary::Refresh);
    connect(&window_, &GeneratorWindow::ControlsChanged, &pending_, qOverload<>(&QTimer::start));
    connect(&window_, &GeneratorWindow::CodePageChanged, &pending_, qOverload<>(&QTimer::start));
    connect(&window_, &GeneratorWindow::CodeCreated, &pending_, qOverload<>(&QTimer::start));
    // Follows the document's modified flag in both directions, so the note about hand edits goes
    // away when the flag is reset. The check is not run again, since it covers the fields and not
    // the code text.
    connect(window_.Memo()->document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        handEdited_ = modified;
        ShowSummary();
        FillMenu();
    });
    Refresh();
}

void CheckSummary::Refresh()
{
    // Drops a run that is still queued, since this one already covers it.
    pending_.stop();
    // Cleared before the code page is looked up: with an unknown one the check does not run, and
    // results for the former code page must not remain.
    findings_.clear();
    failure_.reset();
    // An unknown code page is shown in the summary, not as an error box on every keystroke.
    if (const CharacterEncoding* encoding = FindEncodingOfCodePage(window_.CodePage()))
        findings_ = check_(*encoding);
    else
        failure_ = UnknownCodePageMessage(window_.CodePage());
    stale_ = window_.CodeIsStale();
    MarkFields();
    ShowSummary();
    FillMenu();
}

// These findings are neither counted in the summary nor listed in the menu. An equal list returns
// early, which spares setting every palette and tooltip again.
void CheckSummary::SetCompilerFindings(std::vector<Finding> findings)
{
    if (findings == compilerFindings_)
        return;
    compilerFindings_ = std::move(findings);
    MarkFields();
}

QWidget* CheckSummary::FieldControl(const QString& path) const
{
    // A LabeledEdit is resolved to its inner edit, so that the colour, the tooltip and the focus
    // land on the input itself. The result may be null, and callers test for it.
    QWidget* control = window_.Controls().value(path);
    if (auto* edit = qobject_cast<LabeledEdit*>(control))
        return edit->edit();
    return control;
}

void CheckSummary::MarkFields()
{
    struct Wanted {
        bool error = false;
        QStringList messages;
    };
    // Gathers both lists by control first, as one field can have several findings. A warning from
    // the check and an error from the compiler on the same field give the error colour and a
    // tooltip of two lines.
    QHash<QWidget*, Wanted> wanted;
    for (const std::vector<Finding>* list : {&findings_, &compilerFindings_}) {
        for (const Finding& finding : *list) {
            QWidget* control = FieldControl(FromUtf8(finding.path));
            if (!control)
                continue;
            Wanted& mark = wanted[control];
            mark.error = mark.error || finding.severity == Severity::Error;
            mark.messages.append(list == &findings_ ? SeverityWord(finding.severity) + QStringLiteral(": ") +
                                                          FromUtf8(finding.message)
                                                    : FromUtf8(finding.message));
        }
    }

    // keys() returns a copy, so Unmark may take entries out of marks_ during the loop.
    for (QWidget* control : marks_.keys()) {
        if (!wanted.contains(control))
            Unmark(control);
    }
    for (auto entry = wanted.cbegin(); entry != wanted.cend(); ++entry) {
        QWidget* control = entry.key();
        // The look is saved only when the control gets its first mark. Saving it on a later pass
        // would store the mark's own colour and tooltip as the original, and Unmark could not
        // bring the real ones back.
        if (!marks_.contains(control))
            marks_.insert(control, {control->palette(), control->testAttribute(Qt::WA_SetPalette),
                                    control->toolTip()});
        QPalette palette = marks_.value(control).palette;
        palette.setColor(QPalette::Base, entry->error ? ErrorMarkColour : WarningMarkColour);
        control->setPalette(palette);
        control->setToolTip(entry->messages.join(QLatin1Char('\n')));
    }
}

void CheckSummary::Unmark(QWidget* control)
{
    const Mark mark = marks_.take(control);
    // A control that had no palette of its own gets an empty one, which makes it inherit again;
    // setting the saved copy would pin its colours and cut it off from later theme changes.
    control->setPalette(mark.ownPalette ? mark.palette : QPalette());
    control->setToolTip(mark.toolTip);
}

void CheckSummary::ShowSummary()
{
    const auto errors = std::count_if(findings_.begin(), findings_.end(), [](const Finding& finding) {
        return finding.severity == Severity::Error;
    });
    const auto warnings = qsizetype(findings_.size()) - errors;
    QStyle::StandardPixmap icon = QStyle::SP_DialogApplyButton;
    // A failure comes first because findings_ is then empty, and the counts alone would leave the
    // icon that stands for a clean result.
    if (failure_)
        icon = QStyle::SP_MessageBoxWarning;
    else if (errors > 0 || warnings > 0)
        icon = errors > 0 ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning;
    const std::string create = window_.CreateCaption();
    summary_ = FromUtf8(CheckSummaryLine(
        {std::size_t(errors), std::size_t(warnings), handEdited_, stale_, failure_.has_value(), create}));
    setIcon(style()->standardIcon(icon));

    QString tip = summary_;
    if (failure_)
        tip += QLatin1Char('\n') + *failure_;
    if (handEdited_)
        tip += QStringLiteral("\nПроверяются поля окна; то, что дописано в код вручную, не проверено.");
    if (stale_)
        tip += QStringLiteral(
            "\nПоля менялись после «Создать»: проверены поля, а «Сохранить» запишет прежний код.");
    tip += QStringLiteral("\nНажмите, чтобы увидеть список.");
    setToolTip(tip);
    updateGeometry();
    // The new summary has to be cut to the current width even if the layout leaves the size as it
    // is; null marks this direct call, for which the base class has no event to handle.
    resizeEvent(nullptr);
}

// The summary as it fits: the icon, the menu arrow and the margins take their room first.
void CheckSummary::resizeEvent(QResizeEvent* event)
{
    if (event)
        QPushButton::resizeEvent(event);
    // Can be negative on a very narrow button, hence the max with 0 below. A width of 200 with a
    // 16 pixel icon leaves 148 for the text.
    const int room = width() - iconSize().width() - 36;
    setText(fontMetrics().elidedText(summary_, Qt::ElideRight, std::max(room, 0)));
}

QSize CheckSummary::sizeHint() const
{
    const QSize hint = QPushButton::sizeHint();
    // Measures the whole summary and not the shown text, or a button once shortened would never
    // ask for its room back. The 40 here exceeds the 36 in resizeEvent, so at this width the text
    // fits uncut: a 16 pixel icon and 300 of text give 356, which leaves room for 304.
    return {iconSize().width() + fontMetrics().horizontalAdvance(summary_) + 40, hint.height()};
}

QSize CheckSummary::minimumSizeHint() const
{
    // A fixed width well below that of a long summary lets the layout squeeze the button, and
    // resizeEvent then shortens the text.
    return {MinimumWidth, QPushButton::minimumSizeHint().height()};
}

void CheckSummary::FillMenu()
{
    menu_->clear();
    const QFontMetrics metrics(menu_->font());
    if (stale_)
        menu_->addAction(FromUtf8(StaleCodeNote(window_.CreateCaption())))->setEnabled(false);
    if (handEdited_)
        menu_->addAction(FromUtf8(HandEditedNote()))->setEnabled(false);
    // Tested before the empty list, because after a failure no findings means that nothing was
    // checked, not that there were zero problems. These note rows are disabled as they lead
    // nowhere.
    if (failure_)
        menu_->addAction(metrics.elidedText(*failure_, Qt::ElideRight, MenuTextWidth))->setEnabled(false);
    else if (findings_.empty())
        menu_->addAction(FromUtf8(CheckCountsText(0, 0)))->setEnabled(false);
    for (const Finding& finding : findings_) {
        const QString path = FromUtf8(finding.path);
        const QString message = FromUtf8(finding.message);
        const QString text = SeverityWord(finding.severity) + QStringLiteral(": ") + message;
        QAction* action = menu_->addAction(style()->standardIcon(finding.severity == Severity::Error
                                                                     ? QStyle::SP_MessageBoxCritical
                                                                     : QStyle::SP_MessageBoxWarning),
                                           metrics.elidedText(text, Qt::ElideRight, MenuTextWidth));
        action->setToolTip(text);
        action->setData(path);
        const QWidget* control = FieldControl(path);
        // isVisibleTo asks whether the field would show along with the window, so a row hidden
        // inside it disables the entry even though the finding stays listed.
        action->setEnabled(control && control->isVisibleTo(&window_));
        // Captures the path and not the control, so FocusField looks the field up and tests its
        // visibility anew at the click.
        connect(action, &QAction::triggered, this, [this, path] { FocusField(path); });
    }
}

void CheckSummary::FocusField(const QString& path)
{
    QWidget* control = FieldControl(path);
    if (!control || !control->isVisibleTo(&window_))
        return; // the check never reveals a row
    control->setFocus(Qt::OtherFocusReason);
    // With the old text selected, typing replaces it at once.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

void AddCheckSummary(GeneratorWindow& window, QHBoxLayout* strip, PluginCheckRun check)
{
    // The window is the button's parent and deletes it, so the pointer is not kept. The left
    // alignment keeps the button at its own width instead of stretching it over the strip.
    strip->addWidget(new CheckSummary(window, std::move(check)), 0, Qt::AlignLeft);
}

} // namespace brastel
