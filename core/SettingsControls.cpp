/*
 * Ties a window's widgets to settings fields by path: BindControls fills the map, and
 * ControlReader uses the helpers below to build the same keys and read what each widget shows.
 */
#include "core/SettingsControls.h"

#include "core/LabeledEdit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace brastel {

// The prefix must bring its own separator, so "rows[2]." with "itemText" is stored as
// "rows[2].itemText". A path bound twice keeps the later control.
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
    const auto* list = qobject_cast<const QComboBox*>(control);
    Q_ASSERT_X(list, "ShownText", "a text is bound to an edit or a list");
    return list ? list->currentText().toStdString() : std::string();
}

int ChosenIndex(const QWidget* control)
{
    // In builds without asserts, a widget of another class gives -1, the same as a list with
    // nothing chosen.
    const auto* list = qobject_cast<const QComboBox*>(control);
    Q_ASSERT_X(list, "ChosenIndex", "a whole number is bound to a list");
    return list ? list->currentIndex() : -1;
}

// An empty parent adds no dot, so top-level "command" stays "command" and matches the key
// BindControls stored.
QString FieldPath(const QString& parent, const char* key)
{
    const QString name = QString::fromUtf8(key);
    return parent.isEmpty() ? name : parent + QLatin1Char('.') + name;
}

} // namespace settings_controls

} // namespace brastel
