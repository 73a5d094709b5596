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
// the saved file, the code page. The page shows the same files. Their placeholders for the
// buttons and keys are filled in with the window's own (HelpWithCaptions, core/HelpText.h).
QString HelpMarkdown(const QString& windowHelpResource, const HelpButtons& buttons);

// The help laid out by md4c, the Markdown parser that the page's help goes through too (its
// WebAssembly build, at the page's build): headings, paragraphs, numbered steps, lists and
// lists inside them, bold and code, as HTML for the help window.
QString HelpHtml(const QString& markdown);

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
    // Escape closes the help, as it closes a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* owner_;
    QTextBrowser* browser_;
};

// Shows the window's help, creating it on first use.
void ShowHelp(QWidget* owner, const QString& windowHelpResource, const HelpButtons& buttons);

} // namespace brastel
