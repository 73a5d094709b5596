// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class TForm2;
}

namespace brastel {

class UpdateService;

// The main window: a borderless launcher with the four generator buttons, the update panel
// and the news panel.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // The generator windows that Button1, Button2, Button4 and Button5 open.
    void SetGeneratorWindows(QWidget* form3, QWidget* form4, QWidget* form5, QWidget* form6);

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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // True when nothing would be lost by quitting, or the user saved it or chose to lose it.
    bool MayQuit();
    void DrawPictures();
    void ConnectHandlers();
    void BindUpdatePanels();
    void CentreInWorkArea();
    void StartMove(QPoint globalPosition);
    bool FollowDrag(QObject* watched, QEvent* event);

    std::unique_ptr<Ui::TForm2> ui_;
    UpdateService* updates_ = nullptr;
    QWidget* form3_ = nullptr;
    QWidget* form4_ = nullptr;
    QWidget* form5_ = nullptr;
    QWidget* form6_ = nullptr;
    bool shown_ = false;
    std::optional<QPoint> dragOffset_; // set while the window follows the pointer
};

// Shows a window non-modally and brings it to the front; a visible one only comes forward.
void OpenWindow(QWidget* window);

} // namespace brastel
