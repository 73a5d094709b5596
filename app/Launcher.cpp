// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Launcher.h"

#include "qt/widgets/FailureReport.h"
#include "qt/widgets/GeneratorWindow.h"

#include <QPushButton>

#include <algorithm>

namespace brastel {

namespace {

// The first row below the widget: y 10 and height 25 give 35, where Qt's geometry().bottom() gives
// 34.
int Bottom(const QWidget* widget)
{
    return widget->y() + widget->height();
}

} // namespace

void OpenWindow(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

// The column must hold at least one button. The spacing is read from column_, not from the moved
// parameter, so column_ has to stay declared before gap_ and bottomMargin_.
Launcher::Launcher(QWidget* window, QList<QPushButton*> column, std::function<void(int)> grow)
    : window_(window),
      column_(std::move(column)),
      gap_(column_.size() < 2 ? 6 : column_[1]->y() - Bottom(column_[0])),
      bottomMargin_(window->height() - Bottom(column_.back())),
      grow_(std::move(grow))
{
}

QPushButton* Launcher::AddWindow(const QString& buttonName, const QString& caption,
                                 GeneratorWindow* generatorWindow)
{
    // A button found here gets no click handler; its owner connects it to Open. Only one made by
    // AddButton is connected by this class.
    auto* button = window_->findChild<QPushButton*>(buttonName, Qt::FindDirectChildrenOnly);
    if (!button)
        button = AddButton(buttonName, caption);
    windows_.emplace_back(button, generatorWindow);
    return button;
}

QPushButton* Launcher::AddButton(const QString& name, const QString& caption)
{
    const QPushButton* above = column_.back();
    auto* button = new QPushButton(caption, window_);
    button->setObjectName(name);
    button->setGeometry(above->x(), Bottom(above) + gap_, column_.front()->width(),
                        column_.front()->height());
    // A child created after its parent was shown stays hidden until it is shown itself.
    button->show();
    column_.append(button);
    ConnectHandler(button, &QPushButton::clicked, window_, [this, button] { Open(button); });
    // With the new button ending at 230, a margin of 20 and a window height of 225, the window
    // grows by 25.
    const int room = Bottom(button) + bottomMargin_ - window_->height();
    if (room > 0)
        grow_(room);
    return button;
}

void Launcher::Open(const QPushButton* button) const
{
    const auto bound = std::find_if(windows_.cbegin(), windows_.cend(),
                                    [button](const auto& entry) { return entry.first == button; });
    // The pointer is null once the window was deleted, and OpenWindow ignores null.
    if (bound != windows_.cend())
        OpenWindow(bound->second);
}

QList<GeneratorWindow*> Launcher::Windows() const
{
    QList<GeneratorWindow*> windows;
    for (const auto& [button, window] : windows_) {
        if (window)
            windows.append(window);
    }
    return windows;
}

} // namespace brastel
