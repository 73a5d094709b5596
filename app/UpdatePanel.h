// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace brastel {

class UpdateService;

// The main window's update and news panels.
struct UpdatePanelParts {
    QLabel* status;
    QLabel* news;
    QPushButton* updateButton;
    QProgressBar* progress;
};

// Shows what the update service decides: its status and its news as plain text, the update
// button enabled while a download is on offer, the progress bar while one runs; the service's
// failures get the one error box over owner.
void BindUpdatePanels(UpdateService& updates, const UpdatePanelParts& parts, QWidget* owner);

} // namespace brastel
