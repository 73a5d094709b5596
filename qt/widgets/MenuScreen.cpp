// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/MenuScreen.h"

#include "qt/widgets/MenuColours.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPaintEvent>
#include <QStaticText>
#include <QtMath>

#include <algorithm>

namespace brastel {

namespace {

// The client's menu font: a plain sans-serif, a little bold.
QFont GameFont(int pixelSize, int weight = QFont::DemiBold)
{
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setStyleHint(QFont::SansSerif);
    font.setFamilies(
        {QStringLiteral("Trebuchet MS"), QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

const QColor HudColour(255, 160, 0, 190); // health, armour, money
const QColor ChatColour(255, 180, 30);    // a chat line without colours of its own
constexpr int MenuLeft = 14;
constexpr int MenuFontSize = 15;
constexpr int MessageFontSize = 14;
constexpr int HudTop = 2;
constexpr int ChatTop = MenuScreen::ScreenHeight - 110;

// The part of a text that can show: a glyph is at least 4 pixels wide, so no line shows more
// than a quarter of the screen's width in characters. A line break (a HUD message's or chat
// line's ^n) starts a new line.
QString ShowablePart(const QString& text)
{
    constexpr qsizetype MostCharacters = MenuScreen::ScreenWidth / 4;
    if (!text.contains(QLatin1Char('\n')))
        return text.left(MostCharacters);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line.truncate(MostCharacters);
    return lines.join(QChar::LineSeparator);
}

// How many lines a message takes on the screen.
int LinesOf(const std::optional<QString>& message)
{
    return message ? int(message->count(QLatin1Char('\n'))) + 1 : 0;
}

// What a laid-out text is kept under: the font's size and the part of the text that can show.
QString LaidKey(const QString& text, const QFont& font)
{
    return QString::number(font.pixelSize()) + QLatin1Char('\x1f') + ShowablePart(text);
}

} // namespace

QList<MenuTextLine> ParseMenuText(const QString& page)
{
    QList<MenuTextLine> lines;
    for (const MenuLine& line : ReadMenuColours(page.toStdString())) {
        MenuTextLine& shown = lines.emplace_back();
        shown.key = line.key;
        for (const MenuRun& run : line.runs)
            shown.runs.append({QString::fromStdString(run.text), ToQColor(run.colour), run.right});
    }
    return lines;
}

MenuScreen::MenuScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MenuScreen"));
    setFixedSize(ScreenWidth, ScreenHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MenuScreen::ShowPage(const QString& page, const std::optional<QString>& hudMessage,
                          const std::optional<QString>& chatMessage)
{
    const QList<MenuTextLine> oldLines = lines_;
    const QList<QRect> oldRects = lineRects_;
    const std::optional<QString> oldHud = hudMessage_;
    const std::optional<QString> oldChat = chatMessage_;

    lines_ = page.isEmpty() ? QList<MenuTextLine>{} : ParseMenuText(page);
    // The page's last line break leaves an empty line that takes no room.
    if (!lines_.isEmpty() && lines_.last().runs.isEmpty())
        lines_.removeLast();
    hudMessage_ = hudMessage;
    chatMessage_ = chatMessage;
    LayOutMenu();

    // Only what changed is painted again: a keystroke mostly changes one line, or nothing.
    QRegion dirty;
    for (qsizetype index = 0; index < std::max(oldLines.size(), lines_.size()); ++index) {
        const bool inOld = index < oldLines.size() && index < oldRects.size();
        const bool inNew = index < lines_.size();
        if (inOld && inNew && oldLines.at(index) == lines_.at(index) &&
            oldRects.at(index) == lineRects_.at(index))
            continue;
        if (inOld)
            dirty += oldRects.at(index).adjusted(-2, -2, 2, 2);
        if (inNew)
            dirty += lineRects_.at(index).adjusted(-2, -2, 2, 2);
    }
    const int lineHeight = QFontMetrics(GameFont(MessageFontSize)).height();
    const auto messageHeight = [&](const std::optional<QString>& before, const std::optional<QString>& now) {
        return lineHeight * std::max(LinesOf(before), LinesOf(now)) + 4;
    };
    if (oldHud != hudMessage_)
        dirty += QRect(0, 0, ScreenWidth, HudTop + messageHeight(oldHud, hudMessage_));
    if (oldChat != chatMessage_)
        dirty += QRect(0, ChatTop - 2, ScreenWidth, messageHeight(oldChat, chatMessage_));
    QRegion scaled; // on the widget, as drawn
    for (const QRect& rect : dirty)
        scaled += QRectF(QPointF(rect.topLeft()) * scale_, QSizeF(rect.size()) * scale_).toAlignedRect();
    if (!scaled.isEmpty())
        update(scaled);
}

int MenuScreen::KeyAt(const QPoint& point) const
{
    const QPoint unscaled = (QPointF(point) / scale_).toPoint();
    for (qsizetype index = 0; index < lineRects_.size() && index < lines_.size(); ++index) {
        if (lineRects_.at(index).contains(unscaled))
            return lines_.at(index).key;
    }
    return -1;
}

void MenuScreen::SetScale(qreal scale)
{
    if (scale == scale_)
        return;
    scale_ = scale;
    setFixedSize(qRound(ScreenWidth * scale_), qRound(ScreenHeight * scale_));
    backdrop_ = QPixmap();
    update();
}

void MenuScreen::paintEvent(QPaintEvent* event)
{
    // The backdrop never changes: drawn once at the screen's scale, then copied.
    if (backdrop_.isNull() || backdrop_.devicePixelRatio() != devicePixelRatioF()) {
        backdrop_ = QPixmap(size() * devicePixelRatioF());
        backdrop_.setDevicePixelRatio(devicePixelRatioF());
        QPainter backdropPainter(&backdrop_);
        backdropPainter.scale(scale_, scale_);
        PaintBackdrop(backdropPainter);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, backdrop_); // clipped to the part being painted
    // Everything else is laid out and drawn at full size, and the painter scales it.
    painter.scale(scale_, scale_);

    painter.setFont(GameFont(MessageFontSize));
    if (hudMessage_) {
        // set_hudmessage(255, 255, 255, 0.1, 0, …): white, a tenth of the width in, at the top.
        painter.setPen(MenuWhite);
        painter.drawStaticText(QPoint(ScreenWidth / 10, HudTop), Laid(*hudMessage_, painter.font()));
    }
    if (chatMessage_ && !chatMessage_->isEmpty()) {
        painter.setPen(ChatColour);
        painter.drawStaticText(QPoint(10, ChatTop), Laid(*chatMessage_, painter.font()));
    }
    PaintMenu(painter, painter.transform().inverted().mapRect(QRectF(event->rect())).toAlignedRect());
}

const QStaticText& MenuScreen::Laid(const QString& text, const QFont& font) const
{
    // Past the screen's right edge nothing shows: a glyph is at least 4 pixels wide.
    const QString key = LaidKey(text, font);
    auto found = laidTexts_.find(key);
    if (found == laidTexts_.end()) {
        QStaticText laid(ShowablePart(text));
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.prepare(QTransform(), font);
        found = laidTexts_.insert(key, laid);
    }
    return *found;
}

void MenuScreen::PaintBackdrop(QPainter& painter) const
{
    const int horizon = ScreenHeight * 11 / 20;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(24, 28, 36));
    sky.setColorAt(1, QColor(62, 64, 66));
    painter.fillRect(0, 0, ScreenWidth, horizon, sky);
    QLinearGradient floor(0, horizon, 0, ScreenHeight);
    floor.setColorAt(0, QColor(66, 58, 46));
    floor.setColorAt(1, QColor(30, 26, 21));
    painter.fillRect(0, horizon, ScreenWidth, ScreenHeight - horizon, floor);

    // A wall with a doorway and two crates, darker than the menu's grey.
    painter.fillRect(QRect(0, horizon - 150, ScreenWidth, 150), QColor(52, 50, 46));
    painter.fillRect(QRect(380, horizon - 110, 70, 110), QColor(18, 18, 20));
    painter.setPen(QColor(36, 34, 30));
    for (int y = horizon - 150; y < horizon; y += 25)
        painter.drawLine(0, y, ScreenWidth, y);
    for (const QRect& crate : {QRect(470, horizon - 40, 90, 90), QRect(540, horizon - 10, 70, 70)}) {
        painter.fillRect(crate, QColor(74, 58, 36));
        painter.setPen(QColor(44, 34, 20));
        painter.drawRect(crate.adjusted(0, 0, -1, -1));
        painter.drawLine(crate.topLeft(), crate.bottomRight());
        painter.drawLine(crate.topRight(), crate.bottomLeft());
    }

    // Crosshair and the HUD of a living player.
    painter.setPen(QPen(QColor(50, 250, 50, 200), 2));
    const QPoint centre(ScreenWidth / 2, ScreenHeight / 2);
    for (const QPoint& direction : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        painter.drawLine(centre + direction * 4, centre + direction * 11);
    painter.setFont(GameFont(20, QFont::Bold));
    painter.setPen(HudColour);
    painter.drawText(QPoint(12, ScreenHeight - 12), QStringLiteral("+ 100"));
    painter.drawText(QPoint(120, ScreenHeight - 12), QStringLiteral("◈ 0"));
    painter.drawText(QPoint(ScreenWidth - 92, ScreenHeight - 52), QStringLiteral("$ 800"));
}

void MenuScreen::LayOutMenu()
{
    // Keep the laid-out texts of this page and the messages; the rest is stale.
    const QFont font = GameFont(MenuFontSize);
    const QFont messageFont = GameFont(MessageFontSize);
    QHash<QString, QStaticText> kept;
    const auto keep = [&](const QString& text, const QFont& inFont) {
        const QString key = LaidKey(text, inFont);
        if (const auto found = laidTexts_.constFind(key); found != laidTexts_.cend())
            kept.insert(key, *found);
    };
    for (const MenuTextLine& line : std::as_const(lines_)) {
        for (const MenuTextRun& run : line.runs)
            keep(run.text, font);
    }
    if (hudMessage_)
        keep(*hudMessage_, messageFont);
    if (chatMessage_)
        keep(*chatMessage_, messageFont);
    laidTexts_.swap(kept);

    lineRects_.clear();
    const int lineHeight = QFontMetrics(font).height();
    // \R aligns to the right edge of the widest line.
    int menuWidth = 1;
    for (const MenuTextLine& line : std::as_const(lines_)) {
        qreal width = 0;
        for (const MenuTextRun& run : line.runs)
            width += Laid(run.text, font).size().width();
        menuWidth = std::max(menuWidth, qCeil(width));
    }
    // What is wider than the screen shows up to its edge.
    menuWidth = std::min(menuWidth, ScreenWidth - MenuLeft);
    int top = (ScreenHeight - lineHeight * int(lines_.size())) / 2;
    for (qsizetype index = 0; index < lines_.size(); ++index) {
        lineRects_.append(QRect(MenuLeft, top, menuWidth, lineHeight));
        top += lineHeight;
    }
}

void MenuScreen::PaintMenu(QPainter& painter, const QRect& area) const
{
    painter.setFont(GameFont(MenuFontSize));
    for (qsizetype index = 0; index < lines_.size() && index < lineRects_.size(); ++index) {
        const QRect& rect = lineRects_.at(index);
        if (!rect.adjusted(-2, -2, 2, 2).intersects(area))
            continue;
        qreal rightWidth = 0;
        for (const MenuTextRun& run : lines_.at(index).runs) {
            if (run.right)
                rightWidth += Laid(run.text, painter.font()).size().width();
        }
        qreal x = rect.left();
        qreal rightX = rect.right() + 1 - rightWidth;
        for (const MenuTextRun& run : lines_.at(index).runs) {
            const QStaticText& laid = Laid(run.text, painter.font());
            painter.setPen(run.colour);
            qreal& at = run.right ? rightX : x;
            painter.drawStaticText(QPointF(at, rect.top()), laid);
            at += laid.size().width();
        }
    }
}

} // namespace brastel
