// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/FieldPath.h"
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

// The reverse of ReadControls: puts every field of the record into its control, in field
// order, through the controls' own setters so that their handlers run as for a user's edit: a
// check box gets its state, an edit its text, a list its chosen index (a whole number; -1
// chooses nothing and shows the choice-list prompt) or its shown text (a text, which chooses
// the entry with exactly that text, if any). A field without a control is left alone.
template <typename Settings>
void WriteControls(const Settings& settings, const ControlMap& controls);

// ---- implementation ------------------------------------------------------------------------

namespace settings_controls {

bool CheckedState(const QWidget* control);
std::string ShownText(const QWidget* control);
int ChosenIndex(const QWidget* control);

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
            ControlReader row(controls_, RowPath(FieldPath(path_, key), index));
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

void SetCheckedState(QWidget* control, bool checked);
void SetShownText(QWidget* control, const std::string& text);
void SetChosenIndex(QWidget* control, int index);

class ControlWriter {
public:
    ControlWriter(const ControlMap& controls, QString path) : controls_(controls), path_(std::move(path)) {}

    void operator()(const char* key, const bool& field)
    {
        if (QWidget* control = Find(key))
            SetCheckedState(control, field);
    }

    void operator()(const char* key, const std::string& field)
    {
        if (QWidget* control = Find(key))
            SetShownText(control, field);
    }

    void operator()(const char* key, const int& field, IntRange)
    {
        if (QWidget* control = Find(key))
            SetChosenIndex(control, field);
    }

    template <typename Row, std::size_t Count>
    void operator()(const char* key, const std::array<Row, Count>& rows)
    {
        for (std::size_t index = 0; index < Count; ++index) {
            ControlWriter row(controls_, RowPath(FieldPath(path_, key), index));
            VisitFields(rows[index], row);
        }
    }

    template <typename Record>
        requires std::is_class_v<Record>
    void operator()(const char* key, const Record& record)
    {
        ControlWriter nested(controls_, FieldPath(path_, key));
        VisitFields(record, nested);
    }

private:
    QWidget* Find(const char* key) const { return controls_.value(FieldPath(path_, key)); }

    const ControlMap& controls_;
    QString path_;
};

} // namespace settings_controls

template <typename Settings>
void WriteControls(const Settings& settings, const ControlMap& controls)
{
    settings_controls::ControlWriter writer(controls, QString());
    VisitFields(settings, writer);
}

template <typename Settings>
Settings ReadControls(const ControlMap& controls)
{
    Settings settings;
    settings_controls::ControlReader reader(controls, QString());
    VisitFields(settings, reader);
    return settings;
}

} // namespace brastel
