// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/ColourSwatches.h"

#include "qt/widgets/MenuColours.h"

#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace brastel {

namespace {

// The colour of an entry that is exactly one colour code.
std::optional<QColor> EntryColour(const QString& text)
{
    if (text.size() != 2 || text.at(0) != QLatin1Char('\\'))
        return std::nullopt;
    return MenuCodeColour(text.at(1));
}

QPixmap Swatch(const QColor& colour)
{
    // A dark edge, so that the white swatch shows on a white list.
    QPixmap pixmap(ColourSwatchSize, ColourSwatchSize);
    pixmap.fill(QColor(60, 60, 60));
    QPainter painter(&pixmap);
    painter.fillRect(1, 1, ColourSwatchSize - 2, ColourSwatchSize - 2, colour);
    return pixmap;
}

// Draws an entry's colour as a framed swatch before its text.
class SwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant decoration = index.data(Qt::DecorationRole);
        if (decoration.typeId() != QMetaType::QColor)
            return;
        option->features |= QStyleOptionViewItem::HasDecoration;
        // The same swatch on the highlighted entry: the colour is the point, not the highlight.
        const QPixmap swatch = Swatch(decoration.value<QColor>());
        option->icon = QIcon();
        option->icon.addPixmap(swatch, QIcon::Normal);
        option->icon.addPixmap(swatch, QIcon::Selected);
        option->decorationSize = QSize(ColourSwatchSize, ColourSwatchSize);
    }
};

bool IsColourList(const QComboBox* list)
{
    if (list->count() == 0)
        return false;
    for (int index = 0; index < list->count(); ++index) {
        if (!EntryColour(list->itemText(index)))
            return false;
    }
    return true;
}

} // namespace

void AddColourSwatches(QComboBox* list)
{
    if (!IsColourList(list))
        return;
    // As a colour, not an icon: the drop-down draws it beside each entry, while the edit field,
    // only 44 pixels wide in the menu window, keeps all its room for the code itself (an item
    // icon would be drawn there too and push the code out of sight).
    for (int index = 0; index < list->count(); ++index)
        list->setItemData(index, *EntryColour(list->itemText(index)), Qt::DecorationRole);
    list->setItemDelegate(new SwatchDelegate(list));
}

void AddColourSwatches(const ControlMap& controls)
{
    for (QWidget* control : controls) {
        if (auto* list = qobject_cast<QComboBox*>(control))
            AddColourSwatches(list);
    }
}

} // namespace brastel
