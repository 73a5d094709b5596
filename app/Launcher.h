// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QPushButton;
class QWidget;

namespace brastel {

class GeneratorWindow;

// Shows a window non-modally and brings it to the front; a visible one only comes forward.
void OpenWindow(QWidget* window);

// The main window's buttons that open the generator windows, one window each. Which button opens
// which window is said by the kinds' rows (app/Startup.cpp); a window whose button the main
// window's form does not have gets a button of its own below the others, and the main window
// grows to hold it.
class Launcher {
public:
    // column: the form's buttons, top to bottom; grow makes the window taller by a height.
    Launcher(QWidget* window, QList<QPushButton*> column, std::function<void(int)> grow);

    // Makes the button named buttonName open generatorWindow; where the window has no such
    // button, one with that name and the caption is added below the others. Returns the button.
    QPushButton* AddWindow(const QString& buttonName, const QString& caption,
                           GeneratorWindow* generatorWindow);
    // Opens the window that the button opens; nothing for a button without one.
    void Open(const QPushButton* button) const;
    // The generator windows, in the order they were added.
    QList<GeneratorWindow*> Windows() const;

private:
    QPushButton* AddButton(const QString& name, const QString& caption);

    QWidget* window_;
    QList<QPushButton*> column_; // the form's buttons and those added, top to bottom
    int gap_;                    // between two buttons of the form
    int bottomMargin_;           // below the lowest button of the form
    std::function<void(int)> grow_;
    std::vector<std::pair<const QPushButton*, QPointer<GeneratorWindow>>> windows_;
};

} // namespace brastel
