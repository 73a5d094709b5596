#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace brastel {

// The controls of the main window that the update check and the news feed drive.
struct UpdatePanelWidgets {
    QLabel* label2 = nullptr;          // update state text
    QPushButton* button3 = nullptr;    // "Обновить"
    QLabel* label1 = nullptr;          // news text
    QProgressBar* progress = nullptr;  // download progress, hidden while idle
};

// Update check, news and program download of the main window.
class UpdateCheck : public QObject {
    Q_OBJECT

public:
    using FailureReporter = std::function<void(const QString& description)>;

    UpdateCheck(UpdatePanelWidgets widgets, FailureReporter reportFailure, QObject* parent = nullptr);

    // The main window's show handler: version check, then news.
    void FormShow();
    // Button3's click: download the program archive and record the new version.
    void Button3Click();

private:
    UpdatePanelWidgets widgets_;
    FailureReporter reportFailure_;
};

} // namespace brastel
