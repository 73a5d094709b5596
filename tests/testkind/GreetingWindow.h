// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/widgets/GeneratorWindowFor.h"
#include "tests/testkind/GreetingPlugin.h"

namespace Ui {
class GreetingWindow;
}

namespace brastel {

// The greeting kind's window: a form and its controls' fields, nothing else of its own; the
// shared base does the rest, as for the product's windows. The main window's form has no button
// for it, so the launcher adds one.
class GreetingWindow : public GeneratorWindowFor<GreetingPluginKind> {
    Q_OBJECT

public:
    explicit GreetingWindow(QWidget* parent = nullptr);

private:
    Ui::GreetingWindow* ui_; // owned by the frame
};

} // namespace brastel
