// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/HelpWindow.h"

#include "qt/files/FileError.h"
#include "qt/widgets/PreviewPlacement.h"

#include <QEvent>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace brastel {

namespace {

// Joins a window's own help text with the shared one and shows the result in a tool window that
// belongs to that window. ShowHelp looks for an existing HelpWindow among the owner's direct
// children and builds one only if none is found, so the text is put together once, in the
// constructor. An event filter on the owner hides the help together with it.
const QString SharedHelp = QStringLiteral(":/help/PluginFileHelp.md");

QString ResourceText(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FileAction::Open, resource, file.errorString());
    QString text = QString::fromUtf8(file.readAll());
    // The licence line is for the source tree, not for the reader.
    if (text.startsWith(QLatin1String("<!--")))
        text = text.mid(text.indexOf(QLatin1String("-->")) + 3).trimmed();
    return text;
}

} // namespace

QString HelpMarkdown(const QString& windowHelpResource, const HelpButtons& buttons)
{
    QString shared = ResourceText(SharedHelp);
    // Only the shared text gets the captions: with create "Создать меню", «Создать» becomes
    // «Создать меню»; the window's own text stays as written.
    shared.replace(QStringLiteral("«Создать»"), QStringLiteral("«%1»").arg(buttons.create));
    shared.replace(QStringLiteral("«Сохранить»"), QStringLiteral("«%1»").arg(buttons.save));
    // The blank line ends the last Markdown block of the window's text, so the shared text starts
    // a block of its own.
    return ResourceText(windowHelpResource) + QStringLiteral("\n\n") + shared + QLatin1Char('\n');
}

HelpWindow::HelpWindow(QWidget* owner, const QString& windowHelpResource, const HelpButtons& buttons)
    : QWidget(owner, Qt::Tool), owner_(owner), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Помощь: %1").arg(owner->windowTitle()));
    browser_->setObjectName(QStringLiteral("HelpText"));
    browser_->setOpenLinks(false);
    browser_->setMarkdown(HelpMarkdown(windowHelpResource, buttons));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(560, 600);
    owner_->installEventFilter(this);
}

QString HelpWindow::Text() const
{
    return browser_->toPlainText();
}

void HelpWindow::PlaceBesideOwner()
{
    const std::optional<PlacementArea> area = PlacementAreaOf(*owner_);
    if (!area)
        return;
    // A short screen gets a shorter help window; the text scrolls.
    resize(width(), std::min(height(), area->available.height() - 40));
    // size() is read after the resize: on an available height of 600 the default 600 has become
    // 560.
    MoveBesideOwner(*this, *owner_, *area, size());
}

// A spontaneous hide comes from the window system, such as on minimizing, and leaves the help
// open. The event is passed on, so the owner still handles it.
bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The help belongs to its window: it closes with it and stays closed when it reopens.
    if (watched == owner_ && event->type() == QEvent::Hide && !event->spontaneous())
        hide();
    return QWidget::eventFilter(watched, event);
}

void ShowHelp(QWidget* owner, const QString& windowHelpResource, const HelpButtons& buttons)
{
    auto* help = owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!help)
        help = new HelpWindow(owner, windowHelpResource, buttons);
    // Only a hidden help window is placed, so one that the user has moved stays where it is.
    if (!help->isVisible())
        help->PlaceBesideOwner();
    help->show();
    help->raise();
    help->activateWindow();
}

} // namespace brastel
