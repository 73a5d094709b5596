// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QWidget;

namespace brastel {

class GeneratorWindow;

// Whether the program may quit now: true when no generator window holds a plugin that was created
// or edited and not saved, or when the user chooses to lose them, or saves each from its window
// (which comes forward with its save dialog). One question over owner names every such window;
// a cancelled question or save keeps the program running.
bool MayQuit(QWidget* owner, const QList<GeneratorWindow*>& windows);

} // namespace brastel
