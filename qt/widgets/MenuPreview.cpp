// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/MenuPreview.h"

#include "qt/widgets/ColourSwatches.h"
#include "qt/widgets/GeneratorWindow.h"
#include "qt/widgets/PreviewPlacement.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace brastel {

// Shows the menu a generator window would produce and lets keys and clicks act on it. Refresh is
// the single way content reaches the screen: it asks source_ for the menu in the session's current
// switch state, hands it to session_, then copies the page, messages and status into the widgets.
// Keys and clicks both end in PressKey, which refreshes when the session reports a change. Event
// filters on the owner and the game screen supply moves, hiding and clicks. AttachMenuPreview
// connects it all and places the hidden preview before showing it.
MenuPreview::MenuPreview(GeneratorWindow* owner, ContentSource source)
    : QWidget(owner, Qt::Tool),
      owner_(owner),
      source_(std::move(source)),
      screen_(new MenuScreen(this)),
      status_(new QLabel(this))
{
    setObjectName(QStringLiteral("MenuPreview"));
    setWindowTitle(QStringLiteral("Предпросмотр: %1").arg(owner->windowTitle()));
    setFocusPolicy(Qt::StrongFocus);
    status_->setObjectName(QStringLiteral("PreviewStatus"));
    status_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(6);
    layout->addWidget(screen_);
    status_->setContentsMargins(8, 0, 8, 0);
    // Two lines are reserved so that the window keeps its height when the status goes from one
    // line to two.
    status_->setMinimumHeight(2 * status_->fontMetrics().height());
    layout->addWidget(status_);
    // The window follows its layout's size hint, so a new screen scale resizes it and the user
    // cannot.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    screen_->installEventFilter(this);
    owner_->installEventFilter(this);
}

void MenuPreview::Refresh()
{
    const CharacterEncoding* encoding = FindCharacterEncoding(owner_->CodePage().toStdString());
    // Any other code page of plugin files stores one byte a character, as windows-1251 does.
    session_.Show(source_(session_.State()), encoding ? *encoding : Windows1251Encoding());

    // A missing message stays missing and does not become an empty text, which MenuScreen treats
    // differently.
    const auto optionalText = [](const std::optional<std::string>& text) {
        return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
    };
    screen_->ShowPage(QString::fromStdString(PageText()), optionalText(session_.HudText()),
                      optionalText(session_.ChatText()));
    status_->setText(QString::fromStdString(session_.Status(owner_->CodePage().toStdString())));
}

void MenuPreview::PressKey(int key)
{
    // A toggled switch changes the state that source_ is given, so the content has to be asked for
    // again, not just redrawn.
    if (session_.PressKey(key))
        Refresh();
}

void MenuPreview::PlaceBesideOwner()
{
    if (const std::optional<PlacementArea> area = PlacementAreaOf(*owner_))
        MoveBesideOwner(*this, *owner_, *area, sizeHint());
}

void MenuPreview::PlaceOnOpening()
{
    const std::optional<PlacementArea> area = PlacementAreaOf(*owner_);
    if (!area)
        return;
    // An earlier opening may have left a smaller scale, while PlacePreview works out its scale
    // from the full size. adjustSize then brings size() up to date before it is measured.
    screen_->SetScale(1);
    adjustSize();
    const PreviewPlacement place = PlacePreview(area->available, owner_->frameGeometry(),
                                                size() + area->decoration, screen_->size(), ToolWindowGap);
    screen_->SetScale(place.scale);
    adjustSize();
    // The preview is still hidden here, so the owner's move event does not trigger
    // PlaceBesideOwner and override the position set below.
    owner_->move(place.window);
    // The status line may wrap once more at the smaller width.
    move(place.preview.x(),
         TopInside(place.preview.y(), height() + area->decoration.height(), area->available));
}

void MenuPreview::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        PressKey(key - Qt::Key_0);
        return;
    }
    // Keys without text, such as Shift alone, do not reopen a closed menu.
    if (!IsMenuOpen() && !event->text().isEmpty()) {
        PressKey(0);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MenuPreview::showEvent(QShowEvent* event)
{
    // Changes made while the preview was hidden were skipped, so the page is caught up here.
    Refresh();
    QWidget::showEvent(event);
}

bool MenuPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == screen_ && event->type() == QEvent::MouseButtonPress) {
        const auto* click = static_cast<QMouseEvent*>(event);
        setFocus();
        if (!IsMenuOpen())
            PressKey(0);
        else if (const int key = screen_->KeyAt(click->position().toPoint()); key >= 0)
            PressKey(key);
        // The press ends here even on a line without a key.
        return true;
    }
    if (watched == owner_ && event->type() == QEvent::Move && isVisible())
        PlaceBesideOwner();
    // The preview belongs to its window: it closes with it and stays closed when it reopens.
    if (watched == owner_ && event->type() == QEvent::Hide && !event->spontaneous())
        hide();
    return QWidget::eventFilter(watched, event);
}

void AttachMenuPreview(GeneratorWindow* window, QHBoxLayout* strip, MenuPreview::ContentSource source)
{
    // The window is the preview's parent and deletes it.
    auto* preview = new MenuPreview(window, std::move(source));
    auto* button = new QPushButton(QStringLiteral("Предпросмотр"), strip->parentWidget());
    button->setObjectName(QStringLiteral("PreviewButton"));
    button->setToolTip(QStringLiteral("Меню, как его увидит игрок на сервере"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    strip->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, preview, [preview] {
        // A preview already on screen stays where the user put it; the button then only brings it
        // forward.
        if (!preview->isVisible())
            preview->PlaceOnOpening();
        preview->show();
        preview->raise();
        preview->activateWindow();
        preview->setFocus();
    });
    const auto refresh = [preview] {
        if (preview->isVisible())
            preview->Refresh();
    };
    QObject::connect(window, &GeneratorWindow::ControlsChanged, preview, refresh);
    QObject::connect(window, &GeneratorWindow::CodePageChanged, preview, refresh);
}

void AddColourSwatchesTo(GeneratorWindow* window)
{
    AddColourSwatches(window->Controls());
}

} // namespace brastel
