#pragma once

#include "core/PluginKind.h"

#include <QHash>
#include <QString>

#include <array>
#include <initializer_list>
#include <utility>
#include <string>
#include <type_traits>

class QWidget;

namespace brastel {

// Which control of a window holds which settings field, by the field's path as brastel-gen
// spells it: "command", "terrorists.health", "rows[2].itemText" (rows count from 0).
using ControlMap = QHash<QString, QWidget*>;

// Adds controls under a path prefix ("", "terrorists.", "rows[2]."); a null control is left out.
void BindControls(ControlMap& controls, const QString& prefix,
                  std::initializer_list<std::pair<const char*, QWidget*>> fields);

// The record read from the controls through its field list: a bool from a check box's state,
// a text from what an edit or a list shows, a whole number from a list's chosen index (-1 while
// none is chosen). A field without a control keeps its default.
template <typename Settings>
Settings ReadControls(const ControlMap& controls);

// ---- implementation ------------------------------------------------------------------------

namespace settings_controls {

bool CheckedState(const QWidget* control);
std::string ShownText(const QWidget* control);
int ChosenIndex(const QWidget* control);
QString FieldPath(const QString& parent, const char* key);

class ControlReader {
public:
    ControlReader(const ControlMap& controls, QString path) : controls_(controls), path_(std::move(path)) {}

    void operator()(const char* key, bool& field)
    {
        if (const QWidget* control = Find(key))
            field = CheckedState(control);
    }

    void operator()(const char* key, std::string& field)
    {
        if (const QWidget* control = Find(key))
            field = ShownText(control);
    }

    void operator()(const char* key, int& field, IntRange)
    {
        if (const QWidget* control = Find(key))
            field = ChosenIndex(control);
    }

    template <typename Row, std::size_t Count>
    void operator()(const char* key, std::array<Row, Count>& rows)
    {
        for (std::size_t index = 0; index < Count; ++index) {
            ControlReader row(controls_, QStringLiteral("%1[%2]").arg(FieldPath(path_, key)).arg(index));
            VisitFields(rows[index], row);
        }
    }

    template <typename Record>
        requires std::is_class_v<Record>
    void operator()(const char* key, Record& record)
    {
        ControlReader nested(controls_, FieldPath(path_, key));
        VisitFields(record, nested);
    }

private:
    const QWidget* Find(const char* key) const { return controls_.value(FieldPath(path_, key)); }

    const ControlMap& controls_;
    QString path_;
};

} // namespace settings_controls

template <typename Settings>
Settings ReadControls(const ControlMap& controls)
{
    Settings settings;
    settings_controls::ControlReader reader(controls, QString());
    VisitFields(settings, reader);
    return settings;
}

} // namespace brastel
