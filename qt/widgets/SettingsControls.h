// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FieldPath.h"
#include "core/PluginKind.h"

#include <QHash>
#include <QString>

#include <initializer_list>
#include <string>
#include <utility>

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
void SetCheckedState(QWidget* control, bool checked);
void SetShownText(QWidget* control, const std::string& text);
void SetChosenIndex(QWidget* control, int index);

inline QWidget* Find(const ControlMap& controls, const std::string& path)
{
    return controls.value(QString::fromStdString(path));
}

inline void Read(const QWidget* control, bool& field)
{
    field = CheckedState(control);
}
inline void Read(const QWidget* control, std::string& field)
{
    field = ShownText(control);
}
inline void Read(const QWidget* control, int& field)
{
    field = ChosenIndex(control);
}
inline void Write(QWidget* control, bool field)
{
    SetCheckedState(control, field);
}
inline void Write(QWidget* control, const std::string& field)
{
    SetShownText(control, field);
}
inline void Write(QWidget* control, int field)
{
    SetChosenIndex(control, field);
}

} // namespace settings_controls

template <typename Settings>
void WriteControls(const Settings& settings, const ControlMap& controls)
{
    ForEachField(settings, [&controls](const std::string& path, const auto& field, auto...) {
        if (QWidget* control = settings_controls::Find(controls, path))
            settings_controls::Write(control, field);
    });
}

template <typename Settings>
Settings ReadControls(const ControlMap& controls)
{
    Settings settings;
    ForEachField(settings, [&controls](const std::string& path, auto& field, auto...) {
        if (const QWidget* control = settings_controls::Find(controls, path))
            settings_controls::Read(control, field);
    });
    return settings;
}

} // namespace brastel
