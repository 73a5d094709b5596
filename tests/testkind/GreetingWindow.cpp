// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/testkind/GreetingWindow.h"

#include "ui_GreetingWindow.h"

#include "qt/widgets/FailureReport.h"

namespace brastel {

namespace {

// The form holds the defaults (GreetingSettings); the repeat count has no control and keeps its own.
ControlMap BoundControls(const Ui::GreetingWindow& ui)
{
    ControlMap controls;
    // The keys are the field names that VisitFields passes for GreetingSettings. The prefix is
    // empty because these fields belong to no row.
    BindControls(controls, QString(),
                 {{"pluginName", ui.PluginName}, {"command", ui.Command}, {"title", ui.Title}});
    // One pair per row, so raising GreetingRowCount needs another pair here, or the loop below
    // reads past the array.
    const std::pair<QWidget*, QWidget*> rows[] = {{ui.Answer1, ui.Toggle1},
                                                  {ui.Answer2, ui.Toggle2},
                                                  {ui.Answer3, ui.Toggle3}};
    for (int row = 0; row < GreetingRowCount; ++row) {
        BindControls(controls, QStringLiteral("rows[%1].").arg(row),
                     {{"answer", rows[row].first}, {"toggle", rows[row].second}});
    }
    return controls;
}

} // namespace

// The form is set up in the initialiser list, because the body already takes its buttons, memo and
// bound controls from ui_.
GreetingWindow::GreetingWindow(QWidget* parent)
    : GeneratorWindowFor(parent, ButtonShadowColour), ui_(SetUpForm<Ui::GreetingWindow>())
{
    ConnectHandler(ui_->CreateButton, &QPushButton::clicked, this, [this] { CreatePlugin(); });
    ConnectHandler(ui_->SaveButton, &QPushButton::clicked, this, [this] { SavePlugin(); });
    FinishFrame({ui_->Memo1, QStringLiteral("Code\r\n"), ui_->CreateButton, ui_->SaveButton,
                 BoundControls(*ui_), Placement::Default, nullptr, HelpResource()});
}

// Instantiates the template explicitly, so its code for this kind is emitted here, where the
// window's form is known.
template NewGeneratorWindow<GreetingWindow> CreateGeneratorWindow<GreetingPluginKind>(QWidget* owner);

} // namespace brastel
