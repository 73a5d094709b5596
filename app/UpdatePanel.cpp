// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdatePanel.h"

#include "app/UpdateService.h"
#include "qt/files/FileError.h"
#include "qt/widgets/FailureReport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <climits>

namespace brastel {

namespace {

// A label breaks lines at CR LF, a lone CR or a lone LF and draws U+000F as nothing; a plain
// text QLabel only knows LF, so the text is brought into that form for display.
QString LabelDisplayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    text.remove(QChar(0x000F));
    return text;
}

void ShowPlainText(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(LabelDisplayText(text));
    label->adjustSize();
}

void ShowProgress(QProgressBar* bar, qint64 received, qint64 total)
{
    bar->show();
    if (total <= 0) {
        bar->setRange(0, 0);
        if (received == 0)
            bar->setValue(0);
        return;
    }
    // QProgressBar counts in int: larger archives are shown in coarser units.
    int shift = 0;
    while ((total >> shift) > INT_MAX)
        ++shift;
    bar->setRange(0, int(total >> shift));
    bar->setValue(int(std::min(received, total) >> shift));
}

} // namespace

void BindUpdatePanels(UpdateService& updates, const UpdatePanelParts& parts, QWidget* owner)
{
    parts.status->setTextFormat(Qt::PlainText);
    parts.news->setTextFormat(Qt::PlainText);
    QObject::connect(&updates, &UpdateService::StatusChanged, parts.status,
                     [label = parts.status](const QString& text) { ShowPlainText(label, text); });
    QObject::connect(&updates, &UpdateService::NewsChanged, parts.news,
                     [label = parts.news](const QString& text) { ShowPlainText(label, text); });
    QObject::connect(&updates, &UpdateService::DownloadAvailableChanged, parts.updateButton,
                     &QPushButton::setEnabled);
    QObject::connect(&updates, &UpdateService::DownloadProgress, parts.progress,
                     [bar = parts.progress](qint64 received, qint64 total) {
                         ShowProgress(bar, received, total);
                     });
    QObject::connect(&updates, &UpdateService::DownloadStopped, parts.progress, &QWidget::hide);
    QObject::connect(&updates, &UpdateService::Failed, owner,
                     [owner](const Error& error) { ReportFailure(owner, ErrorMessage(error)); });
}

} // namespace brastel
