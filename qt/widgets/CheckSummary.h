// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/check/PluginCheck.h"

#include <QColor>
#include <QHash>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QMenu;

namespace brastel {

class GeneratorWindow;

// Backgrounds of a field with a finding: an error (the compiler will reject the plugin) and a
// warning (it will show or work wrong in the game).
inline const QColor ErrorMarkColour(255, 190, 190);
inline const QColor WarningMarkColour(255, 222, 140);

// The plugin check of a window's kind for what its controls hold now.
using PluginCheckRun = std::function<std::vector<Finding>(const CharacterEncoding& encoding)>;

// The plugin check in a generator window, live while the user types: every field with a finding
// is marked (red for an error, amber for a warning) with the messages as its tool tip, and this
// one-line summary ("Ошибок: 2, предупреждений: 1") lists the findings when pressed; choosing
// one puts the focus into its field when that field can be seen (nothing hidden is revealed).
// The check speaks of the fields: after a hand edit of Memo1 the summary says that the edit is
// not checked. Saving never waits for the check.
class CheckSummary : public QPushButton {
    Q_OBJECT

public:
    CheckSummary(GeneratorWindow& window, PluginCheckRun check);

    const std::vector<Finding>& Findings() const { return findings_; }

    // The compiler's messages about fields, from the last compile of the code as generated:
    // their fields are marked as the check's are (the message in the tool tip), until they are
    // replaced; they are not the check's findings and are neither counted nor listed here.
    void SetCompilerFindings(std::vector<Finding> findings);
    const std::vector<Finding>& CompilerFindings() const { return compilerFindings_; }
    // The whole summary; the button shows as much of it as fits.
    QString SummaryText() const { return summary_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Mark {
        QPalette palette; // the control's own palette before it was marked
        bool ownPalette;
        QString toolTip;
    };

    void Refresh();
    void MarkFields();
    void Unmark(QWidget* control);
    void ShowSummary();
    void FillMenu();
    void FocusField(const QString& path);
    QWidget* FieldControl(const QString& path) const;

    GeneratorWindow& window_;
    PluginCheckRun check_;
    QTimer pending_;
    QMenu* menu_;
    std::vector<Finding> findings_;
    std::vector<Finding> compilerFindings_;
    std::optional<QString> failure_; // why the check could not run (an unknown code page)
    bool handEdited_ = false;
    bool stale_ = false; // Memo1's code is older than the fields
    QString summary_;
    QHash<QWidget*, Mark> marks_;
};

// Adds the check summary of the window to its feature strip.
void AddCheckSummary(GeneratorWindow& window, QHBoxLayout* strip, PluginCheckRun check);

} // namespace brastel
