// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace brastel {

// The captions of a window's create and save buttons.
struct HelpButtons {
    QString create;
    QString save;
};

// The help of a generator window: the window's own text (a Markdown file kept beside the
// window's code, e.g. menu/MenuHelp.md, compiled in under ":/help/") followed by what every
// window shares (qt/widgets/help/PluginFileHelp.md): the red and amber marks, what to do with
// the saved file, the code page. The same files can be shown by a web page. The shared part
// names the buttons «Создать» and «Сохранить»; here they are named as the window's own read
// («Создать Меню», «Сохранить sma»).
QString HelpMarkdown(const QString& windowHelpResource, const HelpButtons& buttons);

// A tool window beside its generator window that shows the help; it closes with its window.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    HelpWindow(QWidget* owner, const QString& windowHelpResource, const HelpButtons& buttons);

    // The help as plain text, as the user reads it.
    QString Text() const;
    // Puts the window beside its owner inside the screen's available area.
    void PlaceBesideOwner();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* owner_;
    QTextBrowser* browser_;
};

// Shows the window's help, creating it on first use.
void ShowHelp(QWidget* owner, const QString& windowHelpResource, const HelpButtons& buttons);

} // namespace brastel
