// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QWidget>

// Filling a window as a user would, shared by the tests and the benchmarks.

// Ticks every check box the user can see, again and again, since ticking one may reveal more.
inline void TickEveryVisibleBox(QWidget& window)
{
    for (bool ticked = true; ticked;) {
        ticked = false;
        for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
            if (box->isVisible() && box->isEnabled() && !box->isChecked()) {
                box->click();
                ticked = true;
            }
        }
    }
}

// Pastes text over the whole content of every single-line edit the user can see.
inline void PasteIntoEveryVisibleEdit(QWidget& window, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || !edit->isEnabled() || edit->isReadOnly())
            continue;
        edit->selectAll();
        edit->paste();
    }
}
