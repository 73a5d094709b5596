// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/SettingsControls.h"

#include "qt/widgets/ChoiceList.h"
#include "qt/widgets/LabeledEdit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace brastel {

// Carries values between widgets and plain settings fields: BindControls registers the controls by
// field path, and the accessors below read or set one control for ReadControls and WriteControls.
// Each accessor casts to the widget class it expects. A mismatch asserts in debug builds; without
// asserts, reads fall back to false, empty text or -1, and writes do nothing.
void BindControls(ControlMap& controls, const QString& prefix,
                  std::initializer_list<std::pair<const char*, QWidget*>> fields)
{
    for (const auto& [key, control] : fields) {
        if (control)
            controls.insert(prefix + QString::fromUtf8(key), control);
    }
}

namespace settings_controls {

bool CheckedState(const QWidget* control)
{
    const auto* box = qobject_cast<const QAbstractButton*>(control);
    Q_ASSERT_X(box, "CheckedState", "a flag is bound to a check box");
    return box && box->isChecked();
}

std::string ShownText(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const LabeledEdit*>(control))
        return edit->text().toStdString();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text().toStdString();
    // For an editable list this is the text in its edit field, which need not match an entry.
    const auto* list = qobject_cast<const QComboBox*>(control);
    Q_ASSERT_X(list, "ShownText", "a text is bound to an edit or a list");
    return list ? list->currentText().toStdString() : std::string();
}

int ChosenIndex(const QWidget* control)
{
    const auto* list = qobject_cast<const QComboBox*>(control);
    Q_ASSERT_X(list, "ChosenIndex", "a whole number is bound to a list");
    return list ? list->currentIndex() : -1;
}

void SetCheckedState(QWidget* control, bool checked)
{
    auto* box = qobject_cast<QAbstractButton*>(control);
    Q_ASSERT_X(box, "SetCheckedState", "a flag is bound to a check box");
    // Emits toggled only if the state changes, and never clicked, so handlers that must follow a
    // loaded file belong on toggled.
    if (box)
        box->setChecked(checked);
}

// A non-editable list without a matching entry keeps its old choice; CheckSettingsShowable notices
// this when it reads the field back.
void SetShownText(QWidget* control, const std::string& text)
{
    const QString shown = QString::fromStdString(text);
    if (auto* edit = qobject_cast<LabeledEdit*>(control))
        edit->setText(shown);
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(shown);
    else if (auto* list = qobject_cast<QComboBox*>(control))
        list->setCurrentText(shown);
    else
        Q_ASSERT_X(false, "SetShownText", "a text is bound to an edit or a list");
}

void SetChosenIndex(QWidget* control, int index)
{
    auto* list = qobject_cast<QComboBox*>(control);
    Q_ASSERT_X(list, "SetChosenIndex", "a whole number is bound to a list");
    if (!list)
        return;
    // Must precede the prompt, because choosing -1 clears an editable list's text.
    list->setCurrentIndex(index);
    // An editable list with nothing chosen shows the prompt, as when the window opened.
    if (index == -1 && list->isEditable())
        list->setEditText(ChoiceListPrompt);
}

} // namespace settings_controls

} // namespace brastel
