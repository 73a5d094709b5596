// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/SettingsFile.h"

#include "core/GeneratorLabels.h"
#include "core/GeneratorTexts.h"
#include "qt/files/PluginFile.h"
#include "qt/widgets/FailureReport.h"
#include "qt/widgets/SaveAsSma.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>

namespace brastel {

namespace {

// The one local .json file that a drag carries, or nothing.
QString DraggedSettingsFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return QString();
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile() || !url.toLocalFile().endsWith(JsonSuffix, Qt::CaseInsensitive))
        return QString();
    return url.toLocalFile();
}

QString AbsoluteName(const QString& fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

constexpr qint64 FileLimit = qint64(SettingsFileLimit);

Error NotOpened(const QString& fileName, const Error& error)
{
    return SettingsFileNotOpened(AbsoluteName(fileName).toStdString(), error);
}

// The whole file, unless it is larger than SettingsFileLimit. At most one byte more than the
// limit is read, so a file that grows meanwhile, or a device without a size, costs no more.
QByteArray ReadSettingsFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FileAction::Open, fileName, file.errorString());
    if (file.size() > FileLimit)
        throw NotOpened(fileName, SettingsFileTooLarge());
    QByteArray content = file.read(FileLimit + 1);
    if (file.error() != QFileDevice::NoError)
        throw FileError(FileAction::Read, fileName, file.errorString());
    if (content.size() > FileLimit)
        throw NotOpened(fileName, SettingsFileTooLarge());
    return content;
}

// The commands of one window; lives as long as the window.
class SettingsFileCommands : public QObject {
public:
    SettingsFileCommands(QWidget& window, SettingsFileHooks hooks)
        : QObject(&window), window_(window), hooks_(std::move(hooks)), lastFileFields_(hooks_.initial)
    {
    }

    // True when the file was written; false when the user cancelled.
    bool Save()
    {
        const std::optional<QString> chosen = AskForFileName(
            {&window_, lastPath_, SettingsFileFilter, FileDialogMode::Save});
        if (!chosen)
            return false;
        // Both dialogs offer the file that is really written, ".json" included, so that
        // opening it again is one keystroke.
        const QString fileName = JsonFileName(*chosen);
        lastPath_ = fileName;
        if (!MayReplaceFile(&window_, fileName))
            return false;
        const QByteArray fields = hooks_.save();
        SavePluginBytes(fileName, fields);
        lastFileFields_ = fields;
        if (hooks_.saved)
            hooks_.saved({fileName, QStringLiteral("UTF-8"), fields.size()});
        if (fields.size() > FileLimit)
            WarnAboutOversizedFile(fileName);
        return true;
    }

    void Open()
    {
        const std::optional<QString> chosen = AskForFileName(
            {&window_, lastPath_, SettingsFileFilter, FileDialogMode::Open});
        if (!chosen)
            return;
        lastPath_ = *chosen;
        OpenFile(*chosen);
    }

    // The file is read and checked first: a file that cannot be opened asks nothing.
    void OpenFile(const QString& fileName)
    {
        const QByteArray json = ReadSettingsFile(fileName);
        std::function<void()> fill;
        try {
            fill = hooks_.read(json);
        } catch (const Error& error) {
            throw NotOpened(fileName, error);
        }
        if (!MayReplaceFields(fileName))
            return;
        fill();
        lastFileFields_ = hooks_.save();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (DraggedSettingsFile(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString fileName = DraggedSettingsFile(drop->mimeData());
            if (fileName.isEmpty())
                return false;
            drop->acceptProposedAction();
            RunHandler(&window_, [this, fileName] { OpenFile(fileName); });
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    // Saved all the same: brastel-gen reads it, and shorter fields make it fit again.
    void WarnAboutOversizedFile(const QString& fileName)
    {
        const QString text = QStringLiteral("Файл \"%1\" сохранён, но он больше %2 МиБ — предела для файлов "
                                            "настроек, и окно его не откроет (brastel-gen прочтёт). В полях "
                                            "тексты длиннее, чем примет игра.")
                                 .arg(AbsoluteName(fileName))
                                 .arg(FileLimit / (1024 * 1024));
        ShowMessageBox(&window_, {QMessageBox::Warning, ProgramTitle, text, QMessageBox::Ok});
    }

    bool MayReplaceFields(const QString& fileName)
    {
        if (hooks_.save() == lastFileFields_)
            return true;
        const QString question = QString::fromStdString(
            ReplaceFieldsQuestion(window_.windowTitle().toStdString(),
                                  QFileInfo(fileName).fileName().toStdString()));
        switch (AskAboutUnsavedWork(&window_, question)) {
        case UnsavedWorkAnswer::Save:
            return Save();
        case UnsavedWorkAnswer::Discard:
            return true;
        case UnsavedWorkAnswer::Cancel:
            return false;
        }
        return false;
    }

    QWidget& window_;
    SettingsFileHooks hooks_;
    QString lastPath_;          // both dialogs open where either was left
    QByteArray lastFileFields_; // the fields as last saved to or opened from a file, or initial
};

QAction* AddCommand(QWidget& window, QMenu* menu, const char* name, const QString& text,
                    const QKeySequence& shortcut)
{
    auto* action = new QAction(text, &window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action); // the shortcut works anywhere in the window
    menu->addAction(action);
    return action;
}

} // namespace

QString JsonFileName(const QString& chosenPath)
{
    if (chosenPath.endsWith(JsonSuffix, Qt::CaseInsensitive))
        return chosenPath;
    return chosenPath + JsonSuffix;
}

void AddSettingsFileCommands(QWidget& window, QHBoxLayout* strip, SettingsFileHooks hooks)
{
    auto* commands = new SettingsFileCommands(window, std::move(hooks));

    auto* button = new QPushButton(QStringLiteral("Настройки"), &window);
    button->setObjectName(QStringLiteral("SettingsButton"));
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("SettingsMenu"));
    button->setMenu(menu);

    QAction* save = AddCommand(window, menu, "SaveSettingsAction",
                               QString::fromStdString(GeneratorLabel(Label::SaveSettings)) + QChar(0x2026),
                               QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* open = AddCommand(window, menu, "OpenSettingsAction",
                               QString::fromStdString(GeneratorLabel(Label::OpenSettings)) + QChar(0x2026),
                               QKeySequence(Qt::CTRL | Qt::Key_O));
    ConnectHandler(save, &QAction::triggered, &window, [commands] { commands->Save(); });
    ConnectHandler(open, &QAction::triggered, &window, [commands] { commands->Open(); });

    // Drops land on the child under the pointer first; edits and the code area take text drops.
    window.setAcceptDrops(true);
    window.installEventFilter(commands);
    for (QWidget* child : window.findChildren<QWidget*>())
        child->installEventFilter(commands);

    strip->addWidget(button);
}

} // namespace brastel
