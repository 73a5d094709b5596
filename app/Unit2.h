// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Launcher.h"

#include <QPoint>
#include <QWidget>

#include <memory>

namespace Ui {
class TForm2;
}

namespace brastel {

class GeneratorWindow;
class UpdateService;
class WindowChrome;

// The main window: a borderless launcher (its frame drawn by WindowChrome) with the generator
// buttons (Launcher), the update panel and the news panel (UpdatePanel). Closing it asks about
// unsaved plugins first (QuitGuard), then closes every generator window with it.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Makes the button named buttonName open the generator window; a name that the form does not
    // have gets a button of its own, with the caption, below the others (Launcher::AddWindow).
    void AddGeneratorWindow(const QString& buttonName, const QString& caption, GeneratorWindow* window);
    // The generator windows that the buttons open, in the order they were added.
    QList<GeneratorWindow*> GeneratorWindows() const { return launcher_->Windows(); }

    // The update check and download behind the update and news panels.
    UpdateService& Updates() const { return *updates_; }

    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void Button3Click();
    void FormShow();

    void Image1MouseDown(QPoint globalPosition);
    void Label3MouseDown(QPoint globalPosition);
    void Image5MouseEnter();
    void Image5MouseLeave();
    void Image5DblClick();
    void Image6DblClick();

signals:
    // The main window was closed: the program ends.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectHandlers();

    std::unique_ptr<Ui::TForm2> ui_;
    WindowChrome* chrome_ = nullptr;
    UpdateService* updates_ = nullptr;
    std::unique_ptr<Launcher> launcher_;
    bool shown_ = false;
};

} // namespace brastel
